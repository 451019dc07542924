// The CSV of an archive file: what an extracted archive gives, and files
// that are not whole archive records, refused with the byte where they go
// wrong and nothing written for them.
#include "tests/upload/ExtractionFixture.h"

#include <gmock/gmock.h>

#include <random>

#include "datatable/ArchiveTables.h"
#include "tests/support/CsvRead.h"
#include "tests/support/PacketBuilder.h"

namespace qv::testing {
namespace {

using ::testing::ElementsAre;

// An archive record of logger `id` with the given port texts (ports 1..9).
Bytes Record(std::uint8_t id, std::uint8_t sequence, std::uint32_t time,
             const std::vector<std::pair<int, std::string>>& ports) {
  PortBytes bytes;
  for (const auto& [port, text] : ports) bytes[static_cast<std::size_t>(port - 1)] = Bytes(text.begin(), text.end());
  DataPacket p;
  p.header.loggerId = id;
  p.header.sequence = sequence;
  p.header.timeStamp = time;
  DataPorts spans;
  for (std::size_t k = 0; k < spans.size(); ++k) spans[k] = bytes[k];
  p.SetPorts(spans);
  return p.EncodeArchive();
}

class ArchiveCsvTest : public ExtractionTest {
 public:
  Bytes archive;
  void Add(const Bytes& record) { archive.insert(archive.end(), record.begin(), record.end()); }
};

constexpr std::uint32_t kNoon = 1'718'452'800u;

TEST_F(ArchiveCsvTest, TheCsvOfAnExtractedArchiveHoldsTheMultiplexedText) {
  RunBytes run;
  run.Mux(kRecArchiveMux1, kNoon, "T=1\r\nT=").Mux(kRecArchiveMux1, kNoon + 60, "2\r\n");
  run.Mux(kRecAnalogMux, kNoon + 60, std::string("\x0F\xA0", 2));
  Extract(run);
  const std::string extracted = dir / "archive.007";
  EXPECT_TRUE(WriteArchiveCsv(extracted, extracted + ".csv", prompter));
  EXPECT_EQ(ReadText(extracted + ".csv"),
            "pc_time_utc,stamp,logger_id,sequence,port,kind,text\r\n"
            ",1718452800,2,0,1,text,T=1\r\n"
            // Begun in the first packet, ended in the second.
            ",1718452800,2,0,1,text,T=2\r\n"
            ",1718452860,2,1,9,hex,0F A0\r\n");
  ReadCheckedCsv(extracted + ".csv");
}

TEST_F(ArchiveCsvTest, PortCountsThatDoNotAddUpAreToldAndTheBytesHeldAreRead) {
  Add(Record(1, 1, kNoon, {{1, "good\r\n"}}));
  Bytes odd = Record(1, 2, kNoon, {{1, "more\r\n"}});
  WriteLE16(odd.data() + 10, 2);  // port counts of 2 in a payload of 6
  Add(odd);
  const std::string path = Write("archive.001", archive);
  EXPECT_FALSE(WriteArchiveCsv(path, path + ".csv", prompter));
  EXPECT_THAT(NoticeLines(), ElementsAre("Archive File Error | Port Counts of Record at Byte 38 of " + path +
                                         " Do Not Match Its Length"));
  const CsvTable rows = ReadCheckedCsv(path + ".csv");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2][6], "mo");
}

// What qvextract --csv meets when it is given the wrong file.
TEST_F(ArchiveCsvTest, AFileThatIsNotWholeArchiveRecordsIsRefusedWithTheByteAndGetsNoCsv) {
  const Bytes good = Concat(Record(2, 0, kNoon, {{1, "a\r\n"}}), Record(2, 1, kNoon + 1, {{1, "b\r\n"}}));
  Bytes noTrailer = good;
  noTrailer[good.size() - 4] = 0;  // the second record's trailer, at byte 35 + 4
  Bytes random(4000);
  std::mt19937 rng(19);
  for (auto& b : random) b = static_cast<std::uint8_t>(rng());
  random[0] = 0x5A;
  RunBytes run;
  run.Add(kRecSenderUnitId, Bytes{0, 2}).Mux(kRecArchiveMux1, kNoon, "T=1\r\n");
  struct Case {
    const char* name;
    Bytes bytes;
    std::string problem;
  };
  const Case cases[] = {
      {"run.007", run.bytes, "Record at Byte 0 of %s Has Wrong Markers - Not an Archive"},
      {"random.bin", random, "Record at Byte 0 of %s Has Wrong Markers - Not an Archive"},
      {"cut.arc", Bytes(good.begin(), good.end() - 3), "Record at Byte 35 of %s Runs Past End of File - Not an Archive"},
      {"headless.arc", Bytes(good.begin(), good.begin() + 35 + 20), "Record at Byte 35 of %s Runs Past End of File - Not an Archive"},
      {"trailer.arc", noTrailer, "Record at Byte 35 of %s Has No \"####\" Trailer - Not an Archive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.Clear();
    const std::string path = Write(c.name, c.bytes);
    // An earlier CSV of the same name is no casualty.
    std::ofstream(path + ".csv") << "kept";
    EXPECT_FALSE(WriteArchiveCsv(path, path + ".csv", prompter));
    std::string problem = c.problem;
    problem.replace(problem.find("%s"), 2, path);
    EXPECT_THAT(NoticeLines(), ElementsAre("Archive File Error | " + problem));
    EXPECT_EQ(ReadText(path + ".csv"), "kept");
    EXPECT_FALSE(std::filesystem::exists(path + ".csv.part"));
  }
}

TEST_F(ArchiveCsvTest, ATrailerThatLostItsLastTwoBytesIsStillARecord) {
  Bytes lost = Record(2, 0, kNoon, {{1, "a\r\n"}});
  lost[lost.size() - 2] = lost[lost.size() - 1] = 0;  // as the logger sometimes writes it
  Add(lost);
  Add(Record(2, 1, kNoon, {{1, "b\r\n"}}));
  const std::string path = Write("archive.002", archive);
  EXPECT_TRUE(WriteArchiveCsv(path, path + ".csv", prompter));
  EXPECT_EQ(ReadCheckedCsv(path + ".csv").size(), 3u);
}

}  // namespace
}  // namespace qv::testing
