/*
 * Builds the main form's fixed-width left column, stacked top down: the host status box with clock
 * and mode, the two state panels, a centred status label and the logger status group.
 */
#include "ui/LeftColumn.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/HostProgram.h"
#include "ui/Binder.h"
#include "ui/Look.h"

namespace qv::ui {

namespace {
// Fixed column width; the 150-pixel panels fit inside it with room to spare.
constexpr int kColumnWidth = 190;
}  // namespace

QWidget* BuildLeftColumn(BuildContext& ctx, QWidget* parent) {
  MainForm& m = ctx.host.Main();
  Binder& b = ctx.binder;

  auto* column = new QWidget(parent);
  column->setFixedWidth(kColumnWidth);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(10);

  QGroupBox* host = b.Make(m.GBHostStatus, column);
  auto* hostLayout = new QVBoxLayout(host);
  hostLayout->setSpacing(4);
  QLabel* clock = b.Make(m.LBHostDandT, host);
  clock->setFont(FixedFont());
  clock->setAlignment(Qt::AlignCenter);
  FixSizeFor(*clock, QStringLiteral("00-00-00  00:00:00"));
  QLabel* mode = b.Make(m.HostMode, host);
  mode->setAlignment(Qt::AlignCenter);
  mode->setWordWrap(true);
  // The clock keeps its fixed size, centred; the mode label spans the width so long modes wrap.
  hostLayout->addWidget(clock, 0, Qt::AlignHCenter);
  hostLayout->addWidget(mode);
  layout->addWidget(host);

  for (forms::Panel* panel : {&m.PStore, &m.FlashPanel}) {
    QLabel* w = b.Make(*panel, column);
    PanelLook(*w);
    layout->addWidget(w, 0, Qt::AlignHCenter);
  }

  QLabel* noStatus = b.Make(m.Label78, column);
  noStatus->setAlignment(Qt::AlignCenter);
  layout->addWidget(noStatus);

  QGroupBox* logger = b.Make(m.GBLoggerStatus, column);
  BuildLoggerStatusGroup(ctx, *logger);
  layout->addWidget(logger);

  // Leftover height goes below, keeping the boxes packed at the top.
  layout->addStretch(1);
  return column;
}

}  // namespace qv::ui
