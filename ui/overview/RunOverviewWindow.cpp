/*
 * Shows the result of an extraction: the run file name, a coverage table and a line chart of bytes
 * per record. The chart is drawn from the form's chart model. The constructor registers Redraw as
 * the model's change listener, and the destructor clears it so the model stops calling into a
 * destroyed window. Both showEvent and a model change call Redraw, which returns at once unless
 * the model's version differs from the one last drawn.
 */
#include "ui/overview/RunOverviewWindow.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineSeries>
#include <QPen>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "ui/Binder.h"
#include "ui/Look.h"
#include "upload/RunOverviewForm.h"

namespace qv::ui {

RunOverviewWindow::RunOverviewWindow(BuildContext& ctx, RunOverviewForm& form)
    : FormDialog(ctx.owner, Qt::WindowMinMaxButtonsHint), form_(form) {
  // An extraction ends inside timer work, perhaps while the operator types elsewhere.
  setAttribute(Qt::WA_ShowWithoutActivating);
  Binder& b = ctx.binder;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 8, 10, 10);
  layout->setSpacing(6);
  layout->addWidget(b.MakeElided(form.LBRunFile, this));

  QPlainTextEdit* table = b.Make(form.MemoCoverage, this);
  table->setMinimumHeight(150);
  // The table and the chart share extra height in the ratio 2 to 3 through these stretch factors.
  layout->addWidget(table, 2);

  chart_ = new QChart;
  chart_->setTitle("Bytes per Record");
  chart_->legend()->setAlignment(Qt::AlignRight);
  x_ = new QValueAxis;
  x_->setTitleText("Record");
  x_->setLabelFormat("%.0f");
  y_ = new QValueAxis;
  y_->setTitleText("Bytes");
  y_->setLabelFormat("%.0f");
  chart_->addAxis(x_, Qt::AlignBottom);
  chart_->addAxis(y_, Qt::AlignLeft);
  auto* view = new QChartView(chart_, this);
  view->setMinimumSize(480, 240);
  layout->addWidget(view, 3);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(b.Make(form.BTClose, this));
  layout->addLayout(buttons);

  // Ctrl+W, and whatever else the desktop closes a window with; Escape closes a dialog anyway.
  QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
  // Ctrl+W is added only when the platform's Close bindings lack it, so the key is never listed
  // twice.
  if (!closeKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_W))) closeKeys.append(QKeySequence(Qt::CTRL | Qt::Key_W));
  auto* close = new QShortcut(this);
  close->setKeys(closeKeys);
  // The shortcut closes the window the same way Escape does, through reject.
  connect(close, &QShortcut::activated, this, [this] { reject(); });
  form.chart.SetChangeListener([this] { Redraw(); });
  resize(860, 620);
  b.BindWindow(form.window, *this);
}

RunOverviewWindow::~RunOverviewWindow() { form_.chart.SetChangeListener({}); }

void RunOverviewWindow::showEvent(QShowEvent* event) {
  FormDialog::showEvent(event);
  Redraw();
}

void RunOverviewWindow::Redraw() {
  const CoverageChart& model = form_.chart;
  if (model.Version() == drawn_) return;
  drawn_ = model.Version();
  chart_->removeAllSeries();
  // Both axis ends start at 1.0, so an empty model or all-zero points still give a range of 0 to 1
  // rather than zero width.
  double right = 1.0, top = 1.0;
  for (const CoverageChart::Series& s : model.AllSeries()) {
    auto* line = new QLineSeries;
    line->setName(QString::fromStdString(s.name));
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(s.points.size()));
    for (const auto& [x, y] : s.points) {
      points.append(QPointF(x, y));
      right = std::max(right, x);
      top = std::max(top, y);
    }
    line->replace(points);
    chart_->addSeries(line);
    QPen pen = line->pen();
    // The pen is cosmetic, so the width stays in screen pixels at any zoom. Silent series are
    // drawn thicker, red and dashed so they stand out.
    pen.setWidth(s.silent ? 4 : 2);
    pen.setCosmetic(true);
    if (s.silent) {
      pen.setColor(Qt::red);
      pen.setStyle(Qt::DashLine);
    }
    line->setPen(pen);
    line->attachAxis(x_);
    line->attachAxis(y_);
  }
  // Both axes start at 0; only the upper ends follow the data, for example a last record of 350
  // gives 0 to 350.
  x_->setRange(0.0, right);
  // A 5% headroom keeps the highest line off the top edge: a peak of 200 bytes gives a range of 0
  // to 210.
  y_->setRange(0.0, top * 1.05);
}

}  // namespace qv::ui
