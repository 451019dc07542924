/*
 * Builds a plot window with three parts: a row with the latest raw line in a fixed font, a row of
 * the scale, offset, units and axis labels beside two buttons, and a dark-themed chart with one
 * line series on two value axes. The form's point list reports each change through a listener,
 * which starts a single-shot timer. When the timer fires, Redraw copies a thinned set of points
 * into the series, but only while the window is visible and the list's version differs from the
 * last one drawn. The destructor clears the listener.
 */
#include "ui/plot/PlotWindow.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPen>
#include <QPushButton>
#include <QTimer>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>

#include "plot/PlotForms.h"
#include "ui/Binder.h"
#include "ui/Look.h"

namespace qv::ui {

namespace {

// Room around the values so the line never sits on the frame.
void SetRange(QValueAxis& axis, double low, double high, double margin) {
  // This branch also runs when high is not above low or either is NaN. A flat line at 5 gets the
  // range 4 to 6 rather than an empty one.
  if (!(high > low)) {
    low -= 1.0;
    high += 1.0;
  } else {
    // The margin is a fraction of the span: 0 to 10 with a margin of 0.05 becomes -0.5 to 10.5.
    const double pad = (high - low) * margin;
    low -= pad;
    high += pad;
  }
  axis.setRange(low, high);
}

}  // namespace

PlotWindow::PlotWindow(BuildContext& ctx, PlotForm& form, int cascade)
    : FormDialog(ctx.owner, Qt::WindowMinMaxButtonsHint), form_(form), cascade_(cascade) {
  Binder& b = ctx.binder;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 8, 10, 10);
  layout->setSpacing(6);

  auto* raw = new QHBoxLayout;
  raw->addWidget(b.Make(form.Label1, this));
  QLabel* line = b.MakeColumns(form.LBRawData, this, {});
  line->setFont(FixedFont());
  line->setMinimumWidth(200);
  raw->addWidget(line, 1);
  layout->addLayout(raw);

  auto* figures = new QHBoxLayout;
  figures->setSpacing(18);
  for (forms::Label* label : {&form.LScale, &form.LOffset, &form.LUnits, &form.Lvs})
    figures->addWidget(b.Make(*label, this));
  figures->addStretch(1);
  figures->addWidget(b.Make(form.BTClearPlot, this));
  figures->addWidget(b.Make(form.Button2, this));
  layout->addLayout(figures);

  chart_ = new QChart;
  chart_->setTheme(QChart::ChartThemeDark);
  QFont title("Arial");
  title.setBold(true);
  title.setPointSizeF(title.pointSizeF() * 1.2);
  chart_->setTitleFont(title);
  chart_->setTitleBrush(Qt::white);
  chart_->setTitle(QString::fromStdString(form.iPlot1.Title()));
  chart_->legend()->setVisible(form.iPlot1.LegendVisible());
  series_ = new QLineSeries;
  series_->setName("Channel 1");
  chart_->addSeries(series_);
  // A one-pixel line is drawn without the stroker's joins: a fraction of the cost.
  QPen pen = series_->pen();
  pen.setWidth(1);
  pen.setCosmetic(true);
  series_->setPen(pen);
  x_ = new QValueAxis;
  x_->setTitleText("Counts");
  x_->setLabelFormat("%.0f");
  y_ = new QValueAxis;
  chart_->addAxis(x_, Qt::AlignBottom);
  chart_->addAxis(y_, Qt::AlignLeft);
  series_->attachAxis(x_);
  series_->attachAxis(y_);
  view_ = new QChartView(chart_, this);
  view_->setMinimumSize(360, 220);
  layout->addWidget(view_, 1);

  redraw_ = new QTimer(this);
  redraw_->setSingleShot(true);
  redraw_->setInterval(kRedrawMs);
  connect(redraw_, &QTimer::timeout, this, [this] { Redraw(); });
  // Points that arrive before the window is shown only start the timer, and Redraw returns early
  // until the window is visible.
  form.iPlot1.SetChangeListener([this] { PointsChanged(); });

  resize(680, 440);
  b.BindWindow(form.window, *this);
}

PlotWindow::~PlotWindow() { form_.iPlot1.SetChangeListener({}); }

// Many points a second come to one redraw.
void PlotWindow::PointsChanged() {
  if (!redraw_->isActive()) redraw_->start();
}

void PlotWindow::showEvent(QShowEvent* event) {
  FormDialog::showEvent(event);
  if (!placed_) {
    // Shown where Qt put it (over the main window), stepped by its place in the row.
    placed_ = true;
    constexpr int kStep = 28;
    // Window 2 in the row lands 56 pixels right of and below where Qt placed it. This runs on the
    // first show only.
    move(pos() + QPoint(kStep * cascade_, kStep * cascade_));
  }
  // Forgetting the drawn version makes the chart redraw on every show, even when the point list
  // has not changed since it was last drawn.
  drawn_ = ~std::uint64_t{0};
  Redraw();
}

void PlotWindow::Redraw() {
  const PlotSeries& s = form_.iPlot1;
  if (!isVisible() || s.Version() == drawn_) return;
  drawn_ = s.Version();
  const QString title = QString::fromStdString(s.Title());
  if (chart_->title() != title) chart_->setTitle(title);
  chart_->legend()->setVisible(s.LegendVisible());

  // The thinning gets the plot area's width in pixels, but never less than 100, so a chart whose
  // area is still small or empty still asks for 100 points.
  const int columns = std::max(100, static_cast<int>(chart_->plotArea().width()));
  const std::vector<PlotPoint> points = PointsToDraw(s.Points(), columns);
  QList<QPointF> shown;
  shown.reserve(static_cast<qsizetype>(points.size()));
  double low = 0.0, high = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    shown.append(QPointF(points[i].x, points[i].y));
    // The first point seeds both bounds, and each later point widens them.
    low = i == 0 ? points[i].y : std::min(low, points[i].y);
    high = i == 0 ? points[i].y : std::max(high, points[i].y);
  }
  series_->replace(shown);
  if (points.empty()) {
    x_->setRange(0.0, 1.0);
    y_->setRange(0.0, 1.0);
    return;
  }
  // x spans from the first point to the last with no margin, while y gets 5% on each side.
  SetRange(*x_, points.front().x, points.back().x, 0.0);
  SetRange(*y_, low, high, 0.05);
}

}  // namespace qv::ui
