// The whole program under its main window, with a fake serial backend.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <fstream>

#include "app/HostProgram.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeSerialBackend.h"
#include "tests/support/HostileConfig.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/ui/Patience.h"
#include "ui/HelpDesktop.h"
#include "ui/Look.h"
#include "ui/MainWindow.h"
#include "ui/widgets/TabRows.h"

namespace qv {
namespace {

// The members are built in declaration order, so the backend, clock and prompter exist before the
// host that takes them, and the host exists before its window.
struct HostWindow : ::testing::Test {
  qv::testing::FakeSerialBackend backend;
  FakeClock clock{1'700'000'000};
  ScriptedPrompter prompter;
  HostProgram host{clock, prompter, backend};
  ui::MainWindow window{host};

  template <class W>
  W* WidgetOf(const forms::Control& c) {
    // The widget comes from the window's bindings; the result is null when it is not a W.
    return qobject_cast<W*>(window.Bindings().ObjectOf(c));
  }
};

TEST_F(HostWindow, ShowsTheTenTabsAndTheMainMenu) {
  QTabWidget* tabs = window.Tabs();
  ASSERT_EQ(tabs->count(), 10);
  const char* captions[] = {"Port Setup",     "Logger Control", "Data Status",
                            "Upload Logger Data", "Real Time Data", "Recording: OFF",
                            "PC-Logger",      "Plot Setup",     "Hardware Configuration",
                            "Analog Calibration"};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(tabs->tabText(i).toStdString(), captions[i]);
    // Only the first seven tabs are visible at start. Plot Setup, Hardware Configuration and
    // Analog Calibration stay hidden.
    EXPECT_EQ(tabs->isTabVisible(i), i < 7) << captions[i];
  }
  EXPECT_EQ(tabs->currentIndex(), 0);

  QStringList menus;
  for (QAction* a : window.menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, QStringList({"Files", "Modes", "Commands", "COM_Ports", "Logger_Tabs",
                                "Real_Time_Tabs", "Help"}));
  // Help holds the user guide and the About box.
  QStringList help;
  // Help is the last menu, and only its visible actions are counted.
  for (QAction* a : window.menuBar()->actions().last()->menu()->actions())
    if (a->isVisible()) help << a->text();
  EXPECT_EQ(help, QStringList({"User Guide", "About QV Host"}));
  // The help desktop must report the running Qt version, user guide places found from the
  // application's folder, and opening in a browser.
  const HelpMenu::Desktop desktop = ui::DesktopForHelp();
  EXPECT_EQ(desktop.toolkit, std::string("Qt ") + qVersion());
  EXPECT_EQ(desktop.guidePlaces, UserGuidePlaces(QCoreApplication::applicationDirPath().toStdString()));
  EXPECT_TRUE(desktop.openInBrowser);
  EXPECT_EQ(window.windowTitle(), "QV Host");
}

TEST_F(HostWindow, ResizingThePageControlStopsTheRawDisplay) {
  // The window is shown and events are processed, so the resize below reaches the model as the
  // window's own event.
  window.show();
  QCoreApplication::processEvents();
  forms::Button& display = host.Stream().realTimeTab.BTDisplayRaw;
  display.UserClick();
  ASSERT_EQ(display.Caption(), "Stop Display");
  // Growing the window by 80 by 40 resizes the page control, and that switches the raw display off
  // again.
  window.resize(window.width() + 80, window.height() + 40);
  QCoreApplication::processEvents();
  EXPECT_EQ(display.Caption(), "Display Data");
  EXPECT_FALSE(host.Stream().DisplayState().rawDisplayOn);
}

TEST_F(HostWindow, TheWindowsStateAndSizeFollowTheModelBothWays) {
  forms::Window& model = host.Main().window;
  // The window has the design size of 1040 by 700 before it is shown.
  EXPECT_EQ(window.size(), QSize(1040, 700));
  window.show();
  QCoreApplication::processEvents();
  model.SetSize(900, 640);  // as a configuration restores it
  EXPECT_EQ(window.size(), QSize(900, 640));
  // The page control is the window's width less 168 and 12: 900 - 180 = 720.
  EXPECT_EQ(host.Main().PageControl1.GetBounds().width, 900 - 168 - 12);

  window.resize(980, 660);  // the operator's own resize
  QCoreApplication::processEvents();
  EXPECT_EQ(model.Width(), 980);
  EXPECT_EQ(model.Height(), 660);

  // While the window is maximised, the model keeps the normal size of 980 by 660, and showNormal
  // brings that size back.
  model.SetState(forms::WindowState::Maximised);
  QCoreApplication::processEvents();
  EXPECT_TRUE(window.isMaximized());
  EXPECT_EQ(model.Width(), 980) << "the size kept is the normal one";
  window.showNormal();
  QCoreApplication::processEvents();
  EXPECT_EQ(model.State(), forms::WindowState::Normal);
  EXPECT_EQ(window.size(), QSize(980, 660));
}

// A configuration that asks for a window of 32767 x 32767 pixels (some 4 GB
// to draw it in) gets one no larger than the screen has room for.
TEST_F(HostWindow, ARestoredWindowNeverExceedsTheScreensRoom) {
  // The check below needs a screen at least as wide as the design size.
  const QSize room = window.screen()->availableGeometry().size();
  ASSERT_GE(room.width(), 1040) << "the tests' screen holds the design size";
  qv::testing::ScratchDir dir;
  std::ofstream(dir / "hostile.qvh") << qv::testing::HostileHostConfigText(32767);
  host.SetHostConfigPath(dir / "hostile.qvh");
  window.show();
  // The host reads its configuration on the first fast tick, so firing it applies the 32767 size.
  host.Main().Timer55ms.Fire();  // start-up reads the configuration
  QCoreApplication::processEvents();
  forms::Window& model = host.Main().window;
  EXPECT_LE(model.Width(), room.width());
  EXPECT_LE(model.Height(), room.height());
  EXPECT_EQ(model.State(), forms::WindowState::Normal) << "no such state is no state";
  EXPECT_LE(window.width(), room.width());
  EXPECT_LE(window.height(), room.height());
  EXPECT_LE(host.Main().PageControl1.GetBounds().width, room.width());
}

TEST_F(HostWindow, EveryControlOfEveryFormHasAWidget) {
  // Each control without a widget is reported with its form, its name and its kind.
  auto check = [&](const forms::Form& form) {
    for (const forms::Control* c : window.Bindings().Unbound(form))
      ADD_FAILURE() << form.Name() << "." << c->Name() << " (" << forms::KindName(c->GetKind())
                    << ") has no widget";
  };
  std::vector<std::string> dialogs;
  // Every form except the main one is a dialog, and the window must make them in exactly this
  // order.
  for (forms::Form* form : host.Forms()) {
    check(*form);
    if (form != &host.Main()) dialogs.push_back(form->Name());
  }
  // Tab contents, the logger status content and each of the kPlots plot windows are checked as
  // well.
  for (const HostProgram::TabContent& content : host.TabContents()) check(*content.form);
  check(host.LoggerStatusContent());
  for (int k = 0; k < kPlots; ++k) check(host.Plots().Window(k));
  // Dialogs are made in the program's window order.
  std::vector<std::string> made;
  for (const auto& [name, dialog] : window.Dialogs()) made.push_back(name);
  EXPECT_EQ(made, dialogs);
}

TEST_F(HostWindow, FirstTickShowsHostPortDialogAndTheOperatorsChoiceOpensThePort) {
  QWidget* dialog = window.Dialog("TConfigureHostPortForm");
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->isVisible());
  // The real fast timer runs the start-up tick.
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, kPatienceMs));
  EXPECT_EQ(dialog->windowTitle(), "Configure Host Port");
  EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
  // The dialog's centre must lie within 4 pixels, as a Manhattan distance, of the main window's
  // centre.
  const QPoint offCentre = dialog->geometry().center() - window.geometry().center();
  EXPECT_LE(offCentre.manhattanLength(), 4);

  auto& model = host.Link().hostPortForm.HostPortCB;
  auto* combo = WidgetOf<QComboBox>(model);
  ASSERT_NE(combo, nullptr);
  // Index 0 means no port. Item 1 shows COM 1 with the fake backend's device name, while the
  // model's item holds only "COM 1".
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(combo->itemText(1).toStdString(), "COM 1   /dev/fake1");
  EXPECT_EQ(model.Items()[1], "COM 1");

  host.Main().Timer475ms.Fire();  // "No Port Selected" shows red
  EXPECT_EQ(combo->palette().color(QPalette::Button), ui::ColourOf(forms::Colour::Red));

  // Key_Down is the operator's choice of index 1, and its handler opens COM 1 on the backend.
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(model.ItemIndex(), 1);
  EXPECT_TRUE(backend.IsOpen(1));

  // A choice made in code shows, but runs no handler: COM 2 stays closed.
  model.SetItemIndex(2);
  EXPECT_EQ(combo->currentIndex(), 2);
  EXPECT_FALSE(backend.IsOpen(2));

  // Once a port is chosen, the 475 ms tick removes the red: autofill is off and the default button
  // colour is back.
  host.Main().Timer475ms.Fire();
  EXPECT_FALSE(combo->autoFillBackground());
  EXPECT_EQ(combo->palette().color(QPalette::Button), QPalette().color(QPalette::Button));
}

TEST_F(HostWindow, MenuCheckMarksAreTheHandlersToDecide) {
  MainForm& m = host.Main();
  auto* autoBaud = WidgetOf<QAction>(m.AutoBaudRateDetection);
  ASSERT_NE(autoBaud, nullptr);
  EXPECT_TRUE(autoBaud->isCheckable() && autoBaud->isChecked());
  // Toggling the item off also makes the action not checkable, so its mark follows the model's
  // Checked state, not Qt's.
  autoBaud->trigger();  // the handler toggles it
  EXPECT_FALSE(m.AutoBaudRateDetection.Checked());
  EXPECT_FALSE(autoBaud->isChecked());
  EXPECT_FALSE(autoBaud->isCheckable());
  autoBaud->trigger();
  EXPECT_TRUE(autoBaud->isChecked());

  // An item whose handler leaves the mark alone keeps it, whatever Qt toggled.
  m.MenuPortSetup.OnClick = nullptr;
  // With no handler, the trigger leaves the mark as it was, even though Qt toggles a checkable
  // action on trigger.
  auto* portSetup = WidgetOf<QAction>(m.MenuPortSetup);
  portSetup->trigger();
  EXPECT_TRUE(portSetup->isChecked());

  // Hidden items stay hidden.
  EXPECT_FALSE(WidgetOf<QAction>(m.MenuNSQ3)->isVisible());

  // "Plot Setup" comes with the Advanced User's menus, can be checked, and
  // its tab is shown exactly while it is.
  auto* plotSetup = WidgetOf<QAction>(m.MenuPlotSetup);
  EXPECT_FALSE(plotSetup->isVisible());
  // Choosing Advanced User reveals the Plot Setup item.
  WidgetOf<QAction>(m.MenuAdvanced)->trigger();
  ASSERT_TRUE(plotSetup->isVisible() && plotSetup->isEnabled());
  // The first trigger checks the item and shows tab 7; the second unchecks it and hides the tab
  // again.
  for (bool shown : {true, false}) {
    plotSetup->trigger();
    EXPECT_EQ(plotSetup->isChecked(), shown);
    EXPECT_EQ(window.Tabs()->isTabVisible(7), shown);
  }
}

TEST_F(HostWindow, HiddenTabsShowNoContentAndTheOperatorsTabChoiceReachesTheModel) {
  MainForm& m = host.Main();
  QTabWidget* tabs = window.Tabs();
  int changes = 0;
  m.PageControl1.OnChange = [&](forms::Control&) { ++changes; };

  ui::TabRows* bar = window.TabBar();
  // The tab bar is a TabRows, so the click goes to the rectangle of tab 2. That selects Data
  // Status and runs the change handler once.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->TabRect(2).center());
  EXPECT_EQ(m.PageControl1.ActivePage(), &m.TSDataStatus);
  EXPECT_EQ(changes, 1);

  m.PageControl1.SetActivePage(&m.TSUpload);  // code: shown, no handler
  EXPECT_EQ(tabs->currentIndex(), 3);
  EXPECT_EQ(changes, 1);

  // With every sheet hidden, no page widget may remain visible in the window; showing one sheet
  // brings back only its page.
  for (forms::TabSheet* sheet : m.PageControl1.Pages()) sheet->SetVisible(false);
  for (forms::TabSheet* sheet : m.PageControl1.Pages())
    EXPECT_FALSE(window.Bindings().Page(*sheet)->isVisibleTo(&window)) << sheet->Name();
  m.TSUpload.SetVisible(true);
  EXPECT_TRUE(window.Bindings().Page(m.TSUpload)->isVisibleTo(&window));
}

TEST_F(HostWindow, StatisticsWindowOpensFromTheMenuAndClosesThroughTheModel) {
  MainForm& m = host.Main();
  QWidget* stats = window.Dialog("TStatsForm");
  ASSERT_NE(stats, nullptr);
  WidgetOf<QAction>(m.HostPortStats)->trigger();
  EXPECT_TRUE(stats->isVisible());
  EXPECT_EQ(stats->windowTitle(), "Host Port Statistics");
  auto& form = host.Link().statsForm;
  for (int n = 1; n <= 9; ++n) EXPECT_TRUE(WidgetOf<QLabel>(form.SFLB[n])->isVisible()) << n;
  EXPECT_FALSE(WidgetOf<QLabel>(form.LBAuxPort)->isVisible());

  // The 1000 ms tick fills the statistics. Their texts are applied later at a reader's pace, hence
  // the wait below.
  host.Main().Timer1000ms.Fire();
  // The lines are shown at a reader's pace: once the tick is over.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return WidgetOf<QLabel>(form.SFLB[1])->text() == "Bytes/Sec:  0"; }, kPatienceMs));
  EXPECT_EQ(WidgetOf<QLabel>(form.SFLB[1])->palette().color(QPalette::Window),
            ui::ColourOf(forms::Colour::Yellow));

  stats->close();  // the operator's close button
  EXPECT_FALSE(stats->isVisible());
  // A close by the operator goes through the model, so no port is displayed any more (-1) and the
  // title becomes "Closed".
  EXPECT_EQ(host.Link().DisplayedStatsPort(), -1);
  EXPECT_EQ(stats->windowTitle(), "Closed");
}

TEST_F(HostWindow, ClosingTheMainWindowEndsWithoutTheExitQuestion) {
  // The spy counts closedByOperator signals. One close must give exactly one signal, open no
  // prompter box, and leave the model window not shown.
  QSignalSpy closed(&window, &ui::MainWindow::closedByOperator);
  window.close();
  EXPECT_EQ(closed.count(), 1);
  EXPECT_TRUE(prompter.boxes.empty());
  EXPECT_FALSE(host.Main().window.Shown());
}

}  // namespace
}  // namespace qv
