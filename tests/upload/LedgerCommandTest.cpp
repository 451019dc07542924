// qvextract --verify and --adopt as a script runs them: a cruise folder with
// a run file kept, one changed and one gone, the folder moved and adopted
// again, the host's own ledger found without --ledger, and usage errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/Format.h"
#include "protocol/LoggerModel.h"
#include "sim/RunGenerator.h"
#include "tests/support/ScratchDir.h"
#include "upload/ledger/DownloadLedger.h"

namespace qv::testing {
namespace {

using ::testing::HasSubstr;

// Runs the built qvextract program through the shell against a scratch cruise folder. The folder
// holds three generated KR7 run files and one file that is not a run. Exit status, standard output
// and standard error come back through capture files. The first test takes one ledger through
// adopting, adopting again, verifying after one file changes and another is removed, and moving
// the folder. The second lets the program find its ledger through XDG_CONFIG_HOME and checks usage
// errors and help. LedgerLines reads whatever file the ledger member names at the time.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Result {
  int status;
  std::string out;
  std::string err;
};

class LedgerCommandTest : public ::testing::Test {
 public:
  ScratchDir dir{"qvledgercmd"};
  std::string ledger = dir / "ledger.txt";
  std::filesystem::path cruise = dir.Path() / "cruise";
  std::vector<GeneratedRun> runs = GeneratePreloadedRuns(kModelKr7, 5, 3, 1'718'452'800u, 417);

  void SetUp() override {
    std::filesystem::create_directory(cruise);
    for (const GeneratedRun& run : runs)
      std::ofstream(cruise / Format("run.%03d", run.runNumber), std::ios::binary)
          .write(reinterpret_cast<const char*>(run.bytes.data()), static_cast<std::streamsize>(run.bytes.size()));
    // archive.001 is no run file, and the adopt output lists only the three run files, so it is
    // passed over.
    std::ofstream(cruise / "archive.001") << "not a run file";
  }
  Result Run(const std::string& args, const std::string& environment = "") {
    const std::string out = dir / "stdout.txt", err = dir / "stderr.txt";
    // The environment string precedes the program as shell assignments, so a setting like
    // XDG_CONFIG_HOME applies to that one command only. An empty string leaves just a leading
    // space.
    const std::string command =
        environment + " " + QV_EXTRACT_PROGRAM + " " + args + " >" + out + " 2>" + err;
    const int raw = std::system(command.c_str());
    // Status -1 stands for a program that did not exit normally, such as one killed by a signal.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
  }
  std::string In(const std::filesystem::path& folder, int run) const {
    return (folder / Format("run.%03d", run)).string();
  }
  std::size_t LedgerLines() const { return DownloadLedger(ledger).Read().contents.lines.size(); }
};

TEST_F(LedgerCommandTest, AFoldersFilesOkChangedOrMissingAndAMovedFolderAdoptedAgain) {
  const std::string with = " --ledger " + ledger;
  Result r = Run("--adopt " + cruise.string() + with);
  EXPECT_EQ(r.status, 0) << r.err;
  // Adopt labels are padded to eleven characters, and the files come out in run order.
  EXPECT_EQ(r.out, "added      " + In(cruise, 1) + "\nadded      " + In(cruise, 2) + "\nadded      " +
                       In(cruise, 3) + "\n");
  // Each line from the run's own summary: the logger, the run and its start.
  const LedgerContents contents = DownloadLedger(ledger).Read().contents;
  ASSERT_EQ(contents.lines.size(), 3u);
  EXPECT_EQ(contents.lines[1].model, kModelKr7);
  EXPECT_EQ(contents.lines[1].serial, 417);
  EXPECT_EQ(contents.lines[1].run, 2);
  // The bytes field holds the run file's full size.
  EXPECT_EQ(contents.lines[1].bytes, runs[1].bytes.size());
  EXPECT_TRUE(contents.lines[1].start.has_value());
  r = Run("--adopt " + cruise.string() + with);
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(r.out, HasSubstr("listed     " + In(cruise, 2)));
  // Adopting an unchanged folder again reports each file as listed and appends nothing.
  EXPECT_EQ(LedgerLines(), 3u) << "a file listed as it is is not listed again";

  // One file kept, one changed in place, one gone; a damaged line is told.
  std::fstream(In(cruise, 2), std::ios::in | std::ios::out | std::ios::binary).write("X", 1);
  // The write above replaces run 2's first byte in place, so its size stays the same, yet verify
  // must call it changed. Run 3 is removed here.
  std::filesystem::remove(In(cruise, 3));
  // This line has the right tag but a bad serial field. Verify reports it on standard error and
  // still checks the other entries.
  std::ofstream(ledger, std::ios::app) << "QVL1\tKR7\tgarbage\n";
  // The trailing slash changes nothing: the printed paths match the adopted ones.
  r = Run("--verify " + cruise.string() + "/" + with);
  // Any changed or missing file makes the status 1. Verify labels are padded to nine characters.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "ok       " + In(cruise, 1) + "\nchanged  " + In(cruise, 2) + "\nmissing  " +
                       In(cruise, 3) + "\n");
  EXPECT_EQ(r.err, "Download Ledger: Line 7 of the download ledger " + ledger +
                       " could not be read and is skipped.\n");

  // The folder moved: the ledger follows paths, so the new place is unknown
  // and the old one missing, until the new place is adopted.
  std::filesystem::copy_file(In(cruise, 1), In(cruise, 3));
  // Run 1 was just copied under run 3's name, so the folder again holds three run files before it
  // is moved.
  const std::filesystem::path moved = dir.Path() / "moved";
  std::filesystem::rename(cruise, moved);
  r = Run("--verify " + moved.string() + with);
  EXPECT_EQ(r.status, 1);
  // No ledger entry lies under the new path, so nothing is printed, and the status is still 1.
  EXPECT_EQ(r.out, "");
  EXPECT_THAT(r.err, HasSubstr("lists no run file in " + moved.string()));
  // The old path no longer exists, so every entry under it is missing.
  r = Run("--verify " + cruise.string() + with);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "missing  " + In(cruise, 1) + "\nmissing  " + In(cruise, 2) + "\nmissing  " +
                       In(cruise, 3) + "\n");
  // After adoption the same files verify as ok under their new paths.
  r = Run("--adopt " + moved.string() + with);
  EXPECT_EQ(r.status, 0);
  r = Run("--verify " + moved.string() + with);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "ok       " + In(moved, 1) + "\nok       " + In(moved, 2) + "\nok       " +
                       In(moved, 3) + "\n");
}

TEST_F(LedgerCommandTest, WithoutLedgerTheHostsOwnInItsConfigurationFolder) {
  const std::string config = dir / "config";
  const Result adopted = Run("--adopt " + cruise.string(), "XDG_CONFIG_HOME=" + config);
  EXPECT_EQ(adopted.status, 0) << adopted.err;
  // Without --ledger the ledger lives at qvhost/download-ledger.txt under XDG_CONFIG_HOME.
  // Reassigning ledger makes LedgerLines read that file.
  ledger = config + "/qvhost/download-ledger.txt";
  EXPECT_EQ(LedgerLines(), 3u);
  const Result verified = Run("--verify " + cruise.string(), "XDG_CONFIG_HOME=" + config);
  EXPECT_EQ(verified.status, 0);
  // Verify prints one line per run file.
  EXPECT_EQ(std::count(verified.out.begin(), verified.out.end(), '\n'), 3);

  struct Case {
    const char* args;
    const char* problem;
  };
  const Case usage[] = {
      {"--verify", "--verify needs a folder"},
      {"--verify a --adopt b", "one --verify or --adopt at a time"},
      {"--verify a --raw", "'--raw' does not go with --verify or --adopt"},
      {"--adopt /no/such/folder", "'/no/such/folder' is not a folder"},
      {"--verify a --ledger", "--ledger needs a file"},
  };
  for (const Case& c : usage) {
    const Result r = Run(c.args, "XDG_CONFIG_HOME=" + config);
    // Every usage error exits with status 2 and names its problem on standard error.
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_THAT(r.err, HasSubstr(c.problem)) << c.args;
  }
  // Help needs no configuration folder and exits with 0.
  const Result help = Run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.out, HasSubstr("qvextract --verify FOLDER [--ledger FILE]"));
  EXPECT_THAT(help.out, HasSubstr("Usage: qvextract [--raw]"));
}

}  // namespace
}  // namespace qv::testing
