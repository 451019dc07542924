// Run files as they arrive damaged or unusual: cut short, with impossible
// lengths, with records and channels larger than usual, with two summaries;
// and outputs that go where they belong or cannot be written.
#include "tests/upload/ExtractionFixture.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include "datatable/ArchiveTables.h"
#include "upload/extraction/RunSummaryText.h"

namespace qv::testing {
namespace {

using ::testing::ElementsAre;

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

// One damaged ending: `name` becomes the instantiated test's suffix, `tail` is spliced in after
// the two good records, and `notice` is the text expected after the "Damaged Run File" title.
struct DamageCase {
  const char* name;
  Bytes tail;  // after a battery record (6 bytes) and a multiplexed one (9 bytes)
  const char* notice;
};

class DamagedTailTest : public ExtractionTest, public ::testing::WithParamInterface<DamageCase> {};

// A good battery record "b2" follows the damage. Battery.007 holding only "b1" shows that
// extraction stops at the damaged record and does not search past it for more.
TEST_P(DamagedTailTest, EndsTheExtractionOnceAndKeepsAllBefore) {
  extractor.SetDebugLog(true);
  RunBytes run;
  run.Add(kRecBattery, Text("b1")).Mux(kRecArchiveMux1, 0, "a");
  // The tail starts at byte 15: the 6-byte battery record ("b1" behind a 4-byte head) plus the
  // 9-byte multiplexed one (head, 4-byte time, "a").
  run.bytes.insert(run.bytes.end(), GetParam().tail.begin(), GetParam().tail.end());
  RunBytes after;
  after.Add(kRecBattery, Text("b2"));
  run.bytes.insert(run.bytes.end(), after.bytes.begin(), after.bytes.end());
  Extract(run);
  EXPECT_THAT(NoticeLines(), ElementsAre(std::string("Run.007 - Damaged Run File | ") + GetParam().notice));
  EXPECT_EQ(ReadText(dir / "Battery.007"), "b1");
  // The builders were flushed: the pending packet is in the archive.
  const auto r = Archive();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Port(1), "a");
  // The debug log, switched on above, still holds what was listed before the stop.
  EXPECT_FALSE(ReadText(dir / "log.dat").empty());
}

// Record lengths here are little-endian signed 16 bits. FB FF is 0xFFFB, read as -5. 00 7F is
// 0x7F00, or 32512 bytes, far more than the single 'x' and the "b2" record that follow.
INSTANTIATE_TEST_SUITE_P(
    Tails, DamagedTailTest,
    ::testing::Values(
        DamageCase{"NegativeLength", {0xFB, 0xFF, kRecBattery, 0},
                   "Record Length -5 at Byte 15 - Extraction Stopped"},
        DamageCase{"LongerThanTheFile", {0x00, 0x7F, kRecBattery, 0, 'x'},
                   "Record at Byte 15 Runs Past End of File - Extraction Stopped"}),
    [](const ::testing::TestParamInfo<DamageCase>& c) { return std::string(c.param.name); });

// A lone byte after the 6-byte battery record is less than a whole record head. It is reported at
// byte 6, and what came before it is kept.
TEST_F(ExtractionTest, AFileCutInARecordHeadIsToldAsCutShort) {
  RunBytes run;
  run.Add(kRecBattery, Text("b1"));
  run.bytes.push_back(5);
  Extract(run);
  EXPECT_THAT(NoticeLines(), ElementsAre("Run.007 - Damaged Run File | Record at Byte 6 Runs Past "
                                         "End of File - Extraction Stopped"));
  EXPECT_EQ(ReadText(dir / "Battery.007"), "b1");
}

// 32767 is the largest length a signed 16-bit record length can hold.
TEST_F(ExtractionTest, RecordsLargerThanTheUsualBufferAreReadWhole) {
  RunBytes run;
  run.Add(kRecMeter1, Text(Repeat('p', 3001))).Add(kRecBattery, Text(Repeat('b', 32767)));
  Extract(run, kExtractArchiveAndRaw);
  EXPECT_EQ(ReadText(dir / "Port1.007"), Repeat('p', 3001));
  EXPECT_EQ(ReadText(dir / "Battery.007"), Repeat('b', 32767));
  EXPECT_TRUE(prompter.boxes.empty());
}

// Every port's bytes of an archive, in record order.
std::array<std::string, 9> PortStreams(const std::vector<ArchiveRecord>& records) {
  // Index k - 1 holds port k, so ports 1..9 fill slots 0..8.
  std::array<std::string, 9> s;
  for (const auto& r : records)
    for (int k = 1; k <= 9; ++k) s[k - 1] += r.Port(k);
  return s;
}

// Each channel holds 10000 bytes. The 'b' record at time 10 is within the 50-second window, but
// 6000 + 6000 on port 1 would pass 10000, so the first packet closes with "a..." and "x". Adding
// 23000 'c' bytes to the 'b' packet would also pass, so that packet closes too. The 'c' bytes are
// then split into 10000 + 10000 + 3000, all stamped 20. Sequences run 0..4 across the five
// packets.
TEST_F(ExtractionTest, AChannelThatWouldPassItsRoomClosesThePacketFirst) {
  RunBytes run;
  run.Mux(kRecArchiveMux1, 0, Repeat('a', 6000)).Mux(kRecArchiveMux2, 5, "x");
  run.Mux(kRecArchiveMux1, 10, Repeat('b', 6000));   // 12000 would pass 10000
  run.Mux(kRecArchiveMux1, 20, Repeat('c', 23000));  // more than a channel holds
  Extract(run);
  const auto r = Archive();
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0].Port(1) + r[0].Port(2), Repeat('a', 6000) + "x");
  EXPECT_EQ(r[0].head.timeStamp, 0u);
  EXPECT_EQ(r[1].Port(1), Repeat('b', 6000));
  EXPECT_EQ(r[1].head.timeStamp, 10u);
  EXPECT_EQ(r[2].Port(1), Repeat('c', 10000));
  EXPECT_EQ(r[3].Port(1), Repeat('c', 10000));
  EXPECT_EQ(r[4].Port(1), Repeat('c', 3000));
  for (int i = 2; i < 5; ++i) EXPECT_EQ(r[i].head.timeStamp, 20u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r[i].head.sequence, i);
}

// All nine records are at time 0, so only the 65535-byte payload limit splits them. Seven channels
// of 9000 bytes make 63000, and an eighth would make 72000. The remaining two channels make 18000.
TEST_F(ExtractionTest, APacketNeverHoldsMoreThanItsLengthCanCount) {
  RunBytes run;
  for (int type : {kRecArchiveMux1, kRecArchiveMux2, kRecArchiveMux3, kRecArchiveMux4,
                   kRecArchiveMux5, kRecArchiveMux6, kRecArchiveMux7, kRecArchiveMux8, kRecAnalogMux})
    run.Mux(type, 0, Repeat(static_cast<char>('0' + type), 9000));
  Extract(run);
  const auto r = Archive();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].head.payloadLength, 63000);  // seven channels; the eighth would pass 65535
  EXPECT_EQ(r[1].head.payloadLength, 18000);
  const auto streams = PortStreams(r);
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(streams[k - 1].size(), 9000u) << "port " << k;
}

// Header(4, 10, 500) gives logger ID, sequence and time stamp. Every packet built from its raw
// records carries that ID and time, with the sequence going up by one per packet. The 12000 raw
// bytes do not fit in one 10000-byte channel, so they get two packets of their own after the
// packet holding "m".
TEST_F(ExtractionTest, ARawRecordLargerThanAChannelFillsPacketsOfItsOwn) {
  RunBytes run;
  run.Header(4, 10, 500).Add(kRecMeter2, Text("m")).Add(kRecMeter1, Text(Repeat('r', 12000)));
  Extract(run, kExtractArchiveAndRaw);
  const auto r = Archive();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].Port(2), "m");
  EXPECT_EQ(r[1].Port(1), Repeat('r', 10000));
  EXPECT_EQ(r[2].Port(1), Repeat('r', 2000));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r[i].head.loggerId, 4);
    EXPECT_EQ(r[i].head.sequence, 10 + i);
    EXPECT_EQ(r[i].head.timeStamp, 500u);
  }
}

// A summary with a nonzero value in several fields, so that a summary decoded as all zeros could
// not pass for it.
RunSummaryRecord SomeSummary(std::int16_t run) {
  RunSummaryRecord s;
  s.runNumber = run;
  s.loggerModel = 2;
  s.mode = 1;
  s.powerSetting = 14720;
  s.startTime = 1'700'000'000u;
  s.freeSpace = 1 << 20;
  return s;
}

// Both summaries appear one after the other in Summary.007, so the second does not overwrite the
// first.
TEST_F(ExtractionTest, ASecondSummaryIsAppendedToTheSameFile) {
  const auto first = SomeSummary(7).Encode();
  const auto second = SomeSummary(8).Encode();
  RunBytes run;
  run.Add(kRecSummary, Bytes(first.begin(), first.end())).Add(kRecSummary, Bytes(second.begin(), second.end()));
  Extract(run);
  EXPECT_EQ(ReadText(dir / "Summary.007"),
            WithCrLf(RunSummaryText(SomeSummary(7)) + RunSummaryText(SomeSummary(8))));
}

// Only the first 6 bytes are present. Every later field, including the start time, reads as zero,
// which prints as 01/01/70 00:00:00.
TEST_F(ExtractionTest, AShortSummaryReadsItsMissingBytesAsZero) {
  const auto full = SomeSummary(7).Encode();
  RunBytes run;
  run.Add(kRecSummary, Bytes(full.begin(), full.begin() + 6));  // run, mode, model
  Extract(run);
  RunSummaryRecord expected;
  expected.runNumber = 7;
  expected.mode = 1;
  expected.loggerModel = 2;
  EXPECT_EQ(ReadText(dir / "Summary.007"), WithCrLf(RunSummaryText(expected)));
  EXPECT_THAT(ReadText(dir / "Summary.007"), ::testing::StartsWith("Run # 7:  Moored on 01/01/70 at 00:00:00\r\n"));
}

// A 20-byte archive record is shorter than the 28-byte packet header. It is reported and dropped,
// and only the battery record produces a file.
TEST_F(ExtractionTest, AnArchiveRecordTooShortForItsHeaderIsToldAndLeftOut) {
  RunBytes run;
  run.Add(kRecArchiveKrMux, Bytes(20, 1)).Add(kRecBattery, Text("b"));
  Extract(run);
  EXPECT_THAT(NoticeLines(), ElementsAre("Run.007 - Damaged Run File | Archive Record of 20 Bytes "
                                         "at Byte 0 is Too Short - Record Not Saved"));
  EXPECT_THAT(Outputs(), ElementsAre("Battery.007"));

  // One longer or shorter than its header gives: left out too, whatever its
  // trailer, so that the archive never loses step.
  prompter.Clear();
  DataPacket packet;
  const Bytes text = Text("A1\r");
  packet.SetPorts({std::span<const std::uint8_t>(text)});
  const Bytes line = packet.Encode();
  const Bytes record(line.begin() + 2, line.end() - 2);  // 35 bytes, as the logger keeps it
  // The 3 extra '#' bytes make 38 bytes against the 35 its header claims. The copy one byte short
  // (34 bytes) is dropped as well. Only the first bad record gets its own notice; the second is
  // counted in the closing summary of 2. The whole record is the only one kept.
  Bytes longer = record;
  longer.insert(longer.end(), {'#', '#', '#'});
  RunBytes mismatched;
  mismatched.Add(kRecArchiveKrMux, longer)
      .Add(kRecArchiveKrMux, Bytes(record.begin(), record.end() - 1))
      .Add(kRecArchiveKrMux, record);
  // The pad is switched on here, so the one whole record is saved with a restored "####" trailer.
  extractor.SetAddPad(true);
  Extract(mismatched);
  EXPECT_THAT(NoticeLines(),
              ElementsAre("Run.007 - Damaged Run File | Archive Record of 38 Bytes at Byte 0 Says "
                          "It Holds 35 - Record Not Saved",
                          "Records Not Saved | 2 records of run.007 were not saved (damaged "
                          "archive records)."));
  const auto archive = Archive();
  ASSERT_EQ(archive.size(), 1u);
  EXPECT_EQ(archive[0].Port(1), "A1\r");

  // Many of them: the first told, the rest counted at the end.
  prompter.Clear();
  RunBytes many;
  // 500 records of 5 bytes give one notice for the first (at byte 0) and a single count of 500,
  // not 500 boxes.
  for (int i = 0; i < 500; ++i) many.Add(kRecArchiveKrMux, Bytes(5, 1));
  Extract(many);
  EXPECT_THAT(NoticeLines(),
              ElementsAre("Run.007 - Damaged Run File | Archive Record of 5 Bytes at Byte 0 is "
                          "Too Short - Record Not Saved",
                          "Records Not Saved | 500 records of run.007 were not saved (damaged "
                          "archive records)."));
}

// Runs a test body in another current folder and comes back.
struct InFolder {
  // The current folder is saved before switching, and the destructor switches back, so a failing
  // expectation inside the scope cannot leave the process in the other folder.
  explicit InFolder(const std::filesystem::path& p) : old(std::filesystem::current_path()) {
    std::filesystem::current_path(p);
  }
  ~InFolder() { std::filesystem::current_path(old); }
  std::filesystem::path old;
};

// The current folder is set to "elsewhere" while extracting. The outputs still land beside the run
// file in "upload", or in "chosen" once it is set, and "elsewhere" stays empty.
TEST_F(ExtractionTest, OutputsGoBesideTheRunFileOrIntoTheChosenFolderNeverTheCurrentOne) {
  std::filesystem::create_directories(dir / "upload");
  std::filesystem::create_directories(dir / "elsewhere");
  std::filesystem::create_directories(dir / "chosen");
  extractor.SetDebugLog(true);
  RunBytes run;
  run.Add(kRecBattery, Text("b")).Mux(kRecArchiveMux1, 0, "a");
  const std::string path = Write("upload/run.004", run.bytes);
  {
    InFolder cwd(dir / "elsewhere");
    extractor.ExtractRunFile(path, kExtractArchive);
    extractor.SetOutputFolder(dir / "chosen");
    extractor.ExtractRunFile(path, kExtractArchive);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir / "elsewhere"));
  for (const char* folder : {"upload", "chosen"}) {
    EXPECT_EQ(ReadText(dir / folder + "/Battery.004"), "b") << folder;
    EXPECT_EQ(Archive(std::string(folder) + "/archive.004").size(), 1u) << folder;
    EXPECT_EQ(ReadText(dir / folder + "/log.dat"), "BATTERY Size 1\r\nMaxSize = 1\r\nARCHIVEMUX 1 Size 5\r\nMaxSize = 5\r\n")
        << folder;
  }
}

// The "missing" folder does not exist. Each output that cannot be created is reported once, even
// though there are three battery records and three multiplexed ones. The summary has its own
// shorter wording.
TEST_F(ExtractionTest, AnOutputThatCannotBeCreatedIsToldOnceAndTheRestGoesOn) {
  extractor.SetOutputFolder(dir / "missing");
  const auto summary = SomeSummary(7).Encode();
  RunBytes run;
  for (int i = 0; i < 3; ++i) run.Add(kRecBattery, Text("b")).Mux(kRecArchiveMux1, 100 * i, "a");
  run.Add(kRecSummary, Bytes(summary.begin(), summary.end()));
  Extract(run);
  EXPECT_THAT(NoticeLines(),
              ElementsAre("File Extraction Error | Unable to create " + (dir / "missing/Battery.007"),
                          "File Extraction Error | Unable to create " + (dir / "missing/archive.007"),
                          "File Extraction Error | Unable to create Summary File"));
}

// A read that fails is told as such, never taken for the end of the file:
// the process's own memory from address 0 opens but cannot be read.
TEST_F(ExtractionTest, AReadThatFailsIsToldAndNotTakenForTheEnd) {
  // The test depends on the Linux proc file system.
  if (!std::filesystem::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc/self/mem";
  // The symlink gives the unreadable file a usable run-file name, so the extraction reaches the
  // read instead of stopping at the name check.
  std::filesystem::create_symlink("/proc/self/mem", dir / "run.007");
  extractor.ExtractRunFile(dir / "run.007", kExtractArchive);
  EXPECT_THAT(NoticeLines(), ElementsAre("File Extraction Error | Unable to read " + (dir / "run.007") +
                                         " after Byte 0 - Extraction Stopped"));
  prompter.Clear();
  std::filesystem::create_symlink("/proc/self/mem", dir / "archive.007");
  EXPECT_FALSE(WriteArchiveCsv(dir / "archive.007", dir / "archive.007.csv", prompter));
  EXPECT_THAT(NoticeLines(),
              ElementsAre("Archive File Error | Unable to read " + (dir / "archive.007") + " after Byte 0"));
}

// No file is written at this path, so opening it fails.
TEST_F(ExtractionTest, ARunFileThatCannotBeOpenedIsTold) {
  extractor.ExtractRunFile(dir / "run.009", kExtractArchive);
  EXPECT_THAT(NoticeLines(), ElementsAre("File Extraction Error | Unable to open " + (dir / "run.009")));
}

}  // namespace
}  // namespace qv::testing

namespace qv::testing {
namespace {

// The unknown type 26 in the first run opens a notice box. Inside that box a second extraction is
// requested, and archive.008 must not exist yet. It appears only after the first run finishes.
// "first" and "-more", 10 seconds apart, still share one packet, so the nested request did not cut
// the first run's packet short.
TEST_F(ExtractionTest, AnExtractionAskedForDuringAnotherWaitsItsTurn) {
  RunBytes second;
  second.Mux(kRecArchiveMux1, 0, "second");
  const std::string secondPath = Write("run.008", second.bytes);
  // The timers run on inside a notice: an upload may finish a file then.
  prompter.whileOpen = [&](const ScriptedPrompter::Box&) {
    // The callback clears itself so that it acts only on the first box.
    prompter.whileOpen = nullptr;
    extractor.ExtractRunFile(secondPath, kExtractArchive);
    EXPECT_FALSE(Exists("archive.008"));
  };
  RunBytes first;
  first.Mux(kRecArchiveMux1, 0, "first").Add(26, {1}).Mux(kRecArchiveMux1, 10, "-more");
  Extract(first);
  EXPECT_EQ(Archive("archive.007").at(0).Port(1), "first-more");
  EXPECT_EQ(Archive("archive.008").at(0).Port(1), "second");
  EXPECT_EQ(extractor.CurrentRun(), 8);
}

}  // namespace
}  // namespace qv::testing
