/*
 * Lays out the plot setup page: a grid whose row 0 holds the headings and rows 1 to 8 one plot
 * each, with every cell bound to its control in the setup tab through the Binder, and then a row
 * of setup commands. Each row reads left to right as logger, port, column, type, label, scale,
 * offset, units and its Plot button. The column past the last one takes all spare width, so the
 * cells stay packed to the left.
 */
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSizePolicy>
#include <QVBoxLayout>

#include "app/HostProgram.h"
#include "ui/Binder.h"
#include "ui/pages/PageParts.h"
#include "ui/pages/Pages.h"
#include "ui/widgets/UpDownBox.h"

namespace qv::ui {

namespace {

// Grid columns in the order the cells appear. kPlot has no heading, and the column after it, kPlot
// + 1, is the stretch column.
enum Column { kMux, kPort, kColumn, kType, kLabel, kScale, kOffset, kUnits, kPlot };

// A number label with the arrows that step it, as one cell.
QHBoxLayout* Stepper(Binder& b, QWidget& page, forms::Label& shown, forms::UpDown& arrows, int chars) {
  auto* cell = new QHBoxLayout;
  cell->setSpacing(4);
  cell->addWidget(Number(b.Make(shown, &page), chars));
  UpDownBox* box = b.Make(arrows, &page);
  // The box shows just its arrows, and the value is read from the label added before it.
  box->SetArrowsOnly(true);
  cell->addWidget(box);
  // The stretch after the pair keeps the arrows beside the number when the cell is wider than
  // both.
  cell->addStretch(1);
  return cell;
}

}  // namespace

// The eight plot rows under their headings, each with its Plot button at the
// end, and the setup's own commands below.
void BuildPlotSetupPage(BuildContext& ctx, QWidget& page) {
  PlotSetupTab& f = ctx.host.Plots().setupTab;
  Binder& b = ctx.binder;

  auto* outer = new QVBoxLayout(&page);
  SetPageSpacing(*outer);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(kCellSpacing);
  grid->setVerticalSpacing(kRowSpacing + 2);
  outer->addLayout(grid);

  const std::pair<forms::Label*, int> headings[] = {
      {&f.LBLoggerIdHeading, kMux}, {&f.LBSerialDataHeading, kPort}, {&f.LBColumnHeading, kColumn},
      {&f.LBPlotTypeHeading, kType}, {&f.LBLabelHeading, kLabel},    {&f.LBScaleHeading, kScale},
      {&f.LBOffsetHeading, kOffset}, {&f.LBUnitsHeading, kUnits}};
  for (const auto& [label, column] : headings) grid->addWidget(Heading(b.Make(*label, &page)), 0, column);
  // Rows run from 1 to 8, matching the form arrays' indices, so plot n sits on grid row n under
  // the headings on row 0.
  for (int n = 1; n <= 8; ++n) {
    grid->addLayout(Stepper(b, page, f.LMux[n], f.UDMux[n], 2), n, kMux);
    grid->addLayout(Stepper(b, page, f.LPort[n], f.UDPort[n], 4), n, kPort);
    grid->addLayout(Stepper(b, page, f.LPlotCol[n], f.UDPlotCol[n], 2), n, kColumn);
    grid->addLayout(Stepper(b, page, f.LPlotType[n], f.UDPlotType[n], 11), n, kType);
    QLineEdit* label = b.Make(f.EDPlotLabel[n], &page);
    label->setMinimumWidth(130);
    grid->addWidget(label, n, kLabel);
    for (auto [edit, column] : {std::pair{&f.EDScale[n], kScale}, std::pair{&f.EDOffset[n], kOffset}}) {
      QLineEdit* w = b.Make(*edit, &page);
      w->setFixedWidth(64);
      grid->addWidget(w, n, column);
    }
    QLineEdit* units = b.Make(f.EDUnits[n], &page);
    units->setFixedWidth(96);
    grid->addWidget(units, n, kUnits);
    // The button's room is kept while it is hidden, so showing it moves nothing.
    QPushButton* plot = b.Make(f.BTPlot[n], &page);
    plot->setFixedWidth(72);
    QSizePolicy policy = plot->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    plot->setSizePolicy(policy);
    grid->addWidget(plot, n, kPlot);
  }
  grid->setColumnStretch(kPlot + 1, 1);

  auto* commands = new QHBoxLayout;
  commands->setSpacing(kCellSpacing);
  for (forms::Button* button : {&f.BTClearPlotSetup, &f.BTLoadPlotSetup, &f.BTStorePlotSetup}) {
    QPushButton* w = b.Make(*button, &page);
    w->setMinimumWidth(kCommandWidth - 40);
    commands->addWidget(w);
  }
  commands->addStretch(1);
  outer->addSpacing(kSectionGap);
  outer->addLayout(commands);

  // Left from an earlier design and never shown, but bound like every control.
  auto* unused = new QHBoxLayout;
  unused->addWidget(b.Make(f.CBSelectChannel, &page));
  unused->addWidget(b.Make(f.UDDepthCol, &page));
  unused->addWidget(b.Make(f.PlotMuxIDLB, &page));
  unused->addWidget(b.Make(f.PlotMuxIDUD, &page));
  unused->addStretch(1);
  outer->addLayout(unused);
  // The final stretch keeps the grid and commands at the top of a taller page.
  outer->addStretch(1);
}

}  // namespace qv::ui
