// The host configuration file: what it restores, line by line; the box each
// kind of bad line gives, with nothing applied; start-up and Exit with it;
// the menu's Open and Save.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "tests/app/ModeLayoutItems.h"
#include "tests/support/HostFixture.h"
#include "tests/support/HostileConfig.h"
#include "tests/support/ScratchDir.h"

namespace qv {
namespace {

// A program of its own, started with the configuration file at `path`.
struct ConfiguredHost {
  // The path is set and prepare runs before the first Timer55ms fire, because that start-up tick
  // is what reads the file. Prepare lets a case script the prompter, or hook into the box, before
  // that happens.
  explicit ConfiguredHost(const std::string& path,
                          const std::function<void(ConfiguredHost&)>& prepare = {}) {
    host.SetHostConfigPath(path);
    if (prepare) prepare(*this);
    host.Main().Timer55ms.Fire();
  }
  testing::DaylightSavingZone zone;
  testing::FakeSerialBackend backend;
  FakeClock clock{testing::HostFixture::kWinterNoon};
  ScriptedPrompter prompter;
  // The host comes last, so everything it is built from already exists.
  HostProgram host{clock, prompter, backend};
};

// Reads the whole file into one string; if the file cannot be opened, the string is empty.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
// Splits on '\n' only, so a '\r' before it stays at the end of the line. A final newline adds no
// empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// One value the file carries, read from the program.
struct Restored {
  // The line of the file that carries the value; it is used only in the trace message.
  int line;
  const char* what;
  std::function<int(HostProgram&)> get;
};

// Visibility and check marks become 0 or 1, so every row compares as an int.
int Shown(const forms::Control& c) { return c.Visible() ? 1 : 0; }
int Checked(const forms::MenuItem& m) { return m.Checked() ? 1 : 0; }

// Builds the table of every value the file restores. Each row pairs the file line that carries the
// value with a getter. The fixed rows come first, then the tab, menu item, per-slot,
// replay-control and logger-list rows are added in loops.
std::vector<Restored> EveryRestoredValue() {
  using H = HostProgram;
  std::vector<Restored> rows = {
      {1, "HostPortCB", [](H& h) { return h.Link().hostPortForm.HostPortCB.ItemIndex(); }},
      {1, "HostSetupCB", [](H& h) { return h.Link().hostPortForm.HostSetupCB.ItemIndex(); }},
      {2, "DisplayMode", [](H& h) { return int{h.Modes().DisplayMode}; }},
      {3, "window state", [](H& h) { return static_cast<int>(h.Main().window.State()); }},
      {3, "window height", [](H& h) { return h.Main().window.Height(); }},
      {3, "window width", [](H& h) { return h.Main().window.Width(); }},
      {6, "MenuAutoTimeUpdate checked", [](H& h) { return Checked(h.Main().MenuAutoTimeUpdate); }},
      {8, "MenuMooredTimeUpdate shown", [](H& h) { return Shown(h.Main().MenuMooredTimeUpdate); }},
      {8, "MenuMooredTimeUpdate checked", [](H& h) { return Checked(h.Main().MenuMooredTimeUpdate); }},
      {8, "TimeSourceCB shown", [](H& h) { return Shown(h.Setup().loggerControl.TimeSourceCB); }},
      {8, "TimeSourceLB shown", [](H& h) { return Shown(h.Setup().loggerControl.TimeSourceLB); }},
      {8, "TimeSourceCB", [](H& h) { return h.Setup().loggerControl.TimeSourceCB.ItemIndex(); }},
      {9, "CBAutoStart", [](H& h) { return h.Setup().loggerControl.CBAutoStart.Checked() ? 1 : 0; }},
      {13, "ExtractFilesRG", [](H& h) { return h.Upload().ExtractFilesRG.ItemIndex(); }},
      {13, "RawSourceCB", [](H& h) { return h.Stream().realTimeTab.RawSourceCB.ItemIndex(); }},
      {13, "RawMuxIDUD", [](H& h) { return h.Stream().realTimeTab.RawMuxIDUD.Position(); }},
      {13, "RawPortCB", [](H& h) { return h.Stream().realTimeTab.RawPortCB.ItemIndex(); }},
      {13, "the raw display took the lists over",
       [](H& h) { return h.Stream().DisplayState().rawDisplaySource; }},
      {14, "UDDeckRate", [](H& h) { return h.PcLogger().tab.UDDeckRate.Position(); }},
      {14, "the rate's interval", [](H& h) { return h.PcLogger().PcLoggerIntervalMs(); }},
      {14, "CBRecordPCTime", [](H& h) { return h.PcLogger().tab.CBRecordPCTime.Checked() ? 1 : 0; }},
      {20, "CBRecordLogger", [](H& h) { return h.Stream().recordTab.CBRecordLogger.Checked() ? 1 : 0; }},
      {20, "CBRecordAuxIn", [](H& h) { return h.Stream().recordTab.CBRecordAuxIn.Checked() ? 1 : 0; }},
      {20, "ReplaySpeedUD", [](H& h) { return h.Stream().recordTab.ReplaySpeedUD.Position(); }},
      {21, "ModeCB", [](H& h) { return h.Setup().loggerControl.ModeCB.ItemIndex(); }},
      {21, "FileCB", [](H& h) { return h.Setup().loggerControl.FileCB.ItemIndex(); }},
      {21, "OutputCB", [](H& h) { return h.Setup().loggerControl.OutputCB.ItemIndex(); }},
      {21, "HostMode follows ModeCB", [](H& h) { return h.Main().HostMode.Caption() == "Analog Output"; }},
  };
  // The lambdas passed in capture nothing, so they convert to the plain function pointer this
  // helper takes.
  auto tab = [&](int line, forms::TabSheet& (*of)(H&)) {
    rows.push_back({line, "tab", [of](H& h) { return Shown(of(h)); }});
  };
  tab(5, [](H& h) -> forms::TabSheet& { return h.Main().TSPortSetup; });
  tab(5, [](H& h) -> forms::TabSheet& { return h.Main().TSLoggerControl; });
  tab(5, [](H& h) -> forms::TabSheet& { return h.Main().TSDataStatus; });
  tab(5, [](H& h) -> forms::TabSheet& { return h.Main().TSUpload; });
  tab(5, [](H& h) -> forms::TabSheet& { return h.Main().TSRealTime; });
  tab(5, [](H& h) -> forms::TabSheet& { return h.Main().TSRecord; });
  tab(5, [](H& h) -> forms::TabSheet& { return h.Main().TSAuxIn; });
  tab(5, [](H& h) -> forms::TabSheet& { return h.Main().TSHardware; });
  tab(5, [](H& h) -> forms::TabSheet& { return h.Main().TSAnalog; });
  // Shown flags of menu items, and check marks where the line has them.
  struct Item {
    int line;
    forms::MenuItem& (*of)(H&);
    bool checkMark;
  };
  // Only the items with checkMark set get a second row for their check mark; the others are
  // compared on visibility alone.
  const Item items[] = {
      {6, [](H& h) -> forms::MenuItem& { return h.Main().Menupx5PassThru; }, false},
      {6, [](H& h) -> forms::MenuItem& { return h.Main().MenuAnnotateFile; }, false},
      {6, [](H& h) -> forms::MenuItem& { return h.Main().MenuLoggerTimeUpdate; }, false},
      {6, [](H& h) -> forms::MenuItem& { return h.Main().MenuAutoTimeUpdate; }, false},
      {6, [](H& h) -> forms::MenuItem& { return h.Main().MenuUpdateTimeNow; }, false},
      {6, [](H& h) -> forms::MenuItem& { return h.Main().MenuChangeLoggerID; }, false},
      {10, [](H& h) -> forms::MenuItem& { return h.Main().MenuAuxInSetup; }, false},
      {10, [](H& h) -> forms::MenuItem& { return h.Main().MenuLoggerPortSetup; }, false},
      {11, [](H& h) -> forms::MenuItem& { return h.Main().MenuLoggerTabs; }, false},
      {11, [](H& h) -> forms::MenuItem& { return h.Main().MenuPortSetup; }, true},
      {11, [](H& h) -> forms::MenuItem& { return h.Main().MenuLoggerControl; }, true},
      {11, [](H& h) -> forms::MenuItem& { return h.Main().MenuDataStatus; }, true},
      {11, [](H& h) -> forms::MenuItem& { return h.Main().MenuUpload; }, true},
      {12, [](H& h) -> forms::MenuItem& { return h.Main().MenuRealTimeTabs; }, false},
      {12, [](H& h) -> forms::MenuItem& { return h.Main().MenuAuxIn; }, true},
      {12, [](H& h) -> forms::MenuItem& { return h.Main().MenuRecord; }, true},
      {12, [](H& h) -> forms::MenuItem& { return h.Main().MenuRealTime; }, true},
  };
  for (const Item& i : items) {
    // The function pointer is copied into the getter, so the getter does not depend on the loop
    // variable i.
    rows.push_back({i.line, "menu item shown", [of = i.of](H& h) { return Shown(of(h)); }});
    if (i.checkMark)
      rows.push_back({i.line, "menu item checked", [of = i.of](H& h) { return Checked(of(h)); }});
  }
  for (int n = 1; n <= 6; ++n) {
    rows.push_back({15, "DeckPortCB", [n](H& h) { return h.PcLogger().tab.DeckPortCB[n].ItemIndex(); }});
    rows.push_back({16, "DeckSetupCB", [n](H& h) { return h.PcLogger().tab.DeckSetupCB[n].ItemIndex(); }});
    rows.push_back({17, "PortTypeCB", [n](H& h) { return h.PcLogger().tab.PortTypeCB[n].ItemIndex(); }});
    rows.push_back({18, "UDDeckType", [n](H& h) { return h.PcLogger().tab.UDDeckType[n].Position(); }});
    rows.push_back({19, "UDOutPort", [n](H& h) { return h.PcLogger().tab.UDOutPort[n].Position(); }});
    rows.push_back({22, "slot loaded", [n](H& h) { return h.Ports().OpenComNumber(n); }});
  }
  // These rows read each replay control's visibility by finding the control by name on the Record
  // tab.
  const char* replay[] = {"ReplayArchiveBT", "ReplayContinuousBT", "ReplaySpeedLB1",
                          "ReplaySpeedLB2",  "ReplaySpeedUD",      "ReplaySpeedEdit"};
  for (const char* name : replay)
    rows.push_back({20, name, [name](H& h) { return Shown(*h.Stream().recordTab.Find(name)); }});
  const char* lists[] = {"ModeCB", "ModeLB", "FileCB", "FileLB", "OutputCB", "OutputLB"};
  for (const char* name : lists)
    rows.push_back({21, name, [name](H& h) { return Shown(*h.Setup().loggerControl.Find(name)); }});
  return rows;
}

class HostConfigTest : public testing::HostFixture {
 public:
  // Everything the file names set apart from a first start's values.
  void SetEverything() {
    MainForm& m = host.Main();
    // COM 3 and setting index 8; the restored program later has to open COM 3 at 19200 baud.
    host.Link().hostPortForm.HostPortCB.UserSelect(3);
    host.Link().hostPortForm.HostSetupCB.UserSelect(8);
    // Analog Output is chosen because the last fixed row of the table checks that its caption
    // comes back.
    m.MenuAnalog.UserClick();
    m.window.SetSize(900, 650);
    m.window.SetState(forms::WindowState::Maximised);
    // A first start hides every tab and menu item a mode sets and checks none.
    for (forms::TabSheet* tab : m.PageControl1.Pages()) tab->SetVisible(true);
    // Every layout item is shown and checked, including items no mode checks, so each one differs
    // from a first start.
    for (forms::MenuItem* item : LayoutItems(host.Modes().Layout())) {
      item->SetVisible(true);
      item->SetChecked(true);
    }
    LoggerControlTab& lc = host.Setup().loggerControl;
    lc.TimeSourceCB.SetVisible(true);
    lc.TimeSourceLB.SetVisible(true);
    lc.TimeSourceCB.SetItemIndex(2);
    lc.CBAutoStart.SetChecked(true);
    lc.ModeCB.SetVisible(true);
    lc.ModeLB.SetVisible(true);
    lc.FileCB.SetVisible(true);
    lc.FileLB.SetVisible(true);
    lc.FileCB.SetItemIndex(1);
    lc.OutputCB.SetVisible(true);
    lc.OutputLB.SetVisible(true);
    lc.OutputCB.SetItemIndex(2);
    // RestoreItemIndex is used rather than UserSelect, because an operator's select opens the
    // run-file dialog.
    host.Upload().ExtractFilesRG.RestoreItemIndex(1);
    RealTimeTab& rt = host.Stream().realTimeTab;
    rt.RawSourceCB.UserSelect(1);
    rt.RawMuxIDUD.UserClick(true);
    rt.RawPortCB.UserSelect(5);
    PcLoggerTab& pc = host.PcLogger().tab;
    pc.UDDeckRate.UserClick(true);
    pc.UDDeckRate.UserClick(true);  // 3 Hz
    pc.CBRecordPCTime.UserClick();
    // Each slot gets values that differ from the other slots and from a first start. The types
    // alternate 2, 1, 2 and so on (1 + n % 2), the ports are COM 5 to 10, the setups are 5, 7, 8,
    // 9, 10 and 11, the deck type is stepped twice for odd n and once for even n, and the out port
    // is stepped n times.
    for (int n = 1; n <= 6; ++n) {
      pc.PortTypeCB[n].UserSelect(1 + n % 2);
      pc.DeckPortCB[n].UserSelect(n + 4);
      pc.DeckSetupCB[n].UserSelect(n == 1 ? 5 : n + 5);
      for (int i = 0; i <= n % 2; ++i) pc.UDDeckType[n].UserClick(true);
      for (int i = 0; i < n; ++i) pc.UDOutPort[n].UserClick(true);
    }
    pc.BTLoadDeck.UserClick();
    RecordTab& rec = host.Stream().recordTab;
    rec.CBRecordAuxIn.UserClick();  // "Yes" to turning the PC-Logger recording off
    rec.CBRecordLogger.UserClick();
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &rec.ReplayArchiveBT, &rec.ReplayContinuousBT, &rec.ReplaySpeedLB1,
             &rec.ReplaySpeedLB2, &rec.ReplaySpeedUD, &rec.ReplaySpeedEdit})
      c->SetVisible(true);
    rec.ReplaySpeedUD.UserClick(true);
    // Clears the prompter, so the test sees only what comes after the setup.
    prompter.Clear();
  }

  testing::ScratchDir dir;
  std::string path = dir / "last.qvh";
};

TEST_F(HostConfigTest, WhatIsWrittenIsRestoredAtTheNextStart) {
  StartOnCom1();
  SetEverything();
  ASSERT_TRUE(host.Config().WriteHostConfig(path));
  ASSERT_TRUE(prompter.Notices().empty());

  // With no file at that path this program keeps first-start values, which every row must differ
  // from.
  ConfiguredHost fresh(dir / "none.qvh");
  // A question would be answered No, which would undo what it asked about.
  auto answerNo = [](ConfiguredHost& h) { h.prompter.answers.assign(8, Answer::No); };
  ConfiguredHost restored(path, answerNo);
  // A restore raises no box of any kind, not even a beep.
  EXPECT_TRUE(restored.prompter.boxes.empty());
  EXPECT_TRUE(restored.prompter.beeps.empty());
  EXPECT_FALSE(restored.host.Link().hostPortForm.window.Shown()) << "a port is chosen";
  // Each value has to match the writer and also differ from the fresh program, so a value that
  // merely equals its default cannot pass without being restored.
  for (const Restored& r : EveryRestoredValue()) {
    SCOPED_TRACE(std::to_string(r.line) + " " + r.what);
    EXPECT_EQ(r.get(restored.host), r.get(host));
    EXPECT_NE(r.get(fresh.host), r.get(host)) << "the case must set it apart";
  }
  // Opened by hand over a running program that shows the opposite, the same.
  fresh.prompter.Clear();
  // The same No answers apply, now for the restore started from the Open dialog.
  answerNo(fresh);
  fresh.prompter.files = {path};
  fresh.host.Main().LoadHostSetupFile.UserClick();
  ASSERT_EQ(fresh.prompter.boxes.size(), 1u);
  EXPECT_EQ(fresh.prompter.boxes[0].kind, ScriptedPrompter::BoxKind::OpenFile);
  EXPECT_TRUE(fresh.prompter.beeps.empty());
  for (const Restored& r : EveryRestoredValue()) {
    SCOPED_TRACE(std::to_string(r.line) + " " + r.what + ", opened by hand");
    EXPECT_EQ(r.get(fresh.host), r.get(host));
  }
  // The logger port and the PC Logger's ports are open as they were.
  EXPECT_EQ(restored.backend.lastSetting[3].baud, 19200);
  // Slots 1 to 6 were loaded on COM 5 to 10 by SetEverything.
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(restored.host.Ports().OpenComNumber(n), n + 4) << n;
  EXPECT_EQ(restored.host.PcLogger().tab.PCLoggerPanel.Visible(), false);
  // The plot setup's tab and check mark are written but not restored.
  ASSERT_TRUE(host.Main().TSPlotSetup.Visible() && host.Main().MenuPlotSetup.Checked());
  const std::vector<std::string> lines = Lines(ReadText(path));
  EXPECT_EQ(lines[5], "5 12 1 1 1 1 1 1 1 0 0 1 1 1");
  EXPECT_EQ(lines[12], "12 15 1 1 1 0 0 0 0 0 1 1 1 1 1 0 0");
  EXPECT_FALSE(restored.host.Main().TSPlotSetup.Visible());
  EXPECT_FALSE(restored.host.Main().MenuPlotSetup.Checked());
}

// A file as a working program writes it: COM 3, Real Time Output, a PC
// Logger port on COM 5.
class BadLinesTest : public HostConfigTest {
 public:
  // A working file: COM 3, Real Time Output (display mode 4), and slot 1 as a meter input on COM
  // 5.
  std::vector<std::string> GoodLines() {
    StartOnCom1();
    host.Link().hostPortForm.HostPortCB.UserSelect(3);
    host.Main().MenuRealTimeOutput.UserClick();
    PcLoggerTab& pc = host.PcLogger().tab;
    pc.PortTypeCB[1].UserSelect(kPortKindMeterInput);
    pc.DeckPortCB[1].UserSelect(5);
    pc.BTLoadDeck.UserClick();
    EXPECT_TRUE(host.Config().WriteHostConfig(path));
    return Lines(ReadText(path));
  }
  // Every line ends in '\n', including the last, as the writer's own file does.
  static std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  }
};

TEST_F(BadLinesTest, EachBadLineGivesItsBoxAndNothingIsApplied) {
  const std::vector<std::string> good = GoodLines();
  ASSERT_EQ(good.size(), 23u);
  {
    WriteText(path, Join(good));
    ConfiguredHost check(path);
    ASSERT_TRUE(check.prompter.Notices().empty());
    ASSERT_EQ(check.host.Ports().OpenComNumber(0), 3);
  }
  struct Case {
    const char* name;
    std::function<void(std::vector<std::string>&)> spoil;
    std::string caption;
    std::string text;  // "=" the spoilt line itself
  };
  const std::string e1 = "Invalid Record in *.QVH File - The QVH File was NOT Loaded E1";
  const std::string e2 = "Bad Line Number in *.QVH File - The QVH File was Not Loaded E2";
  const std::string e4 = "Invalid Record in *.QVH File - The QVH File was NOT Loaded E4";
  const Case cases[] = {
      {"line 5 announces one value short",
       [](auto& l) { l[5] = "5 11 1 1 1 0 1 1 1 0 0 0 0"; },
       "Invalid Record in *.QVH, j 1 count 12 lcount 11", "="},
      {"line 3 announces more than 20 values, all there",
       [](auto& l) { l[3] = "3 25" + std::string(25 * 2, ' ').replace(1, 1, "0"); },
       "Invalid Record in *.QVH, j 1 count 3 lcount 25", "="},
      {"a count that is no number", [](auto& l) { l[7] = "7 x 0 0"; },
       "Invalid Record in *.QVH, j 0 count 13 lcount 0", "="},
      {"no count at all", [](auto& l) { l[14] = "14"; },
       "Invalid Record in *.QVH, j -1 count 2 lcount 0", "="},
      {"a line number that is no number", [](auto& l) { l[9] = "nine 4 0 0 1 1"; }, e1, "="},
      {"an empty line", [](auto& l) { l[1] = ""; }, e1, ""},
      {"a line left out", [](auto& l) { l.erase(l.begin() + 8); }, e2,
       "Looking for Line 8, Found Line 9"},
      {"a value missing", [](auto& l) { l[16] = "16 8 6 6 6 6 6 6 0"; }, e4, "="},
      {"a value that is no number", [](auto& l) { l[16] = "16 8 6 6 6 6 6 6x 0 0"; }, e4, "="},
      {"a value beyond 16 bits", [](auto& l) { l[19] = "19 8 1 1 1 1 1 70000 0 0"; }, e4, "="},
      {"the file ends before line 22", [](auto& l) { l.pop_back(); }, e1,
       "End of File before Line 22"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = good;
    c.spoil(lines);
    WriteText(path, Join(lines));
    std::string spoilt;
    // Finds the first line that differs from the good file, for the cases whose expected text is
    // "=". When a line was removed, the shifted line is found instead, but those cases give their
    // text explicitly.
    for (std::size_t i = 0; i < lines.size() && i < good.size(); ++i)
      if (lines[i] != good[i]) {
        spoilt = lines[i];
        break;
      }
    // The box comes once the start-up tick is over, and ticks go on while it is open.
    ConfiguredHost h(path, [](ConfiguredHost& starting) {
      // Runs while the box is open: the host-port dialog must already be up, and three more ticks
      // must be accepted.
      starting.prompter.whileOpen = [&starting](const ScriptedPrompter::Box&) {
        EXPECT_TRUE(starting.host.Link().hostPortForm.window.Shown());
        for (int i = 0; i < 3; ++i) starting.host.Main().Timer55ms.Fire();
      };
    });
    // No tick was turned away while the box was open.
    EXPECT_EQ(h.host.SkippedTicks(), 0);
    ASSERT_EQ(h.prompter.Notices().size(), 1u);
    EXPECT_EQ(h.prompter.Notices()[0].caption, c.caption);
    EXPECT_EQ(h.prompter.Notices()[0].text, c.text == "=" ? spoilt : c.text);
    // Not even line 1: no port, so the host-port dialog; no mode, so no tab.
    EXPECT_EQ(h.host.Link().hostPortForm.HostPortCB.ItemIndex(), 0);
    EXPECT_TRUE(h.host.Link().hostPortForm.window.Shown());
    EXPECT_FALSE(h.backend.IsOpen(3) || h.backend.IsOpen(5));
    EXPECT_EQ(h.host.Modes().DisplayMode, -1);
    EXPECT_FALSE(h.host.Main().TSPortSetup.Visible());
  }
}

TEST_F(BadLinesTest, LineEndsOfEitherKindAndTokensBeyondTheCountAreRead) {
  std::vector<std::string> lines = GoodLines();
  lines[2] += " 99 trailing words";
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  WriteText(path, text);
  ConfiguredHost h(path);
  EXPECT_TRUE(h.prompter.Notices().empty());
  EXPECT_EQ(h.host.Modes().DisplayMode, 4);
  EXPECT_EQ(h.host.Ports().OpenComNumber(0), 3);
}

TEST_F(HostConfigTest, StartingWithoutAUsableFileOrModeOrPort) {
  struct Case {
    const char* name;
    std::function<std::string()> file;  // the path the program is given
    const char* notice;
  } cases[] = {
      {"no file at all", [&] { return dir / "missing.qvh"; }, nullptr},
      {"a file that cannot be read", [&] { return dir.Path().string(); }, "Unable to Read "},
      {"display mode 9 and no port", [&] {
         StartOnCom1();
         host.Link().hostPortForm.HostPortCB.UserSelect(0);
         EXPECT_TRUE(host.Config().WriteHostConfig(path));
         std::string text = ReadText(path);
         text.replace(text.find("\n2 1 5\n"), 7, "\n2 1 9\n");
         WriteText(path, text);
         return path;
       }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = c.file();
    ConfiguredHost h(file);
    if (c.notice) {
      ASSERT_EQ(h.prompter.Notices().size(), 1u);
      EXPECT_EQ(h.prompter.Notices()[0].caption, "File Error");
      EXPECT_EQ(h.prompter.Notices()[0].text, c.notice + file);
    } else {
      EXPECT_TRUE(h.prompter.Notices().empty());
    }
    // The first start's layout follows: no mode, no tab; no port, the dialog.
    EXPECT_EQ(h.host.Modes().DisplayMode, -1);
    EXPECT_FALSE(h.host.Main().MenuLoggerTabs.Visible());
    EXPECT_FALSE(h.host.Main().TSPortSetup.Visible());
    EXPECT_TRUE(h.host.Link().hostPortForm.window.Shown());
  }
}

// Values outside what the controls accept raise no box and leave the controls usable.
TEST_F(BadLinesTest, ValuesBeyondTheControlsLeaveThemUsable) {
  std::vector<std::string> lines = GoodLines();
  lines[1] = "1 2 20 40";       // no such port or line setting
  lines[3] = "3 3 7 0 -300";    // no such state, no size
  lines[13] = "13 4 5 9 99 -4 ";
  WriteText(path, Join(lines));
  ConfiguredHost h(path);
  EXPECT_TRUE(h.prompter.Notices().empty());
  // Port index 20 is no port, so no port is chosen and the host-port dialog opens. The setting
  // stays at 9600.
  EXPECT_TRUE(h.host.Link().hostPortForm.window.Shown()) << "no port chosen";
  EXPECT_EQ(h.host.Link().hostPortForm.HostSetupCB.Text(), "9600");
  EXPECT_EQ(h.host.Main().window.State(), forms::WindowState::Normal);
  EXPECT_EQ(h.host.Main().window.Width(), 1040);
  EXPECT_EQ(h.host.Main().window.Height(), 700);
  EXPECT_EQ(h.host.Stream().realTimeTab.RawMuxIDUD.Position(), 4);
  EXPECT_TRUE(h.prompter.fileDialogs.empty());
}

// In a child process held to `megabytes` more address space than it has:
// starts a program with the configuration at `path` and runs its timers for
// a minute. 0 when it started as a first start does (no mode, no port, the
// host-port dialog up, no box) and never turned a tick away.
int StartAndRunAMinute(const std::string& path, int megabytes) {
  // The first field of statm is the process size in pages. Multiplied by the page size it gives
  // the current address space, to which megabytes << 20 is added (384 becomes 402,653,184 bytes),
  // so a growth beyond that fails to allocate.
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  statm >> pages;
  const rlim_t room = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) +
                      (static_cast<rlim_t>(megabytes) << 20);
  const rlimit limit{room, room};
  // Return code 3 tells a failed setrlimit apart from 4, an unsound start.
  if (setrlimit(RLIMIT_AS, &limit) != 0) return 3;
  ConfiguredHost h(path);
  // 2400 ticks of 25 ms make 60 s. Every 40th tick, once a second, also fires the 475 ms and 1000
  // ms timers.
  for (int tick = 1; tick <= 2400; ++tick) {
    h.clock.AdvanceMs(25);
    h.host.Main().Timer55ms.Fire();
    if (tick % 40 == 0) {
      h.host.Main().Timer475ms.Fire();
      h.host.Main().Timer1000ms.Fire();
    }
  }
  const bool sound = h.prompter.boxes.empty() && h.host.SkippedTicks() == 0 &&
                     h.host.Link().hostPortForm.window.Shown() &&
                     h.host.Modes().DisplayMode == kDisplayModeNone;
  return sound ? 0 : 4;
}

// Every value of every line at an extreme, and a plot setup the same: the
// program starts as on a first start and runs on, within 384 MB more than it
// had (a size a value could blow up would not fit; the window's own bound is
// the Qt test's).
TEST_F(HostConfigTest, ExtremeValuesInEveryLineStartWithBoundedMemory) {
  // Both ends of the 16-bit range are tried, each in every field of every line.
  for (const std::int16_t extreme : {std::int16_t{32767}, std::int16_t{-32768}}) {
    SCOPED_TRACE(extreme);
    WriteText(path, testing::HostileHostConfigText(extreme));
    // In the plot setup, the first four fields of each kPlotSetupFields group get a 1 and the
    // extreme. The others get a 0 and a run of 200 nines.
    std::string plot = "QV Plot Setup Version=1.00\n";
    for (int n = 1; n <= kPlotSetupLines; ++n)
      plot += std::to_string(n) + ((n - 1) % kPlotSetupFields < 4 ? " 1 " + std::to_string(extreme)
                                                                  : " 0 " + std::string(200, '9')) + "\n";
    WriteText(dir / "Last.plt", plot);
    // EXPECT_EXIT runs the start in a child process, so the address-space limit never binds the
    // test process. std::_Exit hands on the return value as the exit code without running
    // destructors.
    EXPECT_EXIT(std::_Exit(StartAndRunAMinute(path, 384)), ::testing::ExitedWithCode(0), "");
  }
}

// The menu comes back as each mode left it, also for items the file has no
// flag of (the plot setup command follows the mode).
TEST_F(HostConfigTest, EachModesMenuItemsComeBackAsTheyWere) {
  // Each mode is written and restored in turn. Analog Output comes again last, entered from
  // Advanced User rather than from start-up.
  StartOnCom1();
  MainForm& m = host.Main();
  for (forms::MenuItem* mode : {&m.MenuAnalog, &m.MenuMoored, &m.MenuProfile, &m.MenuRealTimeOutput,
                                &m.MenuAdvanced, &m.MenuAnalog}) {
    SCOPED_TRACE(mode->Caption());
    mode->UserClick();
    ASSERT_TRUE(host.Config().WriteHostConfig(path));
    ConfiguredHost restored(path);
    std::vector<forms::MenuItem*> was = LayoutItems(host.Modes().Layout());
    std::vector<forms::MenuItem*> now = LayoutItems(restored.host.Modes().Layout());
    // The items are paired by position, since LayoutItems lists both programs' items in the same
    // order.
    for (std::size_t i = 0; i < was.size(); ++i)
      EXPECT_EQ(now[i]->Visible(), was[i]->Visible()) << was[i]->Name();
  }
}

// Line 20 brings the replay controls back, and "Replay Controls" with them:
// shown as the mode shows it, checked as the controls are; no handler runs.
TEST_F(HostConfigTest, TheReplayControlsComeBackWithTheirCommandsCheckMark) {
  StartOnCom1();
  MainForm& m = host.Main();
  for (bool controls : {true, false}) {
    SCOPED_TRACE(controls);
    // Clicks only when the check mark differs, so each pass starts from the wanted state.
    if (m.MenuReplayControls.Checked() != controls) m.MenuReplayControls.UserClick();
    // The active page is set to Port Setup, so the test can see that the restore does not switch
    // pages the way clicking the command does.
    m.PageControl1.SetActivePage(&m.TSPortSetup);
    ASSERT_TRUE(host.Config().WriteHostConfig(path));
    ConfiguredHost restored(path);
    MainForm& r = restored.host.Main();
    EXPECT_TRUE(r.MenuReplayControls.Visible());
    EXPECT_EQ(r.MenuReplayControls.Checked(), controls);
    EXPECT_EQ(restored.host.Stream().recordTab.ReplayArchiveBT.Visible(), controls);
    EXPECT_EQ(r.PageControl1.ActivePage(), &r.TSPortSetup);  // restored, not clicked
  }
  // Moored hides the command, and the restore keeps it hidden.
  m.MenuMoored.UserClick();
  ASSERT_TRUE(host.Config().WriteHostConfig(path));
  ConfiguredHost moored(path);
  EXPECT_FALSE(moored.host.Main().MenuReplayControls.Visible());
}

TEST_F(HostConfigTest, RestoringTheExtractChoiceOpensNoDialog) {
  StartOnCom1();
  // The choice is set without the dialog an operator's click would open.
  host.Upload().ExtractFilesRG.RestoreItemIndex(1);
  ASSERT_TRUE(host.Config().WriteHostConfig(path));
  ConfiguredHost h(path);
  EXPECT_EQ(h.host.Upload().ExtractFilesRG.ItemIndex(), 1);
  EXPECT_TRUE(h.prompter.fileDialogs.empty());
  // The operator's own click still asks for a run file.
  h.host.Upload().ExtractFilesRG.UserSelect(0);
  ASSERT_EQ(h.prompter.fileDialogs.size(), 1u);
  EXPECT_EQ(h.prompter.fileDialogs[0].title, "Extract Run File");
}

TEST_F(HostConfigTest, ExitWritesTheFileAndTellsWhenItCannot) {
  bool quit = false;
  host.onQuit = [&] { quit = true; };
  host.SetHostConfigPath(path);
  StartOnCom1();
  // Cancel at the exit question keeps the program running and writes nothing.
  prompter.answers = {Answer::Cancel};
  host.Main().Exit1.UserClick();
  EXPECT_FALSE(quit);
  EXPECT_FALSE(std::filesystem::exists(path));

  // With no answer scripted, the second Exit goes ahead: it writes the file, quits and closes COM
  // 1.
  host.Main().Exit1.UserClick();
  EXPECT_TRUE(quit);
  EXPECT_TRUE(prompter.Notices().empty());
  const std::vector<std::string> lines = Lines(ReadText(path));
  ASSERT_EQ(lines.size(), 23u);
  EXPECT_EQ(lines[0], "QV Host Version=7.04");
  EXPECT_EQ(lines[1], "1 2 1 6");
  EXPECT_EQ(lines[2], "2 1 5");
  EXPECT_EQ(lines[3], "3 3 0 700 1040");
  EXPECT_EQ(lines[13], "13 4 0 0 2 0 ") << "line 13 ends in a blank";
  EXPECT_EQ(lines[22], "22 1 0 Last.plt");
  EXPECT_FALSE(backend.IsOpen(1));

  // The plot setup is kept beside the configuration and comes back with it.
  {
    // This program starts with no file, changes one plot unit and exits. Exiting writes Last.plt
    // into the same directory, and the next program started on that path reads the unit back.
    ConfiguredHost plotting(dir / "plots.qvh");
    plotting.host.Plots().setupTab.EDUnits[3].UserType("deg C");
    plotting.host.onQuit = [] {};
    plotting.host.Main().Exit1.UserClick();
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "Last.plt"));
  ConfiguredHost next(dir / "plots.qvh");
  EXPECT_EQ(next.host.Plots().setupTab.EDUnits[3].Text(), "deg C");

  // With a directory that does not exist, the write fails, but Exit still quits and tells which
  // path could not be written.
  quit = false;
  const std::string unwritable = dir / "gone/last.qvh";
  host.SetHostConfigPath(unwritable);
  host.Main().Exit1.UserClick();
  EXPECT_TRUE(quit) << "leaving goes on";
  ASSERT_EQ(prompter.Notices().size(), 1u);
  EXPECT_EQ(prompter.Notices()[0].caption, "File Error");
  EXPECT_EQ(prompter.Notices()[0].text, "Unable to Write to " + unwritable);
}

TEST_F(HostConfigTest, TheFilesMenuOpensAndSavesThroughItsDialogs) {
  StartOnCom1();
  host.Main().MenuMoored.UserClick();
  prompter.files.push_back(dir / "moored.qvh");
  // The Save dialog's chosen name, moored.qvh, is written with Moored as the mode.
  host.Main().StoreHostSetupFile.UserClick();
  ASSERT_EQ(prompter.fileDialogs.size(), 1u);
  EXPECT_EQ(prompter.fileDialogs[0].title, "Save QV Host Program Setup");
  EXPECT_EQ(prompter.fileDialogs[0].defaultExtension, "qvh");
  EXPECT_EQ(prompter.fileDialogs[0].filter, "QV Host Setup|*.qvh");
  ASSERT_TRUE(std::filesystem::exists(dir / "moored.qvh"));

  host.Main().MenuAdvanced.UserClick();
  prompter.files.push_back(dir / "moored.qvh");
  // Opening that file over Advanced User brings Moored back (display mode 2), with its Upload tab
  // shown and Real Time hidden.
  host.Main().LoadHostSetupFile.UserClick();
  EXPECT_EQ(prompter.fileDialogs[1].title, "Open QV Host Program Setup");
  EXPECT_EQ(prompter.fileDialogs[1].filter, "QV Host Setup|*.qvh");
  EXPECT_EQ(host.Modes().DisplayMode, 2);
  EXPECT_FALSE(host.Main().TSRealTime.Visible());
  EXPECT_TRUE(host.Main().TSUpload.Visible());
  // Each dialog offers the file of its last use; Cancel changes nothing.
  host.Main().StoreHostSetupFile.UserClick();
  EXPECT_EQ(prompter.fileDialogs[2].initialName, dir / "moored.qvh");
}

TEST_F(HostConfigTest, TheDemosConfigurationIsAnAdvancedUserOnCom1AtTheSimulatorsBaud) {
  StartOnCom1();  // COM 1 at 9600, qvsim's own baud, and "Advanced User"
  ASSERT_TRUE(host.Config().WriteHostConfig(path));
  // The written file has to equal scripts/demo.qvh byte for byte, so a change to the writer or to
  // StartOnCom1 shows up here.
  EXPECT_EQ(ReadText(QV_SOURCE_DIR "/scripts/demo.qvh"), ReadText(path));
}

}  // namespace
}  // namespace qv
