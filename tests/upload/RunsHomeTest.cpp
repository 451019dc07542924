// Which runs are home, at the upload's edges a simulated logger seldom shows:
// the serial number asked with the directory and its answer kept off the
// factory tab, a file that came short or long, a logger that never tells its
// serial number, and a ledger that cannot be written.
#include <gtest/gtest.h>

#include <fstream>

#include "protocol/HardwareConfigRecord.h"
#include "tests/support/FullDisk.h"
#include "tests/upload/UploadFixture.h"
#include "upload/ledger/DownloadLedger.h"

namespace qv::testing {
namespace {

// Puts the host config in a scratch folder so that the download ledger is written there and read
// back by Lines().
class RunsHomeTest : public UploadFixture {
 public:
  ScratchDir config{"qvhomecfg"};
  void SetUp() override {
    // The config path is set before StartOnCom1, so the host starts with its ledger in the scratch
    // folder.
    host.SetHostConfigPath(config / "last.qvh");
    StartOnCom1();
  }
  std::string LedgerPath() const { return config / kLedgerFileName; }
  // The ledger is read from disk on every call, so each check sees what the host has written up to
  // then.
  std::vector<LedgerLine> Lines() const { return DownloadLedger(LedgerPath()).Read().contents.lines; }

  // The hardware record arrives on port 1 as the logger's answer, with the serial number that
  // marks its runs.
  void HardwareRecord(std::int16_t serial) {
    HardwareConfigRecord r;
    r.deviceType = 2;
    r.hwSerialNumber = serial;
    const auto bytes = r.Encode();
    backend.Feed(1, Bytes(bytes.begin(), bytes.end()));
    Tick();
  }
  // A run file of one battery record, and with a summary of logger 417 when asked.
  static std::string RunFile(int run, bool summary) {
    std::vector<std::uint8_t> file;
    AppendRunRecord(file, kRecBattery, std::vector<std::uint8_t>{'1', '2', '.', '5'});
    if (summary) {
      RunSummaryRecord s;
      s.runNumber = static_cast<std::int16_t>(run);
      s.loggerModel = 2;
      s.serialNumber = 417;
      AppendRunRecord(file, kRecSummary, s.Encode());
    }
    return {file.begin(), file.end()};
  }
  // Line `line` of the directory uploaded, its file coming as `bytes`.
  void UploadLine(int line, const std::string& bytes) {
    for (int j = 0; j < static_cast<int>(Tab().LBProfiles.Lines().size()); ++j)
      Tab().LBProfiles.SetSelected(j, false);
    Upload({line});
    // Discards the upload request, and later the acknowledges, so the tests see only what follows.
    Sent();
    Feed(Block(1, bytes));
    Feed(End(2));
    Tick(2);
    Sent();
  }
  void ClearMemoryAsked() {
    prompter.Clear();
    // The answer Cancel keeps the memory from being cleared; only the question the host asks is
    // captured.
    prompter.answers = {Answer::Cancel};
    host.Setup().loggerControl.BTClearMemory.UserClick();
  }
};

TEST_F(RunsHomeTest, TheSerialNumberComesWithTheDirectoryAndOnlyAFileNotShortCountsAsHome) {
  const std::string run = RunFile(1, true);
  const auto size = static_cast<std::uint32_t>(run.size());
  ShowState(OperationState::Standby);
  Tab().BTGetDirectory.UserClick();
  Bytes asked = Frame(CmdGetHardwareConfiguration);
  const Bytes directory = Frame(CmdGetDirectory);
  asked.insert(asked.end(), directory.begin(), directory.end());
  // Get Logger Directory asks for the hardware configuration first, in the same send as the
  // directory request.
  EXPECT_EQ(Sent(), asked);
  HardwareRecord(417);
  // Run 1 matches its entry, run 2's entry claims 5 bytes more than the file brings, and run 3's
  // claims 5 bytes fewer.
  for (const RunDirectoryEntry& e : {Entry(1, size), Entry(2, size + 5), Entry(3, size - 5)}) Feed(e);
  Tick();
  host.Main().Timer475ms.Fire();
  // The answer to the host's own question updates nothing shown on the hardware tab.
  EXPECT_FALSE(host.HardwareConfig().HardwareCurrent()) << "the host's own answer is not shown";
  EXPECT_TRUE(host.Hardware().HardwarePanel.Visible());

  UploadLine(0, run);
  UploadLine(1, RunFile(2, true));
  UploadLine(2, RunFile(3, true));
  const std::vector<LedgerLine> lines = Lines();
  ASSERT_EQ(lines.size(), 2u) << "run 2 came short of what the directory said";
  EXPECT_EQ(lines[0].run, 1);
  EXPECT_EQ(lines[1].run, 3);
  // For run 3 the ledger keeps both the directory's size (size - 5) and the bytes that came
  // (size). A file longer than its entry still counts as home.
  EXPECT_EQ(lines[1].size, size - 5) << "as the directory said";
  EXPECT_EQ(lines[1].bytes, size) << "as the file came";
  // Lines whose runs reached the ledger are marked in the list; run 2, which came short, is not.
  EXPECT_TRUE(Tab().LBProfiles.Marked(0));
  EXPECT_FALSE(Tab().LBProfiles.Marked(1));
  EXPECT_TRUE(Tab().LBProfiles.Marked(2));

  // The operator's own Get comes to the tab, also after a quiet question.
  Tab().BTGetDirectory.UserClick();
  host.Hardware().BTGetHardware.UserClick();
  HardwareRecord(417);
  host.Main().Timer475ms.Fire();
  EXPECT_TRUE(host.HardwareConfig().HardwareCurrent());
}

TEST_F(RunsHomeTest, ALoggerThatNeverTellsItsSerialNumberIsKnownByItsRunsSummaries) {
  GetDirectory({Entry(1, static_cast<std::uint32_t>(RunFile(1, false).size())),
                Entry(2, static_cast<std::uint32_t>(RunFile(2, true).size()))});
  UploadLine(0, RunFile(1, false));
  ASSERT_EQ(Lines().size(), 1u);
  // With no hardware record and no summary, run 1 is kept without a serial number and is not
  // marked as home.
  EXPECT_EQ(Lines()[0].serial, std::nullopt);
  EXPECT_FALSE(Tab().LBProfiles.Marked(0));
  ClearMemoryAsked();
  ASSERT_EQ(prompter.boxes.size(), 1u);
  EXPECT_EQ(prompter.boxes[0].caption, "Runs Not Checked");
  EXPECT_EQ(prompter.boxes[0].text,
            "This KR-7 did not tell its serial number, so this PC cannot tell whether all of its "
            "runs are here. Clear the logger's memory anyway?");

  UploadLine(1, RunFile(2, true));
  ASSERT_EQ(Lines().size(), 2u);
  // Once a summary has given serial 417, run 1, which was recorded without a serial, is reported
  // as not on this PC.
  EXPECT_EQ(Lines()[1].serial, 417) << "from the run's summary";
  EXPECT_TRUE(Tab().LBProfiles.Marked(1));
  ClearMemoryAsked();
  ASSERT_FALSE(prompter.boxes.empty());
  EXPECT_EQ(prompter.boxes[0].text,
            "Run 1 of this KR-7 is not on this PC. Clear the logger's memory anyway?");
}

TEST_F(RunsHomeTest, ALedgerThatCannotBeWrittenIsToldOnceAndNothingCountsAsHome) {
  {
    // One hundred comment lines, each 28 bytes, make a ledger of 2800 bytes before any run is
    // added.
    std::ofstream ledger(LedgerPath());
    for (int i = 0; i < 100; ++i) ledger << "# a ledger of many comments\n";
  }
  const std::string run = RunFile(1, true);
  GetDirectory({Entry(1, static_cast<std::uint32_t>(run.size())), Entry(2, static_cast<std::uint32_t>(run.size()))});
  HardwareRecord(417);
  prompter.Clear();
  {
    // The full disk lasts only for this block, which covers both uploads.
    FullDisk disk(2048);
    UploadLine(0, run);
    UploadLine(1, run);
  }
  std::vector<std::string> notices;
  for (const auto& n : prompter.Notices()) notices.push_back(n.caption + " | " + n.text);
  // Two failed writes give exactly one notice, and it names the first run.
  EXPECT_EQ(notices, std::vector<std::string>{"Download Ledger | Unable to Write to " + LedgerPath() +
                                              ": run.001 Is on Disk but Does Not Count as on This PC"});
  // No run reached the ledger, so no line is marked, although run.002 was written to disk.
  EXPECT_TRUE(Lines().empty());
  EXPECT_FALSE(Tab().LBProfiles.Marked(0));
  EXPECT_EQ(FileText("run.002"), run) << "the upload itself went on";
}

}  // namespace
}  // namespace qv::testing
