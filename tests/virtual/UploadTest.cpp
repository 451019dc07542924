// Run files home from the simulated logger in virtual time: Get Logger
// Directory, select, upload and extract, with and without the faults of a
// real line, cancelled, over files already there, and against a directory
// that misreports sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/Format.h"
#include "tests/support/FullDisk.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/VirtualHostFixture.h"

namespace qv {
namespace {

using Bytes = std::vector<std::uint8_t>;
// The item selected in HostSetupCB so the host's line matches the 115200 baud that Start gives the
// simulated logger; the line-rate cases below pair each baud with its own item instead.
constexpr int k115200 = 11;  // the host's line setting item

// Reads a whole file into bytes through stream-buffer iterators; a path that cannot be opened
// gives an empty vector, so a comparison with the flash contents then fails rather than throwing.
Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every upload test drives the Upload tab through these helpers and compares what lands in the
// scratch folder with the runs the simulated logger holds in its flash.
class UploadTest : public testing::VirtualHostFixture {
 public:
  // Every run file, archive and summary of these tests is written here, and each file dialog is
  // answered with a path inside it.
  testing::ScratchDir dir{"qvupload"};

  // The logger at 115200 baud with `runs` runs and, when asked, a large one.
  void Start(SimOptions options) {
    // The baud is forced whatever the caller set, so the host's 115200 item selected below is the
    // one that fits; a test needing another rate starts the logger itself, as the line-rate test
    // does.
    options.line.baud = 115200;
    StartLogger(options);
    StartHostOnCom1();
    host.Link().hostPortForm.HostSetupCB.UserSelect(k115200);
    // Waiting for Standby ensures the host has heard the logger at the new rate before a directory
    // request goes out.
    ASSERT_TRUE(RunUntil([&] { return host.Logger().operationState == OperationState::Standby; }, 5000));
  }
  // The runs stored in the simulated logger, the reference each uploaded file is compared with
  // byte for byte.
  const std::vector<StoredRun>& Runs() const { return backend.Logger().Logger().Runs(); }
  UploadTab& Tab() { return host.Upload(); }
  // The host's upload state, read for bytes received, duplicate blocks and the upload folder.
  const RunUpload& Upload() { return host.RunFiles().upload; }

  // Waits until the list shows exactly one line per stored run; selecting by index before that
  // could name a line that is not there yet.
  void GetDirectory() {
    Tab().BTGetDirectory.UserClick();
    ASSERT_TRUE(RunUntil([&] { return Tab().LBProfiles.Lines().size() == Runs().size(); }, 5000));
  }
  // Selects every run and uploads it into the scratch folder, to its end.
  void UploadAll(std::int64_t maxMs = 600000) {
    // The directory comes first so that every index selected below exists in the list.
    GetDirectory();
    for (std::size_t i = 0; i < Runs().size(); ++i)
      Tab().LBProfiles.UserSetSelected(static_cast<int>(i), true);
    // The dialog's answer sets the upload folder, which the first test checks against the scratch
    // folder; the files themselves are named by run number.
    prompter.files.push_back(dir / "run.xxx");
    Tab().BTUpload.UserClick();
    // The upload must be running right after the click, or the wait below would pass at once and
    // check nothing.
    ASSERT_TRUE(host.RunFiles().State().InProgress());
    ASSERT_TRUE(RunUntil([&] { return !host.RunFiles().State().InProgress(); }, maxMs));
    // Gives the host's acknowledge of the last block time to reach the logger, so counters such as
    // filesServed are read after it.
    RunFor(200);  // the last acknowledge reaches the logger
  }
  // The run number padded to three digits: run 7 gives run.007, run 12 gives run.012.
  std::string Name(const StoredRun& run) const { return Format("run.%03d", run.runNumber); }
  // A missing file reads as empty and so fails the comparison with the flash bytes.
  void ExpectFilesAsInTheFlash() {
    for (const StoredRun& run : Runs())
      EXPECT_TRUE(ReadFile(dir / Name(run)) == *run.bytes) << Name(run) << " differs";
  }
  // Each notice flattened to "caption | text" so whole notices compare as plain strings.
  std::vector<std::string> NoticeLines() const {
    std::vector<std::string> lines;
    for (const auto& b : prompter.Notices()) lines.push_back(b.caption + " | " + b.text);
    return lines;
  }
};

// Two ordinary runs and one of a megabyte are uploaded together and extracted, then the files,
// captions, progress and logger state are checked.
TEST_F(UploadTest, ThreeRunsOneOfThemAMegabyteComeHomeAsTheyAreInTheFlashAndAreExtracted) {
  SimOptions options;
  options.runs = 2;
  options.largeRunBytes = 1 << 20;
  Start(options);
  // Two ordinary runs and the large one make three, the large one last, as the size check below
  // relies on.
  ASSERT_EQ(Runs().size(), 3u);
  ASSERT_GE(Runs()[2].bytes->size(), std::size_t{1} << 20);
  // Filled by the peer below, which reads the caption on each step of virtual time and keeps a
  // value only when it differs from the last kept, so the expected list holds the distinct
  // captions in order, starting with the empty one before the upload.
  std::vector<std::string> progress;  // "File n of m" as it changes
  time.AddPeer([&](std::int64_t) {
    const std::string& now = Tab().LBUploadFiles.Caption();
    if (progress.empty() || progress.back() != now) progress.push_back(now);
  });
  const std::int64_t start = time.NowMs();
  UploadAll();
  // Virtual milliseconds turned to seconds for the printed rate: 1,100,000 bytes in 110 s would
  // print 10000 bytes a second.
  const double seconds = static_cast<double>(time.NowMs() - start) / 1000.0;
  std::size_t bytes = 0;
  for (const StoredRun& run : Runs()) bytes += run.bytes->size();
  std::cout << "upload of " << bytes << " bytes at 115200 baud in virtual time: " << seconds
            << " s, " << static_cast<int>(static_cast<double>(bytes) / seconds) << " bytes a second\n";

  ExpectFilesAsInTheFlash();
  // Each run gets an archive and a summary but no port file, as the extraction here writes the QV
  // archive only.
  for (const StoredRun& run : Runs()) {
    const std::string n = Format("%03d", run.runNumber);
    EXPECT_TRUE(std::filesystem::exists(dir / ("archive." + n))) << n;
    EXPECT_TRUE(std::filesystem::exists(dir / ("Summary." + n))) << n;
    EXPECT_FALSE(std::filesystem::exists(dir / ("Port1." + n))) << "QV Archive only";
  }
  EXPECT_EQ(NoticeLines(), std::vector<std::string>{});
  EXPECT_EQ(Tab().UpLoadRun.Caption(), "Upload is Complete");
  EXPECT_EQ(Tab().UpLoadPB.Position(), 100);
  EXPECT_EQ(Tab().CSError.Caption(), "Duplicate Packets:  0");
  // The folder of the dialog's answer, with the run.xxx name dropped.
  EXPECT_EQ(Upload().UploadFolder(), dir.Path());
  EXPECT_EQ(progress, (std::vector<std::string>{"", "File 1 of 3", "File 2 of 3", "File 3 of 3",
                                                "Files in " + dir.Path().string()}));
  // Once the upload ends no run in the directory table is left selected for upload.
  for (const RunDirectoryRow& row : host.RunFiles().Table().rows) EXPECT_FALSE(row.UploadSelected);
  RunFor(1000);
  // A second after the end the timeout label reads 9999 and the main timeout timer is off, so
  // nothing of the upload's supervision is still running.
  EXPECT_EQ(Tab().Label31.Caption(), "Timeout 9999");
  EXPECT_FALSE(host.Main().TTimeout.Enabled());
  // The logger counts three files served and is back in Standby, so it was released after the last
  // acknowledge.
  EXPECT_EQ(Logger().upload.filesServed, 3u);
  EXPECT_EQ(Logger().operationState, OperationState::Standby);
}

// A named fault: set changes the simulator options before Start, so the logger comes up with the
// fault already in force.
struct Fault {
  const char* name;
  void (*set)(SimOptions&);
};

class UploadFaultTest : public UploadTest, public ::testing::WithParamInterface<Fault> {
 public:
  // The peer runs on each step of virtual time and adds each rise of DuplicateBlocks to
  // duplicates; a fall, as when the host's count starts over, only moves lastCount_, so duplicates
  // sums the rises over every file. E.g. 0, 4, 4, 0, 3 adds up to 7.
  UploadFaultTest() {
    // The duplicates the host counts, file by file.
    time.AddPeer([this](std::int64_t) {
      const std::int32_t now = Upload().DuplicateBlocks();
      if (now > lastCount_) duplicates += now - lastCount_;
      lastCount_ = now;
    });
  }
  // The running total of duplicates the host counted, across files.
  std::int64_t duplicates = 0;

 private:
  // The host's count at the previous step, against which each rise is measured.
  std::int32_t lastCount_ = 0;
};

TEST_P(UploadFaultTest, TheFilesStillComeHomeAsTheyAreInTheFlash) {
  SimOptions options;
  options.runs = 2;
  options.largeRunBytes = 1 << 20;
  // A fixed seed makes the random faults fall on the same blocks on every run of the test.
  options.seed = 7;
  // Applies this case's fault to the options before the logger starts.
  GetParam().set(options);
  Start(options);
  UploadAll();
  ExpectFilesAsInTheFlash();
  EXPECT_EQ(Tab().UpLoadRun.Caption(), "Upload is Complete");
  EXPECT_EQ(NoticeLines(), std::vector<std::string>{});
  const SimSnapshot s = Logger();
  std::cout << GetParam().name << ": " << s.upload.blocksCorrupted << " corrupted, "
            << s.upload.acksLost << " acknowledges lost (" << duplicates << " duplicates counted), "
            << s.uploadRequestsIgnored << " requests ignored, " << s.upload.stalls << " stalls, "
            << s.upload.blocksResent << " blocks resent\n";
  // With one block in ten spoiled over about a megabyte, more than ten spoiled blocks show the
  // fault really struck.
  if (options.uploadCorruptRate > 0) {
    EXPECT_GT(s.upload.blocksCorrupted, 10u);
  }
  // Each lost acknowledge makes the logger send its block again and the host sees it twice, so
  // duplicates must appear, yet no more of them than acknowledges lost.
  if (options.uploadAckLossRate > 0) {
    EXPECT_GT(duplicates, 10);
    EXPECT_LE(duplicates, static_cast<std::int64_t>(s.upload.acksLost));
  } else if (options.uploadCorruptRate == 0) {
    // (A spoiled block can hold the host's framer on a lookalike inside it
    // until resends pile up behind it: those are duplicates too.)
    EXPECT_EQ(duplicates, 0);
  }
  // With half the requests ignored, at least one must have been ignored for the case to mean
  // anything.
  if (options.uploadIgnoreRate > 0) {
    EXPECT_GT(s.uploadRequestsIgnored, 0u);
  }
  // A stall of 20 s is set per file, so three files give exactly three stalls.
  if (options.uploadStallMs > 0) {
    EXPECT_EQ(s.upload.stalls, 3u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    EachFault, UploadFaultTest,
    ::testing::Values(Fault{"CorruptedBlocks", [](SimOptions& o) { o.uploadCorruptRate = 0.1; }},
                      Fault{"LostAcknowledges", [](SimOptions& o) { o.uploadAckLossRate = 0.1; }},
                      Fault{"IgnoredRequests", [](SimOptions& o) { o.uploadIgnoreRate = 0.5; }},
                      Fault{"AStallInEachFile", [](SimOptions& o) { o.uploadStallMs = 20000; }}),
    [](const ::testing::TestParamInfo<Fault>& p) { return std::string(p.param.name); });

// Faults after which a file cannot come home whole. The upload still ends by
// itself, keeps and extracts what arrived, says which file and how much came,
// and never says "Upload is Complete".
struct Ending {
  // Shown as the test's name in the instantiation.
  const char* name;
  // Changes the options before Start; a no-op where the fault comes only from strike.
  void (*set)(SimOptions&);
  // What befalls the logger or the disk once a third of the file is home.
  void (*strike)(class UploadEndingTest&);
  // Only the start of the first kept notice is compared with this.
  const char* notice;  // how the notice starts
};

// The disk is held here so the DiskFull strike can fill it and keep it full until the test object
// goes.
class UploadEndingTest : public UploadTest, public ::testing::WithParamInterface<Ending> {
 public:
  std::optional<testing::FullDisk> disk;
};

// One run with a megabyte file is uploaded, struck a third of the way in, and must end without
// help, keep and extract the part that came, and say so.
TEST_P(UploadEndingTest, TheUploadEndsByItselfKeepsWhatCameAndSaysSo) {
  SimOptions options;
  options.largeRunBytes = 1 << 20;
  GetParam().set(options);
  Start(options);
  GetDirectory();
  Tab().LBProfiles.UserSetSelected(0, true);
  prompter.files.push_back(dir / "run.001");
  Tab().BTUpload.UserClick();
  const Bytes& whole = *Runs()[0].bytes;
  // Waits for more than a third of the file before striking, so the part kept is large enough to
  // check below.
  ASSERT_TRUE(RunUntil([&] { return Upload().BytesReceived() > whole.size() / 3; }, 120000));
  // Does nothing for faults that the options already arm in the logger.
  GetParam().strike(*this);
  // The five-minute cap turns a hang into a failure instead of a stuck test.
  ASSERT_TRUE(RunUntil([&] { return !host.RunFiles().State().InProgress(); }, 300000))
      << "the upload must end by itself";

  // One file selected, and it did not arrive whole.
  EXPECT_EQ(Tab().UpLoadRun.Caption(), "Upload Incomplete: 1 of 1 Files Did Not Arrive Whole");
  // Its own notice, whatever the link's supervision says besides.
  std::vector<std::string> notices = NoticeLines();
  // A "No Data Has Been Detected" notice comes from the link's supervision, not from the upload,
  // so it is dropped before the first notice is compared.
  std::erase_if(notices, [](const std::string& n) { return n.rfind("No Data Has Been Detected", 0) == 0; });
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices[0].rfind(GetParam().notice, 0), 0u) << notices[0];
  const Bytes kept = ReadFile(dir / "run.001");
  // The part on disk must be a prefix of the flash bytes: nothing reordered or filled in.
  EXPECT_TRUE(std::equal(kept.begin(), kept.end(), whole.begin())) << "what came, as it came";
  // Only whole blocks of kUploadBlockDataSize are written, unless the file came complete.
  EXPECT_TRUE(kept.size() % kUploadBlockDataSize == 0 || kept.size() == whole.size()) << "whole blocks only";
  EXPECT_GT(kept.size(), whole.size() / 3);
  // Only a notice that says bytes were kept must name the count, checked against the file's size
  // on disk and in the flash.
  if (notices[0].find("Arrived and Are Kept") != std::string::npos) {
    EXPECT_NE(notices[0].find(Format(": %zu of %zu Bytes", kept.size(), whole.size())), std::string::npos)
        << notices[0];
    EXPECT_TRUE(std::filesystem::exists(dir / "archive.001")) << "what came is extracted";
  }
  EXPECT_FALSE(host.Main().TTimeout.Enabled());
  for (const RunDirectoryRow& row : host.RunFiles().Table().rows) EXPECT_FALSE(row.UploadSelected);
}

// Power cycle, a mid-file Standby and a lost end block all read as the logger leaving the upload;
// an unplugged line reads as the logger no longer sending; a full disk gives the file error.
INSTANTIATE_TEST_SUITE_P(
    EachFault, UploadEndingTest,
    ::testing::Values(
        Ending{"LoggerPowerCycled", [](SimOptions&) {},
               [](UploadEndingTest& test) { test.backend.PowerCycle(); },
               "Run.001 - File Upload Error | The Logger Left the Upload of run.001: "},
        Ending{"LoggerUnplugged", [](SimOptions&) {}, [](UploadEndingTest& test) { test.backend.Unplug(); },
               "Run.001 - File Upload Error | The Logger Stopped Sending run.001: "},
        Ending{"StandbyMidFile", [](SimOptions& o) { o.uploadAbort = true; }, [](UploadEndingTest&) {},
               "Run.001 - File Upload Error | The Logger Left the Upload of run.001: "},
        Ending{"EndBlockLost", [](SimOptions& o) { o.uploadLoseEnd = true; }, [](UploadEndingTest&) {},
               "Run.001 - File Upload Error | The Logger Left the Upload of run.001: "},
        Ending{"DiskFull", [](SimOptions&) {},
               [](UploadEndingTest& test) { test.disk.emplace(std::filesystem::file_size(test.dir / "run.001") + 5000); },
               "File Error | Unable to Write to "}),
    [](const ::testing::TestParamInfo<Ending>& p) { return std::string(p.param.name); });

// A box raised at the end of each file (the directory told each size too
// small) answered at once, or left open for 30 s of the clock while the next
// files come: no block goes unacknowledged and the upload is complete.
class UploadBoxTest : public UploadTest, public ::testing::WithParamInterface<std::int64_t> {};

// With each directory size 100 bytes under the file, every file ends with a notice, three for the
// three runs; a box held open 30 s must not stop blocks being acknowledged.
TEST_P(UploadBoxTest, ABoxLeftOpenLeavesNoBlockUnacknowledged) {
  SimOptions options;
  options.runs = 2;
  options.largeRunBytes = 256 * 1024;
  options.directorySizeError = -100;
  Start(options);
  // Holds each notice open for the test's parameter, 0 or 30000 ms of virtual time.
  HoldNoticesOpen(GetParam());
  UploadAll();
  ExpectFilesAsInTheFlash();
  EXPECT_EQ(prompter.Notices().size(), 3u);
  // No resend means each block was acknowledged within the logger's wait, even while a box stood
  // open.
  EXPECT_EQ(Logger().upload.blocksResent, 0u) << "every block acknowledged in time";
  EXPECT_EQ(Upload().DuplicateBlocks(), 0);
  // No timer tick skipped shows the open box did not stall the host's ticking.
  EXPECT_EQ(host.SkippedTicks(), 0);
  EXPECT_EQ(Tab().UpLoadRun.Caption(), "Upload is Complete");
}

INSTANTIATE_TEST_SUITE_P(BoxOpenFor, UploadBoxTest, ::testing::Values(0, 30000),
                         [](const ::testing::TestParamInfo<std::int64_t>& p) {
                           // The parameter names the case: 0 as answered at once, any other value
                           // as thirty seconds.
                           return p.param == 0 ? std::string("AnsweredAtOnce") : std::string("ThirtySeconds");
                         });

// Stop-and-wait at the line's limit: each block is acknowledged as soon as it
// is in, so a file takes what its blocks and acknowledges take on the line,
// with the status records the logger sends meanwhile (a block waiting for the
// next 25-ms tick would cost about an eighth more at 115200).
struct LineCase {
  // The line speed for both logger and host.
  std::int32_t baud;
  // The item selected in HostSetupCB for this baud.
  int settingItem;  // the host's line setting item
  std::size_t largeRunBytes;  // 0: the largest of two ordinary runs
};

class UploadLineRateTest : public UploadTest, public ::testing::WithParamInterface<LineCase> {};

// The run that takes longest is timed from its first block in to the logger counting the file
// served, and compared with the bytes that had to cross the line.
TEST_P(UploadLineRateTest, AFileTakesNoLongerThanItsBlocksAndAcknowledgesOnTheLine) {
  SimOptions options;
  // A large run stands alone; without one, two ordinary runs are stored and the larger is picked
  // below.
  options.runs = GetParam().largeRunBytes > 0 ? 0 : 2;
  options.largeRunBytes = GetParam().largeRunBytes;
  options.line.baud = GetParam().baud;
  StartLogger(options);
  StartHostOnCom1();
  host.Link().hostPortForm.HostSetupCB.UserSelect(GetParam().settingItem);
  ASSERT_TRUE(RunUntil([&] { return host.Logger().operationState == OperationState::Standby; }, 5000));
  GetDirectory();
  std::size_t pick = 0;
  for (std::size_t i = 0; i < Runs().size(); ++i)
    if (Runs()[i].bytes->size() > Runs()[pick].bytes->size()) pick = i;
  const StoredRun& run = Runs()[pick];
  Tab().LBProfiles.UserSetSelected(static_cast<int>(pick), true);
  prompter.files.push_back(dir / Name(run));
  Tab().BTUpload.UserClick();
  // The clock starts when the first block's bytes arrive, so the directory and the request are not
  // counted.
  ASSERT_TRUE(RunUntil([&] { return Upload().BytesReceived() > 0; }, 5000));
  const std::int64_t first = time.NowMs();
  const std::uint64_t statusesBefore = host.Records().statusArrivals;
  // The four-hour cap leaves room for a slow line.
  ASSERT_TRUE(RunUntil([&] { return Logger().upload.filesServed == 1; }, 4 * 3600 * 1000));
  const std::int64_t elapsed = time.NowMs() - first;
  const std::uint64_t statuses = host.Records().statusArrivals - statusesBefore;

  const std::size_t size = run.bytes->size();
  // A file of at least 64 KB keeps fixed costs small against the time measured.
  ASSERT_GE(size, std::max<std::size_t>(GetParam().largeRunBytes, 64 * 1024));
  // From the first block in: its acknowledge, then every further block, the
  // end block included, and its acknowledge.
  const std::size_t blocks = (size + kUploadBlockDataSize - 1) / kUploadBlockDataSize + 1;
  // Each round trip after the first block is a block packet and a command frame, plus the status
  // packets seen meanwhile; blocks counts the data blocks rounded up and one more for the end
  // block.
  const std::size_t lineBytes =
      (blocks - 1) * (kUploadBlockPacketSize + kCommandFrameSize) + statuses * kStatusPacketSize;
  // Ten bit times a byte: bytes × 10 × 1000 / baud ms, so 11520 bytes at 115200 baud come to 1000
  // ms.
  const double lineMs = static_cast<double>(lineBytes) * 10000.0 / GetParam().baud;
  std::cout << size << " bytes at " << GetParam().baud << " baud: " << elapsed << " ms, "
            << lineMs << " ms on the line\n";
  // Five percent over the line time is allowed; waiting for a tick before each acknowledge would
  // overrun that.
  EXPECT_LE(static_cast<double>(elapsed), 1.05 * lineMs);
  EXPECT_EQ(Logger().upload.blocksResent, 0u);
  // Fast must also be exact: no resends and the file equal to the flash.
  EXPECT_TRUE(ReadFile(dir / Name(run)) == *run.bytes);
  EXPECT_EQ(Tab().UpLoadRun.Caption(), "Upload is Complete");
}

// At 9600 the case uses two ordinary runs, as a megabyte would take far longer.
INSTANTIATE_TEST_SUITE_P(Baud, UploadLineRateTest,
                         ::testing::Values(LineCase{115200, k115200, 1 << 20}, LineCase{9600, 6, 0}),
                         [](const ::testing::TestParamInfo<LineCase>& p) {
                           return "At" + std::to_string(p.param.baud);
                         });

// Every byte of each file arrives but its end block is lost; each file still ends, the next one is
// still asked for, and all three are told.
TEST_F(UploadTest, EveryEndBlockLostEndsEachFileAndTheNextOneStillComes) {
  SimOptions options;
  options.runs = 3;
  options.uploadLoseEnd = true;
  Start(options);
  UploadAll(200000);
  ExpectFilesAsInTheFlash();  // every byte came, only the ends were lost
  EXPECT_EQ(prompter.Notices().size(), 3u);
  EXPECT_EQ(Tab().UpLoadRun.Caption(), "Upload Incomplete: 3 of 3 Files Did Not Arrive Whole");
}

// The disk fills partway through the one run, then space comes back and the same run is uploaded
// again.
TEST_F(UploadTest, OnAFullDiskTheLoggerIsToldToEndTheFileAndIsNotLeftInItsUpload) {
  SimOptions options;
  options.largeRunBytes = 256 * 1024;
  Start(options);
  // Caps the space the disk allows the upload, so the run file stops short.
  testing::FullDisk disk(100 * 1024);
  UploadAll();
  ASSERT_EQ(NoticeLines(), std::vector<std::string>{"File Error | Unable to Write to " + (dir / "run.001")});
  // What was written stays within the space the disk allowed.
  EXPECT_LE(std::filesystem::file_size(dir / "run.001"), 100u * 1024);
  RunFor(3000);
  // After three seconds the logger is out of its upload, having been told to end the file.
  EXPECT_EQ(Logger().operationState, OperationState::Standby) << "it ended the file when asked";
  EXPECT_EQ(Logger().upload.filesServed, 1u);
  // Space back: the same run comes home whole.
  disk.Lift();
  prompter.Clear();
  // Yes answers the overwrite question raised by the partial run.001 left from the first upload.
  prompter.answers = {Answer::Yes};
  UploadAll();
  ExpectFilesAsInTheFlash();
  EXPECT_EQ(Tab().UpLoadRun.Caption(), "Upload is Complete");
}

// A cancel during a stall of 25 s ends the host's upload at once; the logger, still in its stall,
// is answered with cancel when it sends again.
TEST_F(UploadTest, ACancelDuringAStallEndsAtOnceAndTheLoggerIsAskedToEndWhenItWakes) {
  SimOptions options;
  options.largeRunBytes = 512 * 1024;
  options.uploadStallMs = 25000;
  Start(options);
  GetDirectory();
  Tab().LBProfiles.UserSetSelected(0, true);
  prompter.files.push_back(dir / "run.001");
  Tab().BTUpload.UserClick();
  // The upload goes on until the logger enters its stall.
  ASSERT_TRUE(RunUntil([&] { return Logger().upload.stalls == 1; }, 300000));
  RunFor(8000);
  const std::uint64_t kept = Upload().BytesReceived();
  Tab().BTCancelUpload.UserClick();
  EXPECT_FALSE(host.RunFiles().State().InProgress()) << "at once";
  EXPECT_EQ(Tab().UpLoadRun.Caption(), "Upload Cancelled");
  EXPECT_TRUE(std::filesystem::exists(dir / "archive.001")) << "what came is extracted";
  // The logger is still stalled mid-file when the host has already ended.
  EXPECT_EQ(Logger().operationState, OperationState::Upload);
  RunFor(25000);  // the logger wakes, is answered with cancel and ends the file
  EXPECT_EQ(Logger().operationState, OperationState::Standby);
  EXPECT_EQ(std::filesystem::file_size(dir / "run.001"), kept) << "nothing written after the cancel";
  GetDirectory();  // not refused: the logger is out of its upload
}

// The upload is cut short as by a killed program, and a new program on the same configuration
// tells of it at its next start, once only.
TEST_F(UploadTest, AProgramKilledMidUploadHasEveryCountedByteOnDiskAndTellsAtItsNextStart) {
  // The configuration path is where the host notes the upload in progress, and the next program
  // reads it there.
  host.SetHostConfigPath(dir / "last.qvh");
  SimOptions options;
  options.largeRunBytes = 512 * 1024;
  Start(options);
  GetDirectory();
  Tab().LBProfiles.UserSetSelected(0, true);
  prompter.files.push_back(dir / "run.001");
  Tab().BTUpload.UserClick();
  ASSERT_TRUE(RunUntil([&] { return Upload().BytesReceived() > 200000; }, 120000));
  // Killed here: nothing more of this host runs. Its bytes are the system's already.
  const std::uint64_t counted = Upload().BytesReceived();
  // Every byte counted as received is already in the file, so nothing counted was left in a
  // buffer.
  EXPECT_EQ(std::filesystem::file_size(dir / "run.001"), counted);

  // A new prompter and backend so the notices counted are the new program's alone.
  ScriptedPrompter prompter2;
  testing::SimSerialBackend backend2{clock};
  HostProgram next{clock, prompter2, backend2};
  next.SetHostConfigPath(dir / "last.qvh");
  // One tick of the 55 ms timer is enough for the new program to find the interrupted upload and
  // tell it.
  next.Main().Timer55ms.Fire();
  ASSERT_EQ(prompter2.Notices().size(), 1u);
  EXPECT_EQ(prompter2.Notices()[0].caption, "Upload Interrupted");
  EXPECT_EQ(prompter2.Notices()[0].text,
            Format("The program ended during the upload of %s: %llu of %zu bytes of it are on disk. "
                   "Upload it again.",
                   (dir / "run.001").c_str(), static_cast<unsigned long long>(counted),
                   Runs()[0].bytes->size()));
  // Told once.
  HostProgram third{clock, prompter2, backend2};
  third.SetHostConfigPath(dir / "last.qvh");
  third.Main().Timer55ms.Fire();
  EXPECT_EQ(prompter2.Notices().size(), 1u);
}

// Cancelled after 50,000 bytes, the upload ends with the logger's end block; the part kept is a
// prefix of the run and is still extracted.
TEST_F(UploadTest, CancelInTheMiddleEndsAtTheLoggersEndBlockAndStillExtractsThePart) {
  SimOptions options;
  options.largeRunBytes = 256 * 1024;
  Start(options);
  GetDirectory();
  ASSERT_EQ(Runs().size(), 1u);
  Tab().LBProfiles.UserSetSelected(0, true);
  prompter.files.push_back(dir / "run.001");
  Tab().BTUpload.UserClick();
  // The save dialog offers the run's own name.
  EXPECT_EQ(prompter.fileDialogs.back().initialName, "run.001");
  ASSERT_TRUE(RunUntil([&] { return Upload().BytesReceived() > 50000; }, 60000));
  Tab().BTCancelUpload.UserClick();
  ASSERT_TRUE(RunUntil([&] { return !host.RunFiles().State().InProgress(); }, 10000));
  EXPECT_EQ(Tab().UpLoadRun.Caption(), "Upload Cancelled");
  const Bytes part = ReadFile(dir / "run.001");
  const Bytes& whole = *Runs()[0].bytes;
  ASSERT_GT(part.size(), 50000u);
  ASSERT_LT(part.size(), whole.size());
  EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin()));
  EXPECT_TRUE(std::filesystem::exists(dir / "archive.001")) << "the part is extracted";
  // Told short, and (its last record cut) extracted as far as it goes.
  const std::vector<std::string> notices = NoticeLines();
  // First the short file, then the extraction of its cut last record.
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0], "Run.001 - File Upload Error | File Sent is Smaller than Expected");
  EXPECT_NE(notices[1].find("Runs Past End of File"), std::string::npos) << notices[1];
  for (const RunDirectoryRow& row : host.RunFiles().Table().rows) EXPECT_FALSE(row.UploadSelected);
  RunFor(5000);
  EXPECT_EQ(Logger().operationState, OperationState::Standby);
  // The logger counts the file served, so its end block was acknowledged after the cancel.
  EXPECT_EQ(Logger().upload.filesServed, 1u) << "its end block acknowledged";
}

// A cancel pressed while no upload ran must not cut short the next upload.
TEST_F(UploadTest, ACancelPressedWhileNoUploadRanIsForgotten) {
  SimOptions options;
  options.runs = 1;
  Start(options);
  Tab().BTCancelUpload.UserClick();
  UploadAll();
  EXPECT_EQ(Tab().UpLoadRun.Caption(), "Upload is Complete");
  ExpectFilesAsInTheFlash();
}

// Every request is ignored, so the host keeps asking until the cancel; afterwards the count must
// stop rising.
TEST_F(UploadTest, ACancelWhileTheLoggerDoesNotAnswerEndsTheUpload) {
  SimOptions options;
  options.runs = 1;
  options.uploadIgnoreRate = 1.0;
  Start(options);
  GetDirectory();
  Tab().LBProfiles.UserSetSelected(0, true);
  prompter.files.push_back(dir / "run.xxx");
  Tab().BTUpload.UserClick();
  RunFor(12000);
  // Twelve seconds bring at least two ignored requests, so the host repeats its request.
  EXPECT_GE(Logger().uploadRequestsIgnored, 2u) << "the request is repeated";
  Tab().BTCancelUpload.UserClick();
  ASSERT_TRUE(RunUntil([&] { return !host.RunFiles().State().InProgress(); }, 7000));
  EXPECT_EQ(Tab().UpLoadRun.Caption(), "Upload Cancelled");
  const std::uint64_t asked = Logger().uploadRequestsIgnored;
  RunFor(20000);
  // Twenty seconds later the logger has seen no further request.
  EXPECT_EQ(Logger().uploadRequestsIgnored, asked) << "no more requests";
}

// Three run files already there: each one is asked about, the last too; a lone run later is asked
// about as well, and Cancel at the first question asks nothing of the logger.
TEST_F(UploadTest, EveryFileThereAlreadyIsAskedAboutTheLastOneToo) {
  SimOptions options;
  options.runs = 3;
  Start(options);
  for (const char* name : {"run.001", "run.002", "run.003"})
    std::ofstream(dir / name) << "old";

  // No skips the first file, Yes overwrites the second and the third.
  prompter.answers = {Answer::No, Answer::Yes, Answer::Yes};
  UploadAll();
  std::vector<ScriptedPrompter::Box> questions;
  for (const auto& b : prompter.boxes)
    if (b.kind == ScriptedPrompter::BoxKind::Question) questions.push_back(b);
  ASSERT_EQ(questions.size(), 3u);
  EXPECT_EQ(questions[0].caption, "");
  EXPECT_EQ(questions[0].buttons, Buttons::YesNoCancel);
  EXPECT_EQ(questions[0].text,
            "File run.001 Exists ... Overwrite ?\n\n\tYes = Overwrite File\n\tNo = Skip file\n\tCancel = "
            "Abort Upload");
  EXPECT_EQ(questions[1].text.substr(0, 17), "File run.002 Exis");
  EXPECT_EQ(questions[2].text.substr(0, 17), "File run.003 Exis");
  EXPECT_EQ(ReadFile(dir / "run.001"), Bytes({'o', 'l', 'd'}));
  EXPECT_TRUE(ReadFile(dir / "run.002") == *Runs()[1].bytes);
  EXPECT_TRUE(ReadFile(dir / "run.003") == *Runs()[2].bytes);
  EXPECT_EQ(Tab().UpLoadRun.Caption(), "Upload is Complete");
  EXPECT_EQ(host.Main().TSUpload.Caption(), "Upload Logger Data") << "back once the upload ended";
  // Two files served: the skipped run.001 was never asked for.
  EXPECT_EQ(Logger().upload.filesServed, 2u);

  // A single run into a folder that holds it already (the logger numbers
  // from 1 again after Clear Memory): asked too, and No keeps the old file.
  prompter.Clear();
  std::ofstream(dir / "run.001", std::ios::trunc) << "last cruise";
  ASSERT_TRUE(RunUntil([&] { return host.Logger().operationState == OperationState::Standby; }, 5000));
  GetDirectory();
  Tab().LBProfiles.UserSetSelected(0, true);
  prompter.files.push_back(dir / "run.001");
  prompter.answers = {Answer::No};
  Tab().BTUpload.UserClick();
  ASSERT_TRUE(RunUntil([&] { return !host.RunFiles().State().InProgress(); }, 10000));
  ASSERT_EQ(prompter.boxes.size(), 2u);  // the folder, then the question
  EXPECT_EQ(prompter.boxes[1].text.substr(0, 17), "File run.001 Exis");
  EXPECT_EQ(ReadFile(dir / "run.001"), Bytes({'l', 'a', 's', 't', ' ', 'c', 'r', 'u', 'i', 's', 'e'}));
  // No keeps the old file, and the logger serves nothing more.
  EXPECT_EQ(Logger().upload.filesServed, 2u);

  // Cancel at the first question aborts the upload before anything is asked of the logger.
  prompter.Clear();
  prompter.answers = {Answer::Cancel};
  UploadAll();
  EXPECT_EQ(Tab().UpLoadRun.Caption(), "Upload Cancelled");
  // Cancel at the first question: the logger serves no file, the count staying at two.
  EXPECT_EQ(Logger().upload.filesServed, 2u);
  for (const RunDirectoryRow& row : host.RunFiles().Table().rows) EXPECT_FALSE(row.UploadSelected);
}

// A folder named run.002 stops that file being made; it is told, skipped, and the other two runs
// still come home.
TEST_F(UploadTest, AFileThatCannotBeMadeIsToldSkippedAndTheUploadSaysItIsIncomplete) {
  SimOptions options;
  options.runs = 3;
  Start(options);
  std::filesystem::create_directory(dir / "run.002");  // in the way of the file
  UploadAll();
  EXPECT_EQ(NoticeLines(), std::vector<std::string>{"File Error | Unable to Create " + (dir / "run.002")});
  EXPECT_TRUE(ReadFile(dir / "run.001") == *Runs()[0].bytes);
  EXPECT_TRUE(ReadFile(dir / "run.003") == *Runs()[2].bytes);
  EXPECT_EQ(Tab().UpLoadRun.Caption(), "Upload Incomplete: 1 of 3 Files Did Not Arrive Whole");
  // The run that could not be made is not requested from the logger.
  EXPECT_EQ(Logger().upload.filesServed, 2u) << "run 2 is never asked for";
}

// When the only file cannot be made the upload still ends, so a second upload can start and
// complete once the folder is gone.
TEST_F(UploadTest, WhenTheLastFileCannotBeMadeTheUploadEndsAndTheNextOneStarts) {
  SimOptions options;
  options.runs = 1;
  Start(options);
  std::filesystem::create_directory(dir / "run.001");
  UploadAll();
  EXPECT_EQ(NoticeLines(), std::vector<std::string>{"File Error | Unable to Create " + (dir / "run.001")});
  EXPECT_NE(Tab().UpLoadRun.Caption(), "Upload is Complete");
  std::filesystem::remove(dir / "run.001");
  UploadAll();
  EXPECT_EQ(Tab().UpLoadRun.Caption(), "Upload is Complete");
  ExpectFilesAsInTheFlash();
}

// A directory size 100 bytes over the file gives "Smaller", 100 under gives "Bigger"; either way
// the file comes home whole and is extracted.
TEST_F(UploadTest, ADirectorySizeThatDiffersFromTheFileIsTold) {
  for (std::int32_t error : {100, -100}) {
    SimOptions options;
    options.runs = 1;
    options.directorySizeError = error;
    Start(options);
    UploadAll();
    ExpectFilesAsInTheFlash();
    EXPECT_EQ(NoticeLines(),
              std::vector<std::string>{std::string("Run.001 - File Upload Error | File Sent is ") +
                                       (error > 0 ? "Smaller" : "Bigger") + " than Expected"});
    EXPECT_TRUE(std::filesystem::exists(dir / "archive.001")) << "extracted all the same";
    // Cleared so the second pass sees only its own notice.
    prompter.Clear();
  }
}

}  // namespace
}  // namespace qv
