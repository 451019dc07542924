// Extraction onto a disk that fills up (a cap on file sizes, no root): the
// archive keeps whole records, the first ones of what a roomy disk would
// hold, and the failure is told once, whether it shows while writing or only
// when the files are closed; qvextract tells it in one line and fails.
#include "tests/upload/ExtractionFixture.h"

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdlib>

#include "tests/support/FullDisk.h"

namespace qv::testing {
namespace {

using ::testing::ElementsAre;

// `packets` archive packets of about 1 KB each, and raw port 1 bytes when asked.
RunBytes BigRun(int packets, int rawRecords = 0) {
  RunBytes run;
  run.Add(kRecBattery, Text("b"));
  for (int i = 0; i < packets; ++i) {
    Bytes data(1004, static_cast<std::uint8_t>('a' + i % 26));
    WriteLE32(data.data(), static_cast<std::uint32_t>(60 * i));  // each its own packet
    run.Add(kRecArchiveMux1 + i % 4, data);
  }
  for (int i = 0; i < rawRecords; ++i) run.Add(kRecMeter1, Text(std::string(100, 'r')));
  return run;
}

// The archive's records are the first ones of the whole archive, each whole.
void ExpectWholeFirstRecords(const std::vector<ArchiveRecord>& got,
                             const std::vector<ArchiveRecord>& whole) {
  ASSERT_LT(got.size(), whole.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].head.sequence, whole[i].head.sequence) << i;
    EXPECT_EQ(got[i].ports, whole[i].ports) << i;
    EXPECT_EQ(got[i].trailer, Text("####")) << i;
  }
}

TEST_F(ExtractionTest, OntoAFullDiskTheArchiveKeepsWholeRecordsAndTheFailureIsToldOnce) {
  struct Case {
    const char* name;
    int packets;
    int rawRecords;
    std::uint64_t cap;
    std::vector<std::string> failed;  // in the one notice
  };
  const Case cases[] = {
      // More than the archive's buffer: it fails at a write in the middle.
      {"while writing", 400, 0, 300'000, {"archive.007"}},
      // All of it waits in the buffers until the files are closed.
      {"at the close", 100, 0, 50'000, {"archive.007"}},
      {"raw files too", 100, 600, 50'000, {"archive.007", "Port1.007"}},
  };
  std::filesystem::create_directory(dir / "roomy");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.Clear();
    const std::string path = Write("run.007", BigRun(c.packets, c.rawRecords).bytes);
    extractor.SetOutputFolder(dir / "roomy");
    extractor.ExtractRunFile(path, kExtractArchiveAndRaw);
    extractor.SetOutputFolder("");
    ASSERT_TRUE(prompter.boxes.empty());
    {
      FullDisk disk(c.cap);
      extractor.ExtractRunFile(path, kExtractArchiveAndRaw);
    }
    ASSERT_LE(std::filesystem::file_size(dir / "archive.007"), c.cap);
    ExpectWholeFirstRecords(Archive(), Archive("roomy/archive.007"));
    std::string paths;
    for (const std::string& f : c.failed) paths += (paths.empty() ? "" : ", ") + (dir / f);
    EXPECT_THAT(NoticeLines(), ElementsAre("File Extraction Error | Unable to write " + paths));
    EXPECT_EQ(ReadText(dir / "Battery.007"), "b");  // what fitted is kept
  }
}

TEST_F(ExtractionTest, QvextractOntoAFullDiskSaysSoInOneLineAndFails) {
  const std::string run = Write("run.007", BigRun(100).bytes);
  const std::string err = dir / "stderr.txt";
  int raw = -1;
  {
    FullDisk disk(50'000);
    raw = std::system((std::string(QV_EXTRACT_PROGRAM) + " " + run + " 2>" + err).c_str());
  }
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(ReadText(err), "File Extraction Error: Unable to write " + (dir / "archive.007") + "\n");
  const auto records = Archive();
  EXPECT_GT(records.size(), 10u);
  EXPECT_LE(std::filesystem::file_size(dir / "archive.007"), 50'000u);
}

}  // namespace
}  // namespace qv::testing
