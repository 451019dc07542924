// qvextract's tables as a script runs them: --csv refusing what is not an
// archive, and --report giving the exact figures of a run with a known gap
// and a silent port, from the run file and from its extracted archive.
#include "tests/upload/ExtractionFixture.h"

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdlib>
#include <random>

#include "sim/RunFileWriter.h"
#include "tests/support/CsvRead.h"
#include "tests/support/PacketBuilder.h"

namespace qv::testing {
namespace {

using ::testing::HasSubstr;

struct Result {
  int status;
  std::string out;
  std::string err;
};

class TableCommandsTest : public ExtractionTest {
 public:
  Result Run(const std::string& args) {
    const std::string out = dir / "stdout.txt";
    const std::string err = dir / "stderr.txt";
    const int raw = std::system((std::string(QV_EXTRACT_PROGRAM) + " " + args + " >" + out + " 2>" + err).c_str());
    Result r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(out), ReadText(err)};
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return r;
  }

  // Logger 3 records sequences 0 to 3, loses 4 to 6, records 7 to 9: a CTD
  // line on port 1 each time, three binary bytes on port 2 now and then; its
  // summary names instruments on ports 1, 2 and 5 (silent) and a pump on 4.
  std::string RunWithAGapAndASilentPort() {
    RunFileWriter w;
    w.SenderUnitId(3);
    for (int seq : {0, 1, 2, 3, 7, 8, 9}) {
      PortBytes ports;
      ports[0] = Text("T=1.5\r\n");
      if (seq <= 2 || seq == 8) ports[1] = Bytes{1, 2, 3};
      w.ArchivePacket(MakeDataPacket(3, static_cast<std::uint8_t>(seq), 1000u * static_cast<unsigned>(seq) + 500, ports));
    }
    RunSummaryRecord s;
    s.runNumber = 7;
    s.unitId = 3;
    s.portMeterType[1] = 3;
    s.portMeterType[2] = 4;
    s.portMeterType[4] = 7;
    s.portMeterType[5] = 3;
    w.Summary(s);
    return Write("run.007", w.Take());
  }
};

const char* const kHeading =
    "Logger Port    Records        Bytes      Lines  First stamp   Last stamp   Gaps     Lost  Longest interval";
const char* const kPort1 =
    "     3    1          7           49          7          500         9500      1        3              4000";
const char* const kPort2 =
    "     3    2          4           12          0          500         8500      1        3              6000";
const char* const kPort5 =
    "     3    5          0            0          0            -            -      -        -                 -  silent";
const char* const kLogger3 = "Logger 3: 7 records, sequence broken: 1 gap lost 3 records";

TEST_F(TableCommandsTest, TheReportOfARunWithAKnownGapAndASilentPortIsExact) {
  const std::string run = RunWithAGapAndASilentPort();
  const Result fromRun = Run("--report " + run);
  EXPECT_EQ(fromRun.status, 0) << fromRun.err;
  EXPECT_EQ(fromRun.out, run + " (run file)\n" + kHeading + "\n" + kPort1 + "\n" + kPort2 + "\n" + kPort5 + "\n" +
                             kLogger3 + "\n");
  EXPECT_THAT(Outputs(), ::testing::ElementsAre()) << "the report extracts out of sight";

  // The archive alone names no instrument, so it has no silent port.
  ASSERT_EQ(Run(run).status, 0);
  const Result fromArchive = Run("--report " + (dir / "archive.007"));
  EXPECT_EQ(fromArchive.status, 0);
  EXPECT_EQ(fromArchive.out,
            dir / "archive.007" + "\n" + kHeading + "\n" + kPort1 + "\n" + kPort2 + "\n" + kLogger3 + "\n");
}

TEST_F(TableCommandsTest, WhatIsNotAnArchiveGetsOneNoticeWithTheByteAndNoCsv) {
  const std::string run = RunWithAGapAndASilentPort();
  ASSERT_EQ(Run(run).status, 0);
  const Bytes archive = ReadFile(dir / "archive.007");
  const std::string cut = Write("cut.arc", Bytes(archive.begin(), archive.end() - 1));
  Bytes noise(2000);
  std::mt19937 rng(7);
  for (auto& b : noise) b = static_cast<std::uint8_t>(rng() | 2);  // never a marker of 1
  const std::string random = Write("noise.bin", noise);
  const std::size_t lastRecord = archive.size() - (32 + 7);
  const Result r = Run("--csv " + run + " " + random + " " + cut + " " + (dir / "archive.007"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Archive File Error: Record at Byte 0 of " + run + " Has Wrong Markers - Not an Archive\n" +
                       "Archive File Error: Record at Byte 0 of " + random + " Has Wrong Markers - Not an Archive\n" +
                       "Archive File Error: Record at Byte " + std::to_string(lastRecord) + " of " + cut +
                       " Runs Past End of File - Not an Archive\n");
  EXPECT_FALSE(std::filesystem::exists(run + ".csv"));
  EXPECT_FALSE(std::filesystem::exists(random + ".csv"));
  EXPECT_FALSE(std::filesystem::exists(cut + ".csv"));
  const CsvTable rows = ReadCheckedCsv(dir / "archive.007.csv");
  EXPECT_EQ(rows.size(), 1u + 7 + 4);  // the header, seven lines, four binary rows

  const Result report = Run("--report " + random + " " + cut);
  EXPECT_EQ(report.status, 1);
  EXPECT_EQ(report.out, "");
  EXPECT_THAT(report.err, HasSubstr("Record at Byte " + std::to_string(lastRecord) + " of " + cut));
}

// The CSV the host wrote while recording has the PC times, which the archive
// lacks: writing the archive's CSV over it would lose them.
TEST_F(TableCommandsTest, TheCsvOfARecordingIsNotReplaced) {
  const std::string run = RunWithAGapAndASilentPort();
  ASSERT_EQ(Run(run).status, 0);
  const std::string archive = dir / "archive.007";
  const std::string live = "pc_time_utc,stamp,logger_id,sequence,port,kind,text\r\n"
                           "2027-01-15T17:00:00.010Z,500,3,0,1,text,T=1.5\r\n";
  std::ofstream(archive + ".csv", std::ios::binary) << live;
  const Result r = Run("--csv " + archive);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Archive File Error: " + archive + ".csv Holds the PC Times of a Recording and Is Kept - "
                                                      "Write to Another Folder with -o\n");
  EXPECT_EQ(ReadText(archive + ".csv"), live);
  std::filesystem::create_directory(dir / "out");
  EXPECT_EQ(Run("--csv -o " + (dir / "out") + " " + archive).status, 0);
  EXPECT_EQ(ReadCheckedCsv(dir / "out/archive.007.csv").size(), 12u);
  // One written from the archive before is replaced.
  EXPECT_EQ(Run("--csv -o " + (dir / "out") + " " + archive).status, 0);
}

}  // namespace
}  // namespace qv::testing
