// Extraction from the Upload tab and the factory menu of the host program:
// the dialog, the choice of file types, and the two options with their marks.
#include <gmock/gmock.h>

#include "tests/support/HostFixture.h"
#include "tests/upload/ExtractionFixture.h"

namespace qv::testing {
namespace {

using ::testing::ElementsAre;

// SetUp writes a run file of three records into a scratch folder. The extracted files land beside
// it and are named by the file's extension.
class RunExtractionTest : public HostFixture {
 public:
  ScratchDir dir{"qvtab"};
  std::string runPath;

  void SetUp() override {
    StartOnCom1();
    RunBytes run;
    run.Add(kRecMeter2, Text("raw")).Add(kRecBattery, Text("b"));
    // This archive record is what the AddPad option acts on later in
    // TheTwoOptionsToggleWithTheirCheckMarks.
    run.Add(kRecArchiveKrMux, Bytes(32, 0));  // an empty record with a trailer of zeros
    // The extension .021 gives run number 21 and the suffix of every extracted file.
    runPath = dir / "run.021";
    std::ofstream(runPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(run.bytes.data()), static_cast<std::streamsize>(run.bytes.size()));
  }
  bool Exists(const std::string& name) { return std::filesystem::exists(dir / name); }
};

TEST_F(RunExtractionTest, ParseRunFilesPicksARunFileAndExtractsTheChosenTypes) {
  UploadTab& tab = host.Upload();
  EXPECT_EQ(tab.ExtractFilesRG.ItemIndex(), 0);
  EXPECT_TRUE(prompter.boxes.empty()) << "choosing the first item at start opens nothing";

  // The queued path becomes the answer to the next file dialog.
  prompter.files.push_back(runPath);
  tab.BTExtract.UserClick();
  ASSERT_EQ(prompter.fileDialogs.size(), 1u);
  EXPECT_EQ(prompter.fileDialogs[0].title, "Extract Run File");
  EXPECT_EQ(prompter.fileDialogs[0].filter, "Run Files|Run.*|All Files|*.*");
  // Item 0 extracts the archive and battery records but not the meter record on port 2.
  EXPECT_TRUE(Exists("archive.021") && Exists("Battery.021"));
  EXPECT_FALSE(Exists("Port2.021"));
  EXPECT_EQ(host.Extraction().CurrentRun(), 21);

  // A click on the radio group chooses and extracts at once.
  prompter.files.push_back(runPath);
  // Selecting item 1 opens a second dialog and extracts Port2 as well.
  tab.ExtractFilesRG.UserSelect(1);
  EXPECT_EQ(prompter.fileDialogs.size(), 2u);
  EXPECT_TRUE(Exists("Port2.021"));

  // Cancelled: nothing is extracted.
  std::filesystem::remove(dir / "Port2.021");
  // The queue of dialog answers is empty now, so the dialog counts as cancelled.
  tab.BTExtract.UserClick();
  EXPECT_FALSE(Exists("Port2.021"));
  EXPECT_TRUE(prompter.Notices().empty());
}

TEST_F(RunExtractionTest, WithoutAChoiceOfFileTypesTheOperatorIsAskedToChoose) {
  // Without OnClick, setting the index to -1 opens no dialog, leaving the radio group with no
  // choice.
  host.Upload().ExtractFilesRG.OnClick = nullptr;
  host.Upload().ExtractFilesRG.SetItemIndex(-1);
  host.Upload().BTExtract.UserClick();
  ASSERT_EQ(prompter.Notices().size(), 1u);
  EXPECT_EQ(prompter.Notices()[0].caption, "Unable to comply");
  EXPECT_EQ(prompter.Notices()[0].text, "Please Select the File Types To Be Extracted");
  EXPECT_TRUE(prompter.fileDialogs.empty());
}

TEST_F(RunExtractionTest, TheTwoOptionsToggleWithTheirCheckMarks) {
  MainForm& m = host.Main();
  UploadTab& tab = host.Upload();
  EXPECT_FALSE(m.ToggleDebug.Checked());
  EXPECT_FALSE(m.AddPad1.Checked());
  EXPECT_FALSE(tab.LBAddPad.Visible());

  // ToggleDebug writes log.dat during extraction, and AddPad1 shows its label on the tab.
  m.ToggleDebug.UserClick();
  m.AddPad1.UserClick();
  EXPECT_TRUE(m.ToggleDebug.Checked());
  EXPECT_TRUE(m.AddPad1.Checked());
  EXPECT_TRUE(tab.LBAddPad.Visible());
  EXPECT_EQ(tab.LBAddPad.Caption(), "Archive file Correction:  Adding Pad Bytes");
  host.Extraction().ExtractRunFile(runPath, 0);
  EXPECT_TRUE(Exists("log.dat"));
  const Bytes archive = ReadFile(dir / "archive.021");
  ASSERT_EQ(archive.size(), 32u);
  // With the pad option on, the archive keeps its 32 bytes, but the last four become '#'.
  EXPECT_EQ(std::string(archive.end() - 4, archive.end()), "####");

  m.AddPad1.UserClick();
  EXPECT_FALSE(m.AddPad1.Checked());
  EXPECT_FALSE(tab.LBAddPad.Visible());
  m.ToggleDebug.UserClick();
  EXPECT_FALSE(m.ToggleDebug.Checked());
}

}  // namespace
}  // namespace qv::testing
