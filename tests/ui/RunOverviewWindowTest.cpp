// The Run Overview on screen: every control of its form shown, the chart
// drawn from the model, opened without taking the focus, closed with Escape
// and Ctrl+W as the model says.
#include <gtest/gtest.h>

#include <QChart>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QTest>
#include <QValueAxis>
#include <QWindow>

#include "app/HostProgram.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeSerialBackend.h"
#include "tests/support/ScriptedPrompter.h"
#include "ui/MainWindow.h"
#include "ui/overview/RunOverviewWindow.h"

namespace qv {
namespace {

struct RunOverviewWindowTest : ::testing::Test {
  qv::testing::FakeSerialBackend backend;
  FakeClock clock{1'700'000'000};
  ScriptedPrompter prompter;
  HostProgram host{clock, prompter, backend};
  ui::MainWindow window{host};
  RunOverviewForm& form = host.Extraction().Overview().form;
  ui::RunOverviewWindow* overview = window.RunOverview();

  void Fill() {
    form.LBRunFile.SetCaption("Run File:  /data/run.007");
    form.MemoCoverage.Clear();
    form.MemoCoverage.AddLine("Logger Port    Records");
    form.MemoCoverage.AddLine("Logger 2: 40 records, sequence unbroken");
    form.chart.SetSeries({{"Logger 2 Port 1", {{0, 30}, {10, 32}, {20, 31}}},
                          {"Logger 2 Port 2 (silent)", {{0, 0}, {10, 0}, {20, 0}}, true}});
  }
};

TEST_F(RunOverviewWindowTest, ShowsTheTableAndTheChartWithoutTakingTheFocus) {
  for (const forms::Control* c : window.Bindings().Unbound(form))
    ADD_FAILURE() << c->Name() << " has no widget";
  ASSERT_NE(overview, nullptr);
  window.show();
  QApplication::processEvents();
  EXPECT_FALSE(overview->isVisible());

  Fill();
  form.window.Show();
  QApplication::processEvents();
  ASSERT_TRUE(overview->isVisible());
  EXPECT_EQ(overview->windowTitle(), "Run Overview");
  // What a desktop's window manager is told, so it leaves the focus where it is
  // (the offscreen platform activates whatever it shows, so that is not asked here).
  EXPECT_TRUE(overview->testAttribute(Qt::WA_ShowWithoutActivating));
  ASSERT_NE(overview->windowHandle(), nullptr);
  EXPECT_TRUE(overview->windowHandle()->property("_q_showWithoutActivating").toBool());
  auto* table = qobject_cast<QPlainTextEdit*>(window.Bindings().ObjectOf(form.MemoCoverage));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->toPlainText().toStdString(), "Logger Port    Records\nLogger 2: 40 records, sequence unbroken");

  const QList<QAbstractSeries*> series = overview->Chart()->series();
  ASSERT_EQ(series.size(), 2);
  EXPECT_EQ(series[1]->name(), "Logger 2 Port 2 (silent)");
  EXPECT_EQ(qobject_cast<QLineSeries*>(series[1])->pen().color(), QColor(Qt::red)) << "a silent port stands out";
  EXPECT_EQ(qobject_cast<QLineSeries*>(series[0])->count(), 3);
  const auto* y = qobject_cast<QValueAxis*>(overview->Chart()->axes(Qt::Vertical).at(0));
  EXPECT_EQ(y->min(), 0.0);
  EXPECT_GE(y->max(), 32.0);
}

TEST_F(RunOverviewWindowTest, EscapeAndControlWCloseIt) {
  Fill();
  for (auto press : {+[](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); },
                     +[](QWidget* w) { QTest::keyClick(w, Qt::Key_W, Qt::ControlModifier); }}) {
    form.window.Show();
    QApplication::processEvents();
    ASSERT_TRUE(overview->isVisible());
    // The operator clicks into it first: it opened without the focus.
    overview->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(overview));
    press(overview);
    QApplication::processEvents();
    EXPECT_FALSE(form.window.Shown());
    EXPECT_FALSE(overview->isVisible());
  }
}

}  // namespace
}  // namespace qv
