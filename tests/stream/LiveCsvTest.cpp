// The CSV of a recording, as a table of cases: each case's packets are
// recorded into an archive with its live CSV, and the archive's CSV is then
// written as qvextract writes it; both must hold the expected rows, the live
// one with the PC time of the packet that completed each row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datatable/ArchiveTables.h"
#include "datatable/CsvRows.h"
#include "tests/stream/StreamFixture.h"
#include "tests/support/CsvRead.h"

namespace qv::testing {
namespace {

struct Packet {
  std::uint8_t loggerId;
  std::uint32_t stamp;
  std::vector<std::pair<int, std::string>> ports;  // port 1..9, its bytes
};

struct Row {
  int begun;  // the packet where it began, 0-based: its stamp and sequence
  int done;   // the packet that completed it: its PC time
  int port;
  const char* kind;
  std::string text;
};

struct Case {
  const char* name;
  std::vector<Packet> packets;
  std::vector<Row> rows;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

constexpr std::int64_t kPcTimeMs = 1'800'032'400'000;  // 2027-01-15T17:00:00.000Z
std::int64_t PcTimeOf(int packet) { return kPcTimeMs + 250 * packet + 10; }

const std::string kTime = "09-12-26\t13:40:05.120";

const Case kCases[] = {
    {"TextAndHexInOneRecord",
     {{2, 1000, {{1, "T= 12.50, S=35.1\r\n"}, {2, std::string("\x01\x7F\x00\xFE", 4)}, {3, "ok\n"}}}},
     {{0, 0, 1, "text", "T= 12.50, S=35.1"}, {0, 0, 2, "hex", "01 7F 00 FE"}, {0, 0, 3, "text", "ok"}}},
    {"ALineSplitAcrossRecords",
     {{2, 1000, {{3, "$GPGGA,12"}}},
      {2, 1050, {{3, "00.00*5C\r"}, {1, "PX5 1\nPX5 2\n\n"}}},
      {2, 1100, {{3, "\n$GPRMC,x\r\n"}}}},
     {{1, 1, 1, "text", "PX5 1"}, {1, 1, 1, "text", "PX5 2"}, {0, 1, 3, "text", "$GPGGA,1200.00*5C"},
      {2, 2, 3, "text", "$GPRMC,x"}}},
    {"Utf8AndLatin1Bytes",
     {{3, 7, {{1, "T=4.1 \xC2\xB0" "C\r\n"}, {2, "T=4.1 \xB0" "C\r\n"}, {4, "Z\xC3"}}},
      {3, 8, {{4, "\xBCrich\r\n"}, {5, "\xED\xA0\x80 \xF4\x90\x80\x80\r\n"}}}},
     {{0, 0, 1, "text", "T=4.1 \xC2\xB0" "C"},
      {0, 0, 2, "text", "T=4.1 \xC2\xB0" "C"},
      // A UTF-8 character split across two records is joined whole.
      {0, 1, 4, "text", "Z\xC3\xBCrich"},
      // A surrogate and a code point above U+10FFFF are no UTF-8: Latin-1 each byte.
      {1, 1, 5, "text", "\xC3\xAD\xC2\xA0\xC2\x80 \xC3\xB4\xC2\x90\xC2\x80\xC2\x80"}}},
    {"TwelveThirtyFourFiftySix",
     {{4, 0, {{6, "12 34 56\r\n"}}}, {4, 1, {{6, "\x12\x34\x56"}}}},
     {{0, 0, 6, "text", "12 34 56"}, {1, 1, 6, "hex", "12 34 56"}}},
    {"AnAnnotationAndThePcTime",
     {{PcLoggerId, 500, {{1, "CTD 1\r\n"}, {9, kTime + " Start Sample 5\r\n"}}},
      {PcLoggerId, 1000, {{9, kTime + "\r\n"}}},
      {2, 1000, {{9, kTime + " not the PC Logger's\r\n"}}}},
     {{0, 0, 1, "text", "CTD 1"},
      {0, 0, 9, "note", kTime + " Start Sample 5"},
      {1, 1, 9, "text", kTime},
      {2, 2, 9, "text", kTime + " not the PC Logger's"}}},
    {"AnEmptyPortAndQuotes",
     {{2, 5, {{1, ""}, {2, "a,\"b\"\r\n"}, {3, ""}, {4, "\r\n\r\n"}}}, {2, 6, {{9, "tail"}}}},
     // The line the file ends in is written too.
     {{0, 0, 2, "text", "a,\"b\""}, {1, 1, 9, "text", "tail"}}},
};

class LiveCsvTable : public StreamFixture, public ::testing::WithParamInterface<Case> {
 public:
  std::array<std::uint8_t, 256> sequence{};
  void Record(const std::vector<Packet>& packets) {
    Start(record().BTRecordArchive, archive);
    ASSERT_EQ(stream.RecordingMode(), RecordingMode::Archive);
    for (std::size_t i = 0; i < packets.size(); ++i) {
      const Packet& p = packets[i];
      PortBytes bytes;
      for (const auto& [port, text] : p.ports) bytes[static_cast<std::size_t>(port - 1)] = Bytes(text.begin(), text.end());
      stream.SetPcTime(PcTimeOf(static_cast<int>(i)));
      EXPECT_EQ(Feed(MakeDataPacket(p.loggerId, sequence[p.loggerId]++, p.stamp, bytes)).outcome,
                PacketOutcome::Recorded);
    }
    record().BTStopRecord.UserClick();
  }
  const std::string archive = dir / "archive.dat";
};

TEST_P(LiveCsvTable, LiveAndOfflineGiveTheSameRows) {
  const Case& c = GetParam();
  Record(c.packets);
  ASSERT_TRUE(WriteArchiveCsv(archive, dir / "offline.csv", prompter));
  EXPECT_TRUE(prompter.Notices().empty());
  const CsvTable live = ReadCheckedCsv(archive + ".csv");
  const CsvTable offline = ReadCheckedCsv(dir / "offline.csv");
  ASSERT_EQ(live.size(), c.rows.size() + 1);
  ASSERT_EQ(offline.size(), live.size());
  const std::vector<std::string> header = {"pc_time_utc", "stamp", "logger_id", "sequence", "port", "kind", "text"};
  EXPECT_EQ(live[0], header);
  EXPECT_EQ(offline[0], header);
  for (std::size_t i = 0; i < c.rows.size(); ++i) {
    SCOPED_TRACE(i);
    const Row& r = c.rows[i];
    const Packet& from = c.packets[static_cast<std::size_t>(r.begun)];
    int sequenceThen = 0;
    for (int k = 0; k < r.begun; ++k) sequenceThen += c.packets[static_cast<std::size_t>(k)].loggerId == from.loggerId;
    std::string pcTime;
    AppendUtcMillis(PcTimeOf(r.done), pcTime);
    const std::vector<std::string> expected = {pcTime, std::to_string(from.stamp), std::to_string(from.loggerId),
                                               std::to_string(sequenceThen), std::to_string(r.port), r.kind, r.text};
    EXPECT_EQ(live[i + 1], expected);
    std::vector<std::string> withoutPcTime = expected;
    withoutPcTime[0].clear();
    EXPECT_EQ(offline[i + 1], withoutPcTime);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LiveCsvTable, ::testing::ValuesIn(kCases), CaseName());

}  // namespace
}  // namespace qv::testing
