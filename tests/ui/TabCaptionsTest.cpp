// The page control's tabs at the default window size: whatever tabs a mode
// and the tab commands show, and however long the recording's caption, every
// caption shows whole, no tab covers another and the window keeps its size.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTest>
#include <string>

#include "tests/ui/FilledWindow.h"
#include "ui/widgets/TabRows.h"

namespace qv {
namespace {

struct TabCaptions : testing::FilledWindow {
  // Every command that shows a tab, as the operator would use them.
  void ShowEveryTab() {
    MainForm& m = host.Main();
    m.MenuDisplaylLoggerTabs.UserClick();
    m.DisplayAllHostTabs1.UserClick();
    if (m.MenuPlotSetup.Visible() && !m.MenuPlotSetup.Checked()) m.MenuPlotSetup.UserClick();
    if (m.MenuReplayControls.Visible() && !m.MenuReplayControls.Checked())
      m.MenuReplayControls.UserClick();
    for (forms::MenuItem* factory : {&m.HardwareConfig, &m.AnalogCal}) factory->UserClick();
    ASSERT_TRUE(m.TSHardware.Visible() && m.TSAnalog.Visible());
  }

  void ExpectEveryCaptionWhole(const std::string& where) {
    EXPECT_EQ(window.size(), QSize(1040, 700)) << where;
    ui::TabRows& bar = *window.TabBar();
    const QRect inWindow(bar.mapTo(&window, QPoint(0, 0)), bar.size());
    EXPECT_TRUE(window.rect().contains(inWindow)) << where;
    const auto& pages = host.Main().PageControl1.Pages();
    int shown = 0;
    for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
      const std::string name = where + ", " + pages[static_cast<std::size_t>(i)]->Caption();
      const QRect tab = bar.TabRect(i);
      ASSERT_EQ(!tab.isEmpty(), pages[static_cast<std::size_t>(i)]->Visible()) << name;
      if (tab.isEmpty()) continue;
      ++shown;
      const QSize needs = bar.TabSizeHint(i);
      EXPECT_GE(tab.width(), needs.width()) << name << " is cut";
      EXPECT_GE(tab.height(), needs.height()) << name << " is cut";
      EXPECT_TRUE(bar.rect().contains(tab)) << name << " lies outside the tabs";
      for (int j = i + 1; j < static_cast<int>(pages.size()); ++j)
        EXPECT_FALSE(tab.intersects(bar.TabRect(j))) << name << " covers another tab";
    }
    EXPECT_GT(shown, 0) << where;
  }

  // No page needs scrolling for the rows of tabs above it.
  void ExpectNoPageScrolls(const std::string& where) {
    MainForm& m = host.Main();
    forms::TabSheet* active = m.PageControl1.ActivePage();
    for (forms::TabSheet* sheet : m.PageControl1.Pages()) {
      if (!sheet->Visible()) continue;
      m.PageControl1.SetActivePage(sheet);
      Settle();
      const std::string name = where + ": " + sheet->Name();
      for (QWidget* up = window.Bindings().Page(*sheet)->parentWidget(); up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) {
          EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << name << " scrolls";
          EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << name << " scrolls";
          break;
        }
      }
    }
    m.PageControl1.SetActivePage(active);
    Settle();
  }
};

TEST_F(TabCaptions, EveryModeWithEveryTabShownAndTheLongestCaptionsFitsWhole) {
  Fill();
  // A logger with every port takes the most room on the pages.
  StatusRecord all = TypicalStatus(host.PcLoggerTime());
  all.serialMask = 0x2FF;
  all.analogMask = 0x7F;
  all.pumpMask = 0x0F;
  ReceiveStatus(all);
  ReceiveSetup(TypicalSetup());
  ReceiveStatus(all);
  MainForm& m = host.Main();
  const std::string recordCaptions[] = {
      "Recording: OFF", "Recording:  24 Hour Archive", "Recording:  Raw Input File",
      "Replay Archive:  12.345 secs", "Continuous Archive Replay:  12.345 secs",
      // A replay left running for eleven days.
      "Continuous Archive Replay:  999999.999 secs"};
  for (forms::MenuItem* mode : {&m.MenuAnalog, &m.MenuMoored, &m.MenuProfile,
                                &m.MenuRealTimeOutput, &m.MenuAdvanced}) {
    mode->UserClick();
    ShowEveryTab();
    for (const std::string& caption : recordCaptions) {
      m.TSRecord.SetCaption(caption);  // as the recording's one-second tick sets it
      m.TSUpload.SetCaption("run.002");
      Settle();
      ExpectEveryCaptionWhole(mode->Caption() + ", " + caption);
    }
    // Every tab shown at once, whatever the mode.
    for (forms::TabSheet* sheet : m.PageControl1.Pages()) sheet->SetVisible(true);
    m.TSUpload.SetCaption("Upload Logger Data");
    Settle();
    ExpectEveryCaptionWhole(mode->Caption() + ", all ten tabs");
    ExpectNoPageScrolls(mode->Caption() + ", all ten tabs");
  }
}

// A click on any row's tab shows its page, and the raw display keeps going
// when a second row appears: the page control itself did not change size.
TEST_F(TabCaptions, EveryTabOfEveryRowIsChosenByItsClick) {
  Fill();
  MainForm& m = host.Main();
  for (forms::TabSheet* sheet : m.PageControl1.Pages()) sheet->SetVisible(false);
  m.TSRealTime.SetVisible(true);
  m.PageControl1.SetActivePage(&m.TSRealTime);
  Settle();
  forms::Button& display = host.Stream().realTimeTab.BTDisplayRaw;
  display.UserClick();
  ASSERT_EQ(display.Caption(), "Stop Display");
  for (forms::TabSheet* sheet : m.PageControl1.Pages()) sheet->SetVisible(true);
  m.TSRecord.SetCaption("Continuous Archive Replay:  999999.999 secs");
  Settle();
  ui::TabRows& bar = *window.TabBar();
  ASSERT_GE(bar.RowCount(), 2);
  EXPECT_EQ(display.Caption(), "Stop Display");

  const auto& pages = m.PageControl1.Pages();
  for (int i = static_cast<int>(pages.size()) - 1; i >= 0; --i) {
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.TabRect(i).center());
    EXPECT_EQ(m.PageControl1.ActivePage(), pages[static_cast<std::size_t>(i)]);
    EXPECT_EQ(window.Tabs()->currentIndex(), i);
  }
}

}  // namespace
}  // namespace qv
