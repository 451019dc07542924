// The coverage figures of a file of archive records (per port what it
// recorded and which breaks of its logger's sequence fell inside its span,
// per logger whether the sequence ran unbroken, each port's bytes per record
// along the run), and the pieces of a CSV row that the table of recorded
// cases does not reach.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datatable/Coverage.h"
#include "datatable/CsvRows.h"

namespace qv {
namespace {

using ::testing::ElementsAre;
using Bytes = std::vector<std::uint8_t>;

Bytes Record(std::uint8_t loggerId, std::uint8_t sequence, std::uint32_t stamp,
             const std::vector<std::pair<int, std::string>>& ports) {
  std::array<Bytes, kDataPorts> bytes;
  for (const auto& [port, text] : ports) bytes[static_cast<std::size_t>(port - 1)] = Bytes(text.begin(), text.end());
  DataPacket p;
  p.header.loggerId = loggerId;
  p.header.sequence = sequence;
  p.header.timeStamp = stamp;
  DataPorts spans;
  for (std::size_t k = 0; k < spans.size(); ++k) spans[k] = bytes[k];
  p.SetPorts(spans);
  return p.EncodeArchive();
}

const PortCoverage& PortOf(const Coverage& c, int loggerId, int port) {
  for (const PortCoverage& p : c.ports)
    if (p.loggerId == loggerId && p.port == port) return p;
  throw std::runtime_error("no such port");
}

TEST(CoverageTest, PortsCountWhatTheyRecordedAndTheBreaksWithinTheirSpan) {
  CoverageCounter counter;
  // Logger 2: 0 1 2 | 6 7 (three lost) | 7 again | 8 ... 255 0 (a wrap, no break).
  counter.AddRecord(Record(2, 0, 100, {{1, "a\r\nb"}, {3, std::string("\x01\x02", 2)}}));
  counter.AddRecord(Record(2, 1, 200, {{1, "c\r\n"}}));
  counter.AddRecord(Record(2, 2, 300, {{1, "d\r\n"}}));
  counter.AddRecord(Record(2, 6, 700, {{1, "e\r\n"}, {4, "late\r\n"}}));
  counter.AddRecord(Record(2, 7, 800, {{1, "f\r\n"}}));
  counter.AddRecord(Record(2, 7, 800, {{1, "f\r\n"}}));
  counter.AddRecord(Record(1, 0, 5, {{9, "09-12-26\t13:40:05.120 Start Sample 1\r\n"}}));
  counter.ExpectPort(2, 5);
  counter.ExpectPort(3, 1);
  const Coverage c = counter.Finish();

  const PortCoverage& one = PortOf(c, 2, 1);
  EXPECT_EQ(one.records, 6u);
  EXPECT_EQ(one.bytes, 4u + 5 * 3);
  EXPECT_EQ(one.lines, 6u);  // a, bc, d, e, f, f
  EXPECT_EQ(one.firstStamp, 100u);
  EXPECT_EQ(one.lastStamp, 800u);
  EXPECT_EQ(one.gaps, 1u);
  EXPECT_EQ(one.lost, 3u);
  EXPECT_EQ(one.longestInterval, 400u);
  EXPECT_FALSE(one.expected);

  const PortCoverage& binary = PortOf(c, 2, 3);
  EXPECT_EQ(binary.records, 1u);
  EXPECT_EQ(binary.lines, 0u);
  EXPECT_EQ(binary.gaps, 0u) << "the break came after its last record";
  const PortCoverage& late = PortOf(c, 2, 4);
  EXPECT_EQ(late.gaps, 0u) << "the break came before its first record";
  EXPECT_EQ(late.lines, 1u);
  EXPECT_EQ(PortOf(c, 1, 9).lines, 1u);  // a note counts as a line

  const PortCoverage& silent = PortOf(c, 2, 5);
  EXPECT_TRUE(silent.expected);
  EXPECT_EQ(silent.records, 0u);
  ASSERT_EQ(c.loggers.size(), 3u);
  EXPECT_EQ(c.loggers[0].loggerId, 1);
  EXPECT_TRUE(c.loggers[0].Unbroken());
  EXPECT_EQ(c.loggers[1].records, 6u);
  EXPECT_EQ(c.loggers[1].gaps, 1u);
  EXPECT_EQ(c.loggers[1].lost, 3u);
  EXPECT_EQ(c.loggers[1].repeats, 1u);
  EXPECT_EQ(c.loggers[2].records, 0u);

  const std::vector<std::string> table = CoverageTable(c);
  EXPECT_THAT(std::vector<std::string>(table.end() - 3, table.end()),
              ElementsAre("Logger 1: 1 records, sequence unbroken",
                          "Logger 2: 6 records, sequence broken: 1 gap lost 3 records, 1 repeated",
                          "Logger 3: no records"));
  EXPECT_THAT(table[5], ::testing::EndsWith("  silent"));
}

// Lost records are empty ones along the run, so a gap shows as a dip; a
// port that goes quiet part way shows as a fall to zero.
TEST(CoverageTest, BytesPerRecordAlongTheRunShowGapsAndSilence) {
  CoverageCounter counter;
  std::uint8_t sequence = 0;
  for (int i = 0; i < 3000; ++i) {
    if (i == 1000) sequence = static_cast<std::uint8_t>(sequence + 200);  // 200 lost
    std::vector<std::pair<int, std::string>> ports = {{1, std::string(10, 'x')}};
    if (i < 2000) ports.push_back({2, std::string(4, 'y')});
    counter.AddRecord(Record(4, sequence++, static_cast<std::uint32_t>(i), ports));
  }
  const Coverage c = counter.Finish();
  ASSERT_EQ(c.loggers.size(), 1u);
  const std::uint64_t width = c.loggers[0].binWidth;
  EXPECT_EQ(width, 8u) << "3200 records in at most 512 bins";
  const auto& one = PortOf(c, 4, 1).bytesPerRecord;
  const auto& two = PortOf(c, 4, 2).bytesPerRecord;
  ASSERT_EQ(one.size(), 400u);
  ASSERT_EQ(two.size(), one.size());
  EXPECT_DOUBLE_EQ(one[0], 10.0);
  EXPECT_DOUBLE_EQ(one[1000 / width + 5], 0.0) << "inside the gap";
  EXPECT_DOUBLE_EQ(one.back(), 10.0);
  EXPECT_DOUBLE_EQ(two[10], 4.0);
  EXPECT_DOUBLE_EQ(two.back(), 0.0) << "quiet from record 2200 on";
  EXPECT_EQ(PortOf(c, 4, 2).gaps, 1u);
}

TEST(CsvRowsTest, ALineThatNeverEndsIsCutBetweenCharacters) {
  struct Rows : CsvRowSink {
    std::vector<std::string> texts;
    void Row(const CsvRow& row) override { texts.emplace_back(row.text); }
  } sink;
  CsvRows rows(sink);
  // 65535 bytes of "a", then a two-byte character across the limit.
  std::string text(CsvRows::kLongestLine - 1, 'a');
  text += "\xC3\xA9";
  text += "b";
  std::size_t sent = 0;
  std::uint8_t sequence = 0;
  while (sent < text.size()) {
    const std::size_t take = std::min<std::size_t>(4000, text.size() - sent);
    rows.AddRecord(Record(2, sequence++, 0, {{1, text.substr(sent, take)}}));
    sent += take;
  }
  rows.Finish();
  ASSERT_EQ(sink.texts.size(), 2u);
  EXPECT_EQ(sink.texts[0], std::string(CsvRows::kLongestLine - 1, 'a'));
  EXPECT_EQ(sink.texts[1], "\xC3\xA9" "b");
}

TEST(CsvRowsTest, AnAnnotationIsTheTimeTextABlankAndANote) {
  EXPECT_TRUE(IsAnnotationLine("09-12-26\t13:40:05.120 End Sample 5"));
  EXPECT_FALSE(IsAnnotationLine("09-12-26\t13:40:05.120"));
  EXPECT_FALSE(IsAnnotationLine("09-12-26\t13:40:05.120 "));
  EXPECT_FALSE(IsAnnotationLine("09-12-26 13:40:05.120 note"));
  EXPECT_FALSE(IsAnnotationLine("9-12-26\t13:40:05.120 note"));
}

TEST(UtcMillisTest, IsoEightySixOhOneWithMillisecondsAndZ) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "1970-01-01T00:00:00.000Z"},
      {1'800'032'400'010, "2027-01-15T17:00:00.010Z"},
      {951'782'400'999, "2000-02-29T00:00:00.999Z"},
      {4'102'444'799'120, "2099-12-31T23:59:59.120Z"},
      {-1, "1969-12-31T23:59:59.999Z"},
  };
  for (const auto& [ms, text] : cases) {
    std::string out;
    AppendUtcMillis(ms, out);
    EXPECT_EQ(out, text) << ms;
  }
}

}  // namespace
}  // namespace qv
