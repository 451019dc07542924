// The run directory: each entry's line column by column, Get Logger
// Directory and its refusals, the 512 rows, and the warning when the list
// was emptied under arriving entries.
#include <gtest/gtest.h>

#include <functional>

#include "tests/upload/UploadFixture.h"
#include "upload/DirectoryLine.h"

namespace qv::testing {
namespace {

// Moored run 7 of 2,500,000 bytes begun at noon of 15 January 2027 (logger
// time, shown as it is), 12.6 V at the start and 12.3 V at the end, a meter
// on serial ports 1, 2 and 4, analog port 1 recorded, pump port 1 active.
RunDirectoryEntry Moored7() {
  // Each field is set so that one column of the expected line can be traced to it. The start time
  // is read as seconds from 1970 and shown as logger time, so 1800014400 prints as 01/15/27
  // 12:00:00 on any machine.
  RunDirectoryEntry e;
  e.runNumber = 7;
  e.runMode = 1;
  // The line names ports by their index, not by the value stored there: indices 1, 2 and 4 give
  // "Serial: 1 2 4", and element 0 is not listed.
  e.serialPortUse = {5, 1, 2, 0, 4, 0, 0, 0, 0};
  e.analogPortUse = {1, 1, 0, 0, 0, 0, 0, 0};
  e.pumpUse = {1, 0, 0, 0};
  e.startTime = 1800014400;
  // 2,500,000 / 1024 = 2441.4, so the size column shows 2441 K, truncated.
  e.runSize = 2'500'000;
  e.startVoltage = 12600;
  // The voltages are in thousandths of a volt and are printed to one decimal: 12600 gives 12.6,
  // and 12340 gives 12.3.
  e.endVoltage = 12340;
  return e;
}

TEST(DirectoryLineTest, EachEntryIsOneLineOfColumns) {
  EXPECT_EQ(DirectoryLine(Moored7()),
            " 007     MOOR     01/15/27  12:00:00   12.6   12.3         2441 K"
            "  Serial: 1 2 4  Analog: 1  Pumps: 1");

  // Each case edits its own fresh copy of Moored7 and then looks for `expected` anywhere in the
  // line, so a case pins down only the columns it touches.
  struct Case {
    const char* name;
    std::function<void(RunDirectoryEntry&)> edit;
    std::string expected;  // a part of the line
  };
  const Case cases[] = {
      {"size 1023 in bytes", [](auto& e) { e.runSize = 1023; }, "12.3         1023    Serial:"},
      {"size 1024 in K", [](auto& e) { e.runSize = 1024; }, "12.3            1 K  Serial:"},
      {"size above 2 GB", [](auto& e) { e.runSize = 3'000'000'000u; }, "     2929687 K  Serial:"},
      {"mode 2 is no mode", [](auto& e) { e.runMode = 2; }, " 007     ERR      01/15/27"},
      {"profile", [](auto& e) { e.runMode = 0; }, " 007     PROF     01/"},
      {"analog", [](auto& e) { e.runMode = 3; }, " 007     ANLG     01/"},
      {"port 1 only", [](auto& e) { e.runMode = 4; }, " 007     Port1    01/"},
      {"port 8 only", [](auto& e) { e.runMode = 11; }, " 007     Port8    01/"},
      {"none", [](auto& e) { e.runMode = 12; }, " 007     NONE     01/"},
      {"mode 13", [](auto& e) { e.runMode = 13; }, " 007     ERR      01/"},
      {"run 511", [](auto& e) { e.runNumber = 511; }, " 511     MOOR  "},
      {"a pump on serial port 3, code -1 on 4, pump mode on analog 5",
       [](auto& e) {
         // A value of 7 moves serial port 3 out of "Serial:" and into the pumps as S3. A value of
         // -1 drops port 4 from the list altogether.
         e.serialPortUse[3] = 7;
         e.serialPortUse[4] = -1;
         // A 2 on an analog port is listed with the pumps as A5. The pump slots are numbered from
         // 1, so {0, 1, 0, 1} gives "Pumps: 2 4".
         e.analogPortUse[5] = 2;
         e.pumpUse = {0, 1, 0, 1};
       },
       "  Serial: 1 2  Analog: 1  Pumps: 2 4 S3 A5"},
      {"nothing in use",
       [](auto& e) {
         e.serialPortUse = {};
         e.analogPortUse = {};
         // In the pump slots only a 1 counts as in use; 2 and -1 list nothing.
         e.pumpUse = {2, -1, 0, 0};
       },
       " K  Serial:  Analog:  Pumps:"},
      {"voltages in volts", [](auto& e) { e.startVoltage = -500; e.endVoltage = 9999; },
       "12:00:00   -0.5   10.0 "},
  };
  // A new Moored7 for every case keeps one case's edits out of the next.
  for (const Case& c : cases) {
    RunDirectoryEntry e = Moored7();
    c.edit(e);
    const std::string line = DirectoryLine(e);
    EXPECT_NE(line.find(c.expected), std::string::npos) << c.name << ":\n" << line;
  }
}

class RunDirectoryTest : public UploadFixture {};

TEST_F(RunDirectoryTest, GetLoggerDirectoryListsEveryEntryInStandbyOrAtTheEndOfARun) {
  // Both states must be accepted. The second pass must also start a fresh list, or it would show
  // four lines instead of two.
  for (OperationState state : {OperationState::Standby, OperationState::EndOfRun}) {
    ShowState(state);
    Tab().BTGetDirectory.UserClick();
    EXPECT_EQ(Sent(), Frame(CmdGetDirectory));
    Feed(Moored7());
    Feed(Entry(8, 0));
    // The fed entries are processed only on a tick, so the list is checked after it.
    Tick();
    ASSERT_EQ(Tab().LBProfiles.Lines().size(), 2u);
    EXPECT_EQ(Tab().LBProfiles.Lines()[0], DirectoryLine(Moored7()));
    // The status caption shows the run number of the last entry received, here 8.
    EXPECT_EQ(Tab().CSError.Caption(), "Run Number: 8");
    // The host's run table must hold the same rows as the list box, with the full 32-bit size.
    EXPECT_EQ(host.RunFiles().Table().DirectoryCount, 2);
    EXPECT_EQ(host.RunFiles().Table().rows[0].RunSize, 2'500'000u);
  }
  EXPECT_TRUE(prompter.Notices().empty());
  EXPECT_EQ(Tab().LBHeader.Caption(),
            "Run #   Mode     Date           Time       Start    End        Size    ");
  EXPECT_EQ(Tab().GBUpload.Caption(), "Data Logger Run Directory");
}

TEST_F(RunDirectoryTest, OnlyInStandbyOrAtTheEndOfARunAndNotDuringAnUpload) {
  Tab().BTGetDirectory.UserClick();  // no status yet: the state is not known
  ShowState(OperationState::Sampling);
  Tab().BTGetDirectory.UserClick();
  const std::vector<ScriptedPrompter::Box> refused = prompter.Notices();
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused[0].text, "The ??? Must be in Standby before the Directory can be Retrieved");
  EXPECT_EQ(refused[1].caption, "Directory Error");
  EXPECT_EQ(refused[1].text, "The KR-7 Must be in Standby before the Directory can be Retrieved");
  // Neither refusal sends a frame to the logger.
  EXPECT_TRUE(Sent().empty());

  GetDirectory({Entry(1, 5000), Entry(2, 6000)});
  Upload({0});
  ASSERT_TRUE(host.RunFiles().State().InProgress());
  EXPECT_EQ(Sent(), Frame(CmdUploadRun, 1));
  // The notices are cleared so that only the two refusals made during the upload are counted.
  prompter.Clear();
  Tab().BTGetDirectory.UserClick();
  Tab().BTUpload.UserClick();
  ASSERT_EQ(prompter.Notices().size(), 2u);
  for (const auto& box : prompter.Notices()) {
    EXPECT_EQ(box.caption, "Unable to comply");
    EXPECT_EQ(box.text, "Upload in progress");
  }
  // A refused Get during an upload must leave both the list and the table as they were.
  EXPECT_EQ(Tab().LBProfiles.Lines().size(), 2u);
  EXPECT_EQ(host.RunFiles().Table().DirectoryCount, 2);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(RunDirectoryTest, RunNumbersAbove511AndEntriesBeyond512RowsAreDropped) {
  // Run 512 is above 511 and is dropped. Run 511 becomes row 0, and runs 0 to 510 fill rows 1 to
  // 511, which makes 512 rows in all.
  std::vector<RunDirectoryEntry> entries = {Entry(511, 10), Entry(512, 10)};
  for (int run = 0; run < 511; ++run) entries.push_back(Entry(run, 10));
  entries.push_back(Entry(3, 10));  // the 513th that would fit by number
  GetDirectory(entries);
  // The 514 entries need several ticks to be read in.
  Tick(10);
  EXPECT_EQ(host.RunFiles().Table().DirectoryCount, 512);
  EXPECT_EQ(Tab().LBProfiles.Lines().size(), 512u);
  EXPECT_EQ(host.RunFiles().Table().rows[0].RunNumber, 511);
  EXPECT_EQ(host.RunFiles().Table().rows[511].RunNumber, 510);
  const auto notices = prompter.Notices();
  ASSERT_EQ(notices.size(), 2u);
  for (const auto& box : notices) {
    EXPECT_EQ(box.caption, "File System Overload");
    EXPECT_EQ(box.text, "More than 512 files found recorded");
  }
}

TEST_F(RunDirectoryTest, ShowingTheTabAgainWhileEntriesArriveWarnsOnce) {
  MainForm& m = host.Main();
  GetDirectory({Entry(1, 100), Entry(2, 100)});
  // Moving to another tab must not clear the list.
  m.PageControl1.UserChangePage(&m.TSRealTime);
  EXPECT_EQ(Tab().LBProfiles.Lines().size(), 2u) << "another tab leaves the list";
  // Showing the upload tab again empties the list box, but the host's table of two entries stays.
  m.PageControl1.UserChangePage(&m.TSUpload);
  EXPECT_TRUE(Tab().LBProfiles.Lines().empty());
  EXPECT_EQ(host.RunFiles().Table().DirectoryCount, 2) << "the table stays";
  // Entries arriving after the list was emptied are still added. The list then holds 2 lines that
  // are not runs 1 and 2, which is what the single warning is about.
  Feed(Entry(3, 100));
  Feed(Entry(4, 100));
  Tick();
  EXPECT_EQ(Tab().LBProfiles.Lines().size(), 2u);
  ASSERT_EQ(prompter.Notices().size(), 1u);
  EXPECT_EQ(prompter.Notices()[0].caption, "**** Warning - Run Directory Error ****");
  EXPECT_EQ(prompter.Notices()[0].text,
            "The Logger Directory maybe missing files, Press 'Get Logger Directory' to Reload");

  // A resize while the tab is shown empties the list too; a new Get
  // Directory starts afresh and may warn again.
  m.PageControl1.Resized();
  // A resize empties the list box in the same way as showing the tab.
  EXPECT_TRUE(Tab().LBProfiles.Lines().empty());
  GetDirectory({Entry(5, 100)});
  EXPECT_EQ(Tab().LBProfiles.Lines().size(), 1u);
  EXPECT_EQ(host.RunFiles().Table().DirectoryCount, 1);
  // Notices are not cleared, so a total still of 1 means the fresh directory raised no second
  // warning.
  EXPECT_EQ(prompter.Notices().size(), 1u);
}

}  // namespace
}  // namespace qv::testing
