// The display modes: for each mode the tabs, menu commands and setup choices
// the operator sees and what it presets; the commands that show and hide
// single tabs; the page control's size in the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "tests/app/ModeLayoutItems.h"
#include "tests/support/HostFixture.h"
#include "tests/support/ScratchDir.h"

namespace qv {
namespace {

using Names = std::set<std::string>;

// Compared as sets, so the order in which LayoutItems lists the items does not matter, only which
// names are present.
Names VisibleItems(HostProgram& h) {
  Names n;
  for (forms::MenuItem* item : LayoutItems(h.Modes().Layout()))
    if (item->Visible()) n.insert(item->Name());
  return n;
}
Names CheckedItems(HostProgram& h) {
  Names n;
  for (forms::MenuItem* item : LayoutItems(h.Modes().Layout()))
    if (item->Checked()) n.insert(item->Name());
  return n;
}
// Every page of the page control counts, including those that no mode shows.
Names VisibleTabs(HostProgram& h) {
  Names n;
  for (forms::TabSheet* tab : h.Main().PageControl1.Pages())
    if (tab->Visible()) n.insert(tab->Name());
  return n;
}

// A program of its own for each case.
struct FreshHost {
  testing::DaylightSavingZone zone;
  testing::FakeSerialBackend backend;
  FakeClock clock{testing::HostFixture::kWinterNoon};
  ScriptedPrompter prompter;
  // The host is declared last, so the clock, prompter and backend it is built from already exist
  // when it is constructed.
  HostProgram host{clock, prompter, backend};
};

class DisplayModesTest : public testing::HostFixture {
 public:
  MainForm& M() { return host.Main(); }
  LoggerControlTab& LC() { return host.Setup().loggerControl; }
};

// Each row enters one mode on a fresh program and lists everything that mode must leave behind.
// The first row, which has no item, checks a start without a configuration.
TEST(DisplayModes, EachModeShowsItsTabsMenusAndSetupChoices) {
  struct Row {
    const char* name;
    forms::MenuItem* (*item)(MainForm&);  // none: the first start without a configuration
    int displayMode;
    Names tabs;
    Names visible;
    Names checked;
    int mode, file, output;  // items of ModeCB, FileCB, OutputCB
    bool listsShown, autoStart, closesPcPorts, oncePerHour;
    const char* hostMode;
  };
    // Real Time Output and Advanced User share the host mode caption "Real Time Data". Only
    // Advanced User shows the six logger-control lists, and only the "no mode" row keeps auto
    // start checked.
    const Row rows[] = {
      {"no mode", nullptr, -1, {}, {}, {}, 0, 0, 0, false, false, true, false, "Profile Logging"},
      {"Analog Output",
       [](MainForm& m) { return &m.MenuAnalog; }, 1,
       {"TSPortSetup", "TSLoggerControl", "TSRealTime"},
       {"MenuLoggerPortSetup", "MenuLoggerTabs", "MenuPortSetup", "MenuLoggerControl",
        "MenuRealTimeTabs", "MenuRealTime"},
       {"MenuPortSetup", "MenuLoggerControl", "MenuRealTime"},
       3, 0, 3, false, true, true, false, "Analog Output"},
      {"Moored Logging",
       [](MainForm& m) { return &m.MenuMoored; }, 2,
       {"TSPortSetup", "TSLoggerControl", "TSDataStatus", "TSUpload"},
       {"MenuLoggerTimeUpdate", "MenuAutoTimeUpdate", "MenuUpdateTimeNow", "MenuLoggerPortSetup",
        "MenuLoggerTabs", "MenuPortSetup", "MenuLoggerControl", "MenuDataStatus", "MenuUpload"},
       {"MenuPortSetup", "MenuLoggerControl", "MenuDataStatus", "MenuUpload"},
       1, 1, 0, false, false, true, true, "Moored Logging"},
      {"Profile Logging",
       [](MainForm& m) { return &m.MenuProfile; }, 3,
       {"TSPortSetup", "TSLoggerControl", "TSDataStatus", "TSUpload"},
       {"MenuLoggerTimeUpdate", "MenuAutoTimeUpdate", "MenuUpdateTimeNow", "MenuLoggerPortSetup",
        "MenuLoggerTabs", "MenuPortSetup", "MenuLoggerControl", "MenuDataStatus", "MenuUpload"},
       {"MenuAutoTimeUpdate", "MenuPortSetup", "MenuLoggerControl", "MenuDataStatus", "MenuUpload"},
       0, 1, 0, false, false, true, false, "Profile Logging"},
      {"Real Time Output",
       [](MainForm& m) { return &m.MenuRealTimeOutput; }, 4,
       {"TSPortSetup", "TSLoggerControl", "TSDataStatus", "TSRealTime", "TSRecord", "TSAuxIn"},
       {"MenuAnnotateFile", "MenuLoggerTimeUpdate", "MenuAutoTimeUpdate", "MenuUpdateTimeNow",
        "MenuChangeLoggerID", "MenuAuxInSetup", "MenuLoggerPortSetup", "MenuLoggerTabs",
        "MenuPortSetup", "MenuLoggerControl", "MenuDataStatus", "MenuRealTimeTabs", "MenuAuxIn",
        "MenuPlotSetup", "MenuRecord", "MenuRealTime", "MenuReplayControls"},
       {"MenuAutoTimeUpdate", "MenuPortSetup", "MenuLoggerControl", "MenuDataStatus", "MenuAuxIn",
        "MenuRecord", "MenuRealTime"},
       2, 0, 1, false, false, false, false, "Real Time Data"},
      {"Advanced User",
       [](MainForm& m) { return &m.MenuAdvanced; }, 5,
       {"TSPortSetup", "TSLoggerControl", "TSDataStatus", "TSUpload", "TSRealTime", "TSRecord",
        "TSAuxIn"},
       {"MenuAnnotateFile", "MenuLoggerTimeUpdate", "MenuAutoTimeUpdate", "MenuUpdateTimeNow",
        "MenuChangeLoggerID", "MenuAuxInSetup", "MenuLoggerPortSetup", "MenuLoggerTabs",
        "MenuPortSetup", "MenuLoggerControl", "MenuDataStatus", "MenuUpload", "MenuRealTimeTabs",
        "MenuAuxIn", "MenuPlotSetup", "MenuRecord", "MenuRealTime", "MenuReplayControls"},
       {"MenuAutoTimeUpdate", "MenuPortSetup", "MenuLoggerControl", "MenuDataStatus", "MenuUpload",
        "MenuAuxIn", "MenuRecord", "MenuRealTime"},
       2, 0, 1, true, false, false, true, "Real Time Data"},
  };
  // A fresh program for each row, so no mode's layout carries over into the next row.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FreshHost fresh;
    HostProgram& h = fresh.host;
    h.Main().Timer55ms.Fire();  // start-up: no configuration, so no mode
    MainForm& m = h.Main();
    // The mode under test is entered from a state it has to undo. Later checks expect the replay
    // button and the hardware tab hidden again, and PStore shown, whatever the mode.
    if (row.item) {
      // An advanced user first, with a PC Logger port open and the replay shown.
      m.MenuAdvanced.UserClick();
      PcLoggerTab& pc = h.PcLogger().tab;
      // Slot 2 is a meter input on COM 5. The ASSERT stops the row if the port did not open, since
      // the closesPcPorts check would then prove nothing.
      pc.PortTypeCB[2].UserSelect(kPortKindMeterInput);
      pc.DeckPortCB[2].UserSelect(5);
      pc.BTLoadDeck.UserClick();
      ASSERT_TRUE(fresh.backend.IsOpen(5));
      h.Stream().recordTab.ReplayArchiveBT.SetVisible(true);
      m.TSHardware.SetVisible(true);
      h.Setup().SetSetupCurrent(true);
      row.item(m)->UserClick();
      EXPECT_TRUE(m.PStore.Visible()) << "every mode marks the setup not current";
      // Only Real Time Output and Advanced User keep the PC-Logger port open; every other mode
      // closes it.
      EXPECT_EQ(fresh.backend.IsOpen(5), !row.closesPcPorts);
    }
    EXPECT_EQ(h.Modes().DisplayMode, row.displayMode);
    // After any mode click, and with no mode at all, nothing is left requested.
    EXPECT_EQ(h.Modes().RequestedDisplayMode, 0);

    EXPECT_EQ(VisibleTabs(h), row.tabs);
    EXPECT_EQ(VisibleItems(h), row.visible);
    EXPECT_EQ(CheckedItems(h), row.checked);

    LoggerControlTab& lc = h.Setup().loggerControl;
    // Moored Logging is the only row with ModeCB at item 1, and so the only row in which the
    // sample interval is expected to show.
    EXPECT_EQ(lc.ModeCB.ItemIndex(), row.mode);
    EXPECT_EQ(lc.FileCB.ItemIndex(), row.file);
    EXPECT_EQ(lc.OutputCB.ItemIndex(), row.output);
    // The six list controls are shown together or hidden together, and only Advanced User shows
    // them.
    for (const forms::Control* c : std::initializer_list<const forms::Control*>{
             &lc.ModeCB, &lc.ModeLB, &lc.FileCB, &lc.FileLB, &lc.OutputCB, &lc.OutputLB})
      EXPECT_EQ(c->Visible(), row.listsShown) << c->Name();
    EXPECT_FALSE(lc.TimeSourceCB.Visible());
    EXPECT_EQ(lc.TimeSourceCB.ItemIndex(), 0);
    EXPECT_TRUE(lc.CBAutoStart.Visible());
    EXPECT_EQ(lc.CBAutoStart.Checked(), row.autoStart);
    EXPECT_EQ(lc.IntervalUD.Visible(), row.mode == 1) << "the sample interval is moored only";
    EXPECT_EQ(h.Setup().portSetup.AOPHLB1.Visible(), row.oncePerHour);
    EXPECT_EQ(m.HostMode.Caption(), row.hostMode);
    EXPECT_FALSE(h.Stream().recordTab.ReplayArchiveBT.Visible());
    EXPECT_FALSE(m.TSHardware.Visible());
    EXPECT_FALSE(m.TSAnalog.Visible());
    // PStore is expected visible in the "no mode" row too, where no mode was clicked.
    EXPECT_TRUE(m.PStore.Visible());
  }
}

// NSQ (6) and pass-through (7) change only DisplayMode: the tabs, the menu items and ModeCB stay
// as Advanced User set them.
TEST_F(DisplayModesTest, NsqAndPassThruOnlyRecordTheirNumber) {
  StartOnCom1();  // "Advanced User"
  const Names tabs = VisibleTabs(host);
  const Names visible = VisibleItems(host);
  const int mode = LC().ModeCB.ItemIndex();
  // The pass-through item is hidden after start-up, so the test shows it to make it clickable, and
  // erases it again before comparing the menu.
  host.Modes().Layout().Menupx5PassThru.SetVisible(true);
  M().Menupx5PassThru.UserClick();
  EXPECT_EQ(host.Modes().DisplayMode, 7);
  // NSQ is reached through its handler directly; no menu item is clicked.
  host.Modes().MenuNSQ3Click();
  EXPECT_EQ(host.Modes().DisplayMode, 6);
  EXPECT_EQ(VisibleTabs(host), tabs);
  Names nowVisible = VisibleItems(host);
  nowVisible.erase("Menupx5PassThru");
  EXPECT_EQ(nowVisible, visible);
  EXPECT_EQ(LC().ModeCB.ItemIndex(), mode);
}

// After Moored is entered, only the first silent timeout raises the notice, and clicking Moored
// again re-arms it. Profile raises the notice at every timeout.
TEST_F(DisplayModesTest, MooredModeBringsTheNoDataNoticeBackOnce) {
  StartOnCom1();
  M().MenuMoored.UserClick();
  auto notices = [&] { return prompter.Notices().size(); };
  // Advances the ticks with no data arriving, then fires the real-time timeout.
  auto silentCheck = [&](int ticks) {
    Tick(ticks);
    M().RTTimeout.Fire();
  };
  silentCheck(310);
  ASSERT_EQ(notices(), 1u);
  EXPECT_EQ(prompter.Notices()[0].caption, "No Data Has Been Detected");
  silentCheck(910);
  EXPECT_EQ(notices(), 1u);  // moored: only the first one
  // Clicking Moored again, although it is already the mode, re-arms the single notice: the count
  // goes from 1 to 2.
  M().MenuMoored.UserClick();
  silentCheck(910);
  EXPECT_EQ(notices(), 2u);
  M().MenuProfile.UserClick();  // any other mode tells at every expiry
  silentCheck(910);
  silentCheck(910);
  // Two timeouts under Profile add two notices, so the count goes from 2 to 4.
  EXPECT_EQ(notices(), 4u);
}

TEST_F(DisplayModesTest, TabCommandsFollowTheirCheckMarksAndARecordingKeepsItsTab) {
  StartOnCom1();
  M().MenuRealTimeOutput.UserClick();
  M().MenuPlotSetup.SetVisible(true);
  // Hiding all the real-time tabs and then showing all the host tabs brings back Real Time, Record
  // and Aux In. Plot Setup stays hidden even though its menu item was made visible first.
  M().HideAllRealTimeTabs.UserClick();
  M().DisplayAllHostTabs1.UserClick();
  EXPECT_TRUE(M().TSRealTime.Visible() && M().TSRecord.Visible() && M().TSAuxIn.Visible());
  EXPECT_FALSE(M().TSPlotSetup.Visible()) << "Plot Setup has its own command";
  // Hiding the Upload item keeps "display logger tabs" from checking it, so its tab stays hidden
  // while the other logger tabs show.
  M().MenuUpload.SetVisible(false);
  M().MenuDisplaylLoggerTabs.UserClick();
  EXPECT_FALSE(M().TSUpload.Visible()) << "only the items shown are checked";
  // Each click on a tab's item flips its check mark and the tab together.
  M().MenuDataStatus.UserClick();
  EXPECT_FALSE(M().TSDataStatus.Visible());
  EXPECT_FALSE(M().MenuDataStatus.Checked());
  M().MenuDataStatus.UserClick();
  EXPECT_TRUE(M().TSDataStatus.Visible());

  // Starts an archive recording to a scratch file the prompter hands over as the chosen name.
  testing::ScratchDir dir;
  prompter.files.push_back(dir / "cruise.arc");
  host.Stream().recordTab.BTRecordArchive.UserClick();
  ASSERT_NE(host.Stream().RecordingMode(), RecordingMode::Off);
  // While recording, neither hide command hides the Record tab. One of them also puts the Surface
  // Ports caption back to "Configure Surface Ports".
  M().MenuHideLoggerTabs.UserClick();
  M().ConfigureSurfacePorts.SetCaption("Hide Surface Ports Tab");
  M().HideAllRealTimeTabs.UserClick();
  EXPECT_EQ(VisibleTabs(host), Names{"TSRecord"});
  EXPECT_TRUE(M().MenuRecord.Checked());
  EXPECT_EQ(M().ConfigureSurfacePorts.Caption(), "Configure Surface Ports");
  M().MenuRecord.UserClick();  // unchecked, and checked again at once
  EXPECT_TRUE(M().TSRecord.Visible());
  // Once the recording has stopped, unchecking Record hides its tab.
  host.Stream().recordTab.BTStopRecord.UserClick();
  M().MenuRecord.UserClick();
  EXPECT_FALSE(M().TSRecord.Visible());
}

// "Replay Controls" shows and hides the Record tab's six replay controls, its
// check mark following them; any mode hides them again.
TEST_F(DisplayModesTest, ReplayControlsShowAndHideTheReplayButtons) {
  StartOnCom1();
  RecordTab& rec = host.Stream().recordTab;
  const std::vector<forms::Control*> replay{&rec.ReplayArchiveBT, &rec.ReplayContinuousBT,
                                            &rec.ReplaySpeedLB1,  &rec.ReplaySpeedLB2,
                                            &rec.ReplaySpeedUD,   &rec.ReplaySpeedEdit};
  auto shown = [&](bool expected) {
    for (forms::Control* c : replay) EXPECT_EQ(c->Visible(), expected) << c->Name();
    EXPECT_EQ(M().MenuReplayControls.Checked(), expected);
  };
  ASSERT_TRUE(M().MenuReplayControls.Visible());
  shown(false);
  // Another page is made active, so the test can see that the command switches to the Record tab.
  M().PageControl1.SetActivePage(&M().TSPortSetup);
  M().MenuRecord.UserClick();  // the Record tab hidden: the command brings it back
  ASSERT_FALSE(M().TSRecord.Visible());
  M().MenuReplayControls.UserClick();
  shown(true);
  EXPECT_TRUE(M().TSRecord.Visible());
  EXPECT_TRUE(M().MenuRecord.Checked());
  EXPECT_EQ(M().PageControl1.ActivePage(), &M().TSRecord);
  M().MenuReplayControls.UserClick();
  shown(false);
  EXPECT_TRUE(M().TSRecord.Visible());

  // The controls are shown again before the mode change, so the test sees that entering Real Time
  // Output hides them while keeping the command. Moored hides the command itself.
  M().MenuReplayControls.UserClick();
  M().MenuRealTimeOutput.UserClick();
  shown(false);
  EXPECT_TRUE(M().MenuReplayControls.Visible());
  M().MenuMoored.UserClick();
  EXPECT_FALSE(M().MenuReplayControls.Visible());
}

// The moored time-update item is hidden after the mode click and is shown by the test. Checking it
// shows the time source list with its label and switches to Logger Control; unchecking it hides
// both.
TEST_F(DisplayModesTest, MooredTimeSourceShowsTheTimeSourceOnTheLoggerControlTab) {
  StartOnCom1();
  M().MenuMoored.UserClick();
  M().MenuMooredTimeUpdate.SetVisible(true);
  M().MenuMooredTimeUpdate.UserClick();
  EXPECT_TRUE(M().MenuMooredTimeUpdate.Checked());
  EXPECT_TRUE(LC().TimeSourceCB.Visible() && LC().TimeSourceLB.Visible());
  EXPECT_EQ(M().PageControl1.ActivePage(), &M().TSLoggerControl);
  M().MenuMooredTimeUpdate.UserClick();
  EXPECT_FALSE(LC().TimeSourceCB.Visible() || LC().TimeSourceLB.Visible());
}

// At the design size the page control keeps a left margin of 168, a top margin of 8, a right
// margin of 12 and a bottom margin of 70, which gives 860 × 622 in a 1040 × 700 window. At 900 ×
// 700 the width becomes 900 − 168 − 12 = 720, and the height stays 622.
TEST_F(DisplayModesTest, ThePageControlFillsTheWindowButItsMargins) {
  const forms::Bounds design = M().PageControl1.GetBounds();
  EXPECT_EQ(design, (forms::Bounds{168, 8, 1040 - 168 - 12, 700 - 8 - 70}));
  M().window.SetSize(900, 700);
  EXPECT_EQ(M().PageControl1.GetBounds(), (forms::Bounds{168, 8, 720, 622}));
}

}  // namespace
}  // namespace qv
