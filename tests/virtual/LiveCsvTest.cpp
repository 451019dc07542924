// The CSV beside each recorded archive, in virtual time: a chain of loggers
// with the PC Logger and an annotation, on the fake clock's UTC time in
// order; a one-hour recording that rolls over to the next hour's pair of
// files; a disk that fills up under it.
#include <algorithm>
#include <string>
#include <vector>

#include "datatable/ArchiveTables.h"
#include "datatable/CsvRows.h"
#include "tests/support/CsvRead.h"
#include "tests/support/FullDisk.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/VirtualHostFixture.h"

namespace qv {
namespace {

using testing::CsvTable;

std::string UtcOf(std::int64_t ms) {
  std::string text;
  AppendUtcMillis(ms, text);
  return text;
}

class LiveCsvTest : public testing::VirtualHostFixture {
 public:
  std::int64_t NowMs() {
    const ClockReading r = clock.Now();
    return r.calendar * 1000 + r.hundredths * 10;
  }
  void Record(forms::Button& button, const std::string& path) {
    prompter.files.push_back(path);
    button.UserClick();
    ASSERT_NE(host.Stream().RecordingMode(), RecordingMode::Off);
  }
  void Stop() { host.Stream().recordTab.BTStopRecord.UserClick(); }
  // The live CSV's rows without the header, after checking that the
  // archive's own CSV holds the same rows but for their PC time.
  CsvTable SameRowsAsTheArchive(const std::string& archive) {
    const std::string offline = archive + ".offline.csv";
    EXPECT_TRUE(WriteArchiveCsv(archive, offline, prompter));
    CsvTable live = testing::ReadCheckedCsv(archive + ".csv");
    CsvTable later = testing::ReadCheckedCsv(offline);
    EXPECT_EQ(live.size(), later.size()) << archive;
    for (std::size_t i = 1; i < std::min(live.size(), later.size()); ++i) {
      EXPECT_EQ(later[i][0], "");
      EXPECT_TRUE(std::equal(live[i].begin() + 1, live[i].end(), later[i].begin() + 1)) << archive << " row " << i;
    }
    if (!live.empty()) live.erase(live.begin());
    return live;
  }
  static void ExpectInOrderWithin(const CsvTable& rows, const std::string& from, const std::string& to) {
    ASSERT_FALSE(rows.empty());
    for (std::size_t i = 1; i < rows.size(); ++i) ASSERT_LE(rows[i - 1][0], rows[i][0]) << "row " << i;
    EXPECT_GE(rows.front()[0], from);
    EXPECT_LT(rows.back()[0], to);
  }
  testing::ScratchDir dir{"qvlivecsv"};
};

TEST_F(LiveCsvTest, AChainOfLoggersAndThePcLoggerFollowTheFakeClockInOrder) {
  StartChainOfFourAtTwentyHertz();
  MeterOptions ctd;
  ctd.kind = MeterKind::Ctd;
  ctd.rateHz = 4;
  backend.ConnectMeter(ctd, 3);
  PcLoggerTab& pc = host.PcLogger().tab;
  pc.PortTypeCB[1].UserSelect(kPortKindMeterInput);
  pc.DeckPortCB[1].UserSelect(3);
  pc.DeckSetupCB[1].UserSelect(6);
  pc.BTLoadDeck.UserClick();
  RunFor(2000);

  const std::string archive = dir / "chain.arc";
  const std::int64_t start = NowMs();
  Record(host.Stream().recordTab.BTRecordArchive, archive);
  RunFor(4000);
  AnnotationForm& note = host.Annotation().form;
  note.EDITAnnotation.UserType("CTD over the side");
  note.BTSend.UserClick();
  RunFor(6000);
  Stop();
  const std::int64_t end = NowMs();
  // The chain's logger 1 sends as the PC Logger's ID, which is told; nothing else is.
  ASSERT_EQ(prompter.Notices().size(), 1u);
  EXPECT_EQ(prompter.Notices()[0].caption, "Logger ID Error");

  const CsvTable rows = SameRowsAsTheArchive(archive);
  ExpectInOrderWithin(rows, UtcOf(start), UtcOf(end + 1));
  EXPECT_EQ(rows.front()[0].substr(0, 11), "2027-01-15T") << "17:00 UTC, noon in the fake clock's zone";
  std::vector<std::string> loggers, kinds;
  std::size_t seconds = 0, notes = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    loggers.push_back(rows[i][2]);
    kinds.push_back(rows[i][5]);
    if (i > 0 && rows[i][0].substr(0, 19) != rows[i - 1][0].substr(0, 19)) ++seconds;
    if (rows[i][5] == "note") {
      ++notes;
      EXPECT_EQ(rows[i][2], "1");
      EXPECT_EQ(rows[i][4], "9");
      EXPECT_TRUE(rows[i][6].ends_with(" CTD over the side")) << rows[i][6];
    }
  }
  EXPECT_EQ(notes, 1u);
  EXPECT_GE(seconds, 9u) << "rows through the whole recording";
  for (const char* id : {"0", "1", "2", "3", "4"})
    EXPECT_NE(std::find(loggers.begin(), loggers.end(), id), loggers.end()) << "logger " << id;
  for (const char* kind : {"text", "hex"})
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind;
}

TEST_F(LiveCsvTest, AOneHourRecordingClosesOneCsvAndOpensTheNextWithItsArchive) {
  SimOptions logger;
  logger.stream = true;
  logger.rateHz = 2;
  StartLogger(logger);
  StartHostOnCom1();
  RunFor((58 * 60 + 30) * 1000);  // to 12:58:30
  const std::string prefix = dir / "cruise";
  Record(host.Stream().recordTab.BTRecord1Hour, prefix);
  RunFor(3 * 60 * 1000);
  Stop();
  EXPECT_TRUE(prompter.Notices().empty());

  // 12:00 and 13:00 of 15 January 2027 in the zone, 17:00 and 18:00 UTC.
  const std::string noon = prefix + "27_015.012", one = prefix + "27_015.013";
  const CsvTable first = SameRowsAsTheArchive(noon);
  const CsvTable second = SameRowsAsTheArchive(one);
  ExpectInOrderWithin(first, "2027-01-15T17:58:30", "2027-01-15T18:00:00.000Z");
  ExpectInOrderWithin(second, "2027-01-15T18:00:00", "2027-01-15T18:01:30.001Z");
  EXPECT_GT(first.size(), 100u);
  EXPECT_GT(second.size(), 100u);
}

TEST_F(LiveCsvTest, ADiskThatFillsUpLeavesWholeRowsAndIsToldOnceWithoutHoldingUpTheRecording) {
  StartChainOfFourAtTwentyHertz();
  const std::string archive = dir / "full.arc";
  Record(host.Stream().recordTab.BTRecordArchive, archive);
  RunFor(3000);
  std::int64_t lifted = 0;
  {
    testing::FullDisk disk(std::filesystem::file_size(archive + ".csv") + 40000);
    // The first box stays open for five seconds; meanwhile space comes back.
    prompter.whileOpen = [&](const ScriptedPrompter::Box& box) {
      if (box.kind != ScriptedPrompter::BoxKind::Notice || lifted) return;
      RunFor(1000);
      disk.Lift();
      lifted = NowMs();
      RunFor(4000);
    };
    ASSERT_TRUE(RunUntil([&] { return lifted != 0; }, 30000));
  }
  RunFor(2000);
  Stop();

  std::vector<std::string> told;
  for (const auto& box : prompter.Notices()) told.push_back(box.caption + " | " + box.text);
  EXPECT_EQ(std::count(told.begin(), told.end(), "File Error | Unable to Write to " + archive + ".csv"), 1)
      << ::testing::PrintToString(told);
  const CsvTable rows = testing::ReadCheckedCsv(archive + ".csv");
  ASSERT_GT(rows.size(), 1u);
  // Rows written while the box was still open: the recording went on.
  const std::string afterLift = UtcOf(lifted + 500), boxClosed = UtcOf(lifted + 3500);
  EXPECT_TRUE(std::any_of(rows.begin() + 1, rows.end(),
                          [&](const auto& r) { return r[0] > afterLift && r[0] < boxClosed; }));
}

}  // namespace
}  // namespace qv
