// The host's side of an upload block by block, with a logger scripted by
// hand: what is acknowledged and written, duplicates, the end block, and the
// damaged or out-of-turn blocks a real line may bring.
#include <gtest/gtest.h>

#include <filesystem>

#include "protocol/RunFile.h"
#include "tests/support/PacketBuilder.h"
#include "tests/upload/UploadFixture.h"

namespace qv::testing {
namespace {

// The blocks are fed by hand, and each step is checked by the acknowledges sent and the bytes
// written.
class UploadBlocksTest : public UploadFixture {
 public:
  // A run file of one battery record of the text.
  static std::string RunFile(const std::string& text = "12.50 V\r\n   ") {
    // The default text gives a small file, which shows as 0 K.
    std::vector<std::uint8_t> file;
    AppendRunRecord(file, kRecBattery,
                    std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                                  text.size()));
    return {file.begin(), file.end()};
  }
  // An acknowledge carries the block number as a 16-bit value and a reply code that defaults to 1.
  Bytes Ack(std::uint16_t block, std::int32_t reply = 1) {
    return Frame(CmdUploadBlockReply, static_cast<std::int16_t>(block), reply);
  }
  // Each block is handled on its own tick, so what is sent can be checked after every one.
  void Deliver(const RunUploadBlock& b) {
    Feed(b);
    Tick();
  }
};

TEST_F(UploadBlocksTest, EachBlockIsAcknowledgedAndWrittenOnceAndTheEndBlockExtracts) {
  const std::string run = RunFile();
  GetDirectory({Entry(1, static_cast<std::uint32_t>(run.size()))});
  Upload({0});
  EXPECT_EQ(prompter.fileDialogs.back().title, "Save Logger File");
  EXPECT_EQ(prompter.fileDialogs.back().filter, "Run|run.*");
  EXPECT_EQ(prompter.fileDialogs.back().initialName, "run.001");
  // The save dialog suggests the run's own name and asks before overwriting an existing file.
  EXPECT_TRUE(prompter.fileDialogs.back().overwritePrompt);
  EXPECT_EQ(Sent(), Frame(CmdUploadRun, 1));
  // The timeout timer runs from the moment the run is requested.
  EXPECT_TRUE(host.Main().TTimeout.Enabled());

  // The first block may carry any number; 7 is acknowledged as it comes.
  Deliver(Block(7, run.substr(0, 10)));
  EXPECT_EQ(Sent(), Ack(7));
  Deliver(Block(7, run.substr(0, 10)));  // the acknowledge was lost: it comes again
  EXPECT_EQ(Sent(), Ack(7));
  // A block with a byte count of -1 is acknowledged with nothing written, and it is not counted as
  // a duplicate.
  RunUploadBlock nothing;
  nothing.blockNumber = 8;
  nothing.byteCount = -1;
  Deliver(nothing);
  EXPECT_EQ(Sent(), Ack(8));
  Deliver(Block(9, run.substr(10)));
  EXPECT_EQ(Sent(), Ack(9));
  EXPECT_EQ(Tab().CSError.Caption(), "Duplicate Packets:  1");
  EXPECT_EQ(Tab().UpLoadRun.Caption(), "run.001");
  EXPECT_EQ(Tab().UpLoadSize.Caption(), "File Size:  0 K");
  // Every byte of the entry's size has come, so the progress bar is at 100.
  EXPECT_EQ(Tab().UpLoadPB.Position(), 100);

  // A block that carries no data ends the file. It is acknowledged, and then the file is closed
  // and extracted.
  Deliver(End(10));
  EXPECT_EQ(Sent(), Ack(10));
  EXPECT_EQ(FileText("run.001"), run);
  EXPECT_TRUE(std::filesystem::exists(dir / "Battery.001")) << "extracted at once";
  EXPECT_EQ(Tab().UpLoadRun.Caption(), "Upload is Complete");
  EXPECT_FALSE(host.RunFiles().State().InProgress());
  EXPECT_FALSE(host.Main().TTimeout.Enabled());
  EXPECT_TRUE(prompter.Notices().empty());
  // With no file left, the one-second tick sends no request and the timeout shows 9999.
  host.Main().Timer1000ms.Fire();
  EXPECT_EQ(Tab().Label31.Caption(), "Timeout 9999");
  EXPECT_TRUE(Sent().empty());

  // Once the file is closed, a stray block is neither written nor acknowledged.
  Deliver(Block(11, "late"));  // no file open: not acknowledged
  EXPECT_TRUE(Sent().empty());
}

TEST_F(UploadBlocksTest, RunsOfSizeZeroAreLeftOutAndTheDialogNamesALoneRun) {
  GetDirectory({Entry(1, 0), Entry(2, 7), Entry(3, 7)});
  // Run 1 has size 0, so selecting it alone gives nothing to upload and opens no dialog.
  Tab().LBProfiles.UserSetSelected(0, true);
  Tab().BTUpload.UserClick();
  EXPECT_TRUE(prompter.fileDialogs.empty()) << "only an empty run: nothing to do";

  Tab().ExtractFilesRG.OnClick = nullptr;  // no extraction dialog for this choice
  Tab().ExtractFilesRG.SetItemIndex(-1);
  Tab().LBProfiles.UserSetSelected(1, true);
  Tab().BTUpload.UserClick();
  ASSERT_EQ(prompter.Notices().size(), 1u);
  EXPECT_EQ(prompter.Notices()[0].text, "Please Select the File Types To Be Extracted");
  EXPECT_TRUE(prompter.fileDialogs.empty());
  Tab().ExtractFilesRG.SetItemIndex(0);

  // The dialog is cancelled because no answer is queued. The row is then deselected and no upload
  // starts.
  Tab().BTUpload.UserClick();  // cancelled in the dialog
  EXPECT_EQ(prompter.fileDialogs.back().initialName, "run.002");
  EXPECT_FALSE(host.RunFiles().Table().rows[1].UploadSelected);

  Tab().LBProfiles.UserSetSelected(2, true);
  Upload({});
  // With two runs chosen, the dialog suggests the generic name run.xxx instead of naming one run.
  EXPECT_EQ(prompter.fileDialogs.back().initialName, "run.xxx");
  EXPECT_EQ(host.RunFiles().State().FilesPending, 2);
  EXPECT_FALSE(host.RunFiles().Table().rows[0].UploadSelected);
  EXPECT_EQ(Sent(), Frame(CmdUploadRun, 2));
}

TEST_F(UploadBlocksTest, TheFirstBlockOfAFileIsWrittenWhateverTheLastFilesLastNumber) {
  const std::string one = RunFile("one"), two = RunFile("two");
  GetDirectory({Entry(1, 7), Entry(2, 7)});
  Upload({0, 1});
  EXPECT_EQ(Sent(), Frame(CmdUploadRun, 1));
  Deliver(Block(1, one));
  // Block 2 directly after block 1 is new data, so run.001 receives the text twice and grows past
  // the 7 bytes its entry gave.
  Deliver(Block(2, one));  // this logger numbers its blocks oddly
  Deliver(End(2));
  host.Main().Timer1000ms.Fire();
  Sent();
  // A first block is written even when its number equals the previous file's last number, so
  // run.002 is not taken for a duplicate.
  Deliver(Block(2, two));  // the next file's first block, numbered as the last one was
  Deliver(End(3));
  EXPECT_EQ(FileText("run.001"), one + one);
  EXPECT_EQ(FileText("run.002"), two);
  EXPECT_EQ(Tab().UpLoadRun.Caption(), "Upload is Complete");
  // Only the first file was bigger than its entry said.
  ASSERT_EQ(prompter.Notices().size(), 1u);
  EXPECT_EQ(prompter.Notices()[0].caption, "Run.001 - File Upload Error");
  EXPECT_EQ(prompter.Notices()[0].text, "File Sent is Bigger than Expected");
}

TEST_F(UploadBlocksTest, ABlockCountingMoreThanItsDataAreaIsDroppedUnacknowledged) {
  const std::string run = RunFile("ab");
  GetDirectory({Entry(1, 6)});
  Upload({0});
  Sent();
  RunUploadBlock oversized = Block(1, run);
  // Both counts are above what the block's data area holds. Each block is dropped unacknowledged
  // and counted, and none of its bytes are kept.
  for (std::int16_t count : {std::int16_t{1027}, std::int16_t{32767}}) {
    oversized.byteCount = count;
    Deliver(oversized);
  }
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(Upload().OversizedBlocks(), 2u);
  EXPECT_EQ(Upload().BytesReceived(), 0u);
  // The same block sent again with its true count is acknowledged and written normally.
  Deliver(Block(1, run));  // sent again, whole
  Deliver(End(2));
  EXPECT_EQ(Sent(), Concat(Ack(1), Ack(2)));
  EXPECT_EQ(FileText("run.001"), run);
  EXPECT_TRUE(prompter.Notices().empty());
}

TEST_F(UploadBlocksTest, TheLastFilesEndBlockComingAgainDoesNotEndTheNextFile) {
  const std::string one = RunFile("one"), two = RunFile("two");
  GetDirectory({Entry(1, 7), Entry(2, 7)});
  Upload({0, 1});
  Sent();
  Deliver(Block(1, one));
  Deliver(End(2));
  host.Main().Timer1000ms.Fire();
  EXPECT_EQ(Sent(), Concat(Ack(1), Ack(2), Frame(CmdUploadRun, 2)));
  // The repeated end block of run 1 is acknowledged, but run 2 stays open and in progress.
  Deliver(End(2));  // its acknowledge was lost, and the logger tried again
  EXPECT_EQ(Sent(), Ack(2)) << "acknowledged, so the logger stops trying";
  EXPECT_TRUE(host.RunFiles().State().InProgress());
  Deliver(Block(1, two));
  Deliver(End(2));
  EXPECT_EQ(FileText("run.002"), two);
  EXPECT_EQ(Tab().UpLoadRun.Caption(), "Upload is Complete");
  // Any notice at all fails the test, including a size complaint.
  for (const auto& box : prompter.Notices()) ADD_FAILURE() << box.caption << ": " << box.text;
}

TEST_F(UploadBlocksTest, SizesBeyondTwoGigabytesAndTheirPercentages) {
  // If read as signed, this size would be at most zero, and the run would be left out like a run
  // of size 0.
  constexpr std::uint32_t kHuge = 3'000'000'000u;  // negative as a signed 32-bit size
  GetDirectory({Entry(9, kHuge), Entry(1, 25'000'000)});
  Tab().LBProfiles.UserSetSelected(0, true);
  Tab().BTUpload.UserClick();  // cancelled in the dialog
  EXPECT_EQ(prompter.fileDialogs.back().initialName, "run.009") << "a size above 0";
  EXPECT_FALSE(host.RunFiles().State().InProgress());
  EXPECT_FALSE(host.RunFiles().Table().rows[0].UploadSelected);

  Tab().LBProfiles.UserSetSelected(0, false);
  Upload({1});
  Sent();
  // 22,000,000 bytes: a hundred times that is beyond 32 bits.
  const std::string chunk(1000, 'x');
  for (std::uint16_t n = 1; n <= 22000; ++n) {
    Feed(Block(n, chunk));
    if (n % 16 == 0) Tick();
  }
  while (!backend.incoming[1].empty()) Tick();
  EXPECT_EQ(Upload().BytesReceived(), 22'000'000u);
  // 22,000,000 × 100 / 25,000,000 = 88. The product of 2.2 billion does not fit in a signed 32-bit
  // integer.
  EXPECT_EQ(Tab().UpLoadPB.Position(), 88);
  // 22,000,000 / 1024 = 21484.4, shown as 21484 K.
  EXPECT_EQ(Tab().UpLoadSize.Caption(), "File Size:  21484 K");
}

}  // namespace
}  // namespace qv::testing
