/*
 * Builds the sleep form's fixed-size dialog from top to bottom. First comes a grid with the host
 * clock and the meter clock. Next is the moored-mode group, holding the wake-up time and date
 * edits and the daylight reminder. Then come two note labels and a right-aligned row of the sleep
 * and cancel buttons. Every widget is made through the binder from a form control, and the form's
 * window is bound to the dialog last.
 */
#include <QGridLayout>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

#include "status/StatusForms.h"
#include "ui/Binder.h"
#include "ui/Look.h"
#include "ui/dialogs/Dialogs.h"
#include "ui/widgets/FormDialog.h"

namespace qv::ui {

namespace {
constexpr int kButtonWidth = 110;
}  // namespace

// The two clocks, the wake-up time and date in the moored-mode group with
// its reminder, the notes on the formats, and the two buttons.
FormDialog* BuildSleepDialog(BuildContext& ctx, SleepForm& f) {
  Binder& b = ctx.binder;
  auto* d = new FormDialog(ctx.owner);
  auto* layout = new QVBoxLayout(d);
  layout->setContentsMargins(18, 16, 18, 16);
  layout->setSpacing(10);
  // With a fixed size constraint the dialog takes its layout's size hint and cannot be resized by
  // the operator.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  auto* clocks = new QGridLayout;
  clocks->setHorizontalSpacing(14);
  clocks->setVerticalSpacing(4);
  const QFont fixed = FixedFont();
  int r = 0;
  // Each tuple fills one grid row: the caption in column 0, the time in column 1 and the date in
  // column 2. Row 0 is the host and row 1 is the meter.
  for (auto [caption, time, date] : {std::tuple{&f.LBHostCaption, &f.HostTime, &f.HostDate},
                                     std::tuple{&f.LBMeterCaption, &f.SleepTime, &f.SleepDate}}) {
    clocks->addWidget(b.Make(*caption, d), r, 0);
    for (forms::Label* value : {time, date}) {
      QLabel* w = b.Make(*value, d);
      w->setFont(fixed);
      // With a fixed size, a new time each second never changes the column widths.
      FixSizeFor(*w, QStringLiteral("00:00:00"));  // times and dates alike
      clocks->addWidget(w, r, value == time ? 1 : 2);
    }
    ++r;
  }
  // The empty fourth column takes all extra width, so the clocks stay packed at the left.
  clocks->setColumnStretch(3, 1);
  layout->addLayout(clocks);

  QGroupBox* moored = b.Make(f.MooredSleepGB, d);
  auto* inMoored = new QVBoxLayout(moored);
  inMoored->setSpacing(8);
  auto* until = new QHBoxLayout;
  until->setSpacing(8);
  until->addWidget(b.Make(f.LBSleepUntil, moored));
  // One width serves both edits: the fixed-font advance of eight characters plus 16 pixels for the
  // frame and padding.
  const int editWidth = QFontMetrics(fixed).horizontalAdvance(QStringLiteral("00:00:00")) + 16;
  for (forms::MaskEdit* edit : {&f.METime, &f.MEDate}) {
    QLineEdit* w = b.Make(*edit, moored);
    w->setFont(fixed);
    w->setFixedWidth(editWidth);
    w->setAlignment(Qt::AlignCenter);
    until->addWidget(w);
    // The LBOn label goes between the time edit and the date edit, so the row reads caption, time,
    // LBOn, date.
    if (edit == &f.METime) until->addWidget(b.Make(f.LBOn, moored));
  }
  until->addStretch(1);
  inMoored->addLayout(until);
  QLabel* daylight = b.Make(f.LBDaylight, moored);
  daylight->setFont(HeadingFont(daylight->font()));
  inMoored->addWidget(daylight);
  layout->addWidget(moored);

  auto* notes = new QVBoxLayout;
  notes->setSpacing(2);
  notes->addWidget(b.Make(f.LBNote1, d));
  notes->addWidget(b.Make(f.LBNote2, d));
  layout->addLayout(notes);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(10);
  buttons->addStretch(1);
  for (forms::Button* button : {&f.SleepButton, &f.CancelButton}) {
    QPushButton* w = b.Make(*button, d);
    w->setMinimumWidth(kButtonWidth);
    buttons->addWidget(w);
  }
  layout->addLayout(buttons);

  b.BindWindow(f.window, *d);
  return d;
}

}  // namespace qv::ui
