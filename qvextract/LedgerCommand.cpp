/*
 * Handles the download ledger commands --verify and --adopt. RunLedgerCommand returns nothing
 * unless one of those flags is present, so the caller can try its other commands instead. Parse
 * then builds a LedgerCommand, falling back to the default ledger path. The ledger is read once,
 * and its contents go to Verify, which compares run files with their listed lines, or to Adopt,
 * which appends lines for run files not yet listed. Both print a padded line per file and return 1
 * unless every file passed.
 */
#include "qvextract/LedgerCommand.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "upload/ledger/DownloadLedger.h"
#include "upload/ledger/LedgerFolder.h"

namespace qv {

namespace {

// Exit statuses: 0 all passed, 1 some file or the ledger failed, 2 usage error.
constexpr int kDone = 0, kNotAllOk = 1, kUsage = 2;

struct LedgerCommand {
  enum class Kind { Verify, Adopt } kind = Kind::Verify;
  std::string folder;
  std::string ledger;
};

// Every argument must be one of the three flags followed by a non-empty value. A repeated --ledger
// keeps the last one, while a second --verify or --adopt is refused.
std::optional<LedgerCommand> Parse(const std::vector<std::string>& args, std::ostream& err) {
  auto usage = [&err](const std::string& problem) {
    err << "qvextract: " << problem << "\nTry 'qvextract --help'.\n";
    return std::nullopt;
  };
  LedgerCommand c;
  bool kindGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a != "--verify" && a != "--adopt" && a != "--ledger")
      return usage("'" + a + "' does not go with --verify or --adopt");
    if (i + 1 >= args.size() || args[i + 1].empty()) return usage(a + " needs a " + (a == "--ledger" ? "file" : "folder"));
    const std::string& value = args[++i];
    if (a == "--ledger") {
      c.ledger = value;
      continue;
    }
    if (kindGiven) return usage("one --verify or --adopt at a time");
    kindGiven = true;
    c.kind = a == "--verify" ? LedgerCommand::Kind::Verify : LedgerCommand::Kind::Adopt;
    c.folder = value;
  }
  // An empty default path means no configuration folder is known.
  if (c.ledger.empty()) c.ledger = DefaultLedgerPath();
  if (c.ledger.empty()) return usage("no configuration folder is known: name the ledger with --ledger");
  std::error_code ec;
  // Only --adopt checks its folder here. With --verify, a folder that is not there is left for
  // VerifyFolder to report.
  if (c.kind == LedgerCommand::Kind::Adopt && !std::filesystem::is_directory(c.folder, ec))
    return usage("'" + c.folder + "' is not a folder");
  return c;
}

int Verify(const LedgerContents& contents, const LedgerCommand& c, std::ostream& out, std::ostream& err) {
  RunFileChecker checker;
  const std::vector<CheckedFile> files = VerifyFolder(contents, c.folder, checker);
  if (files.empty()) {
    err << "qvextract: the download ledger " << c.ledger << " lists no run file in "
        << NormalPath(c.folder).string() << "\n";
    return kNotAllOk;
  }
  bool allOk = true;
  for (const CheckedFile& f : files) {
    // The state name is padded to 9 columns so the paths line up; for example "ok" gets 7 spaces.
    out << FileStateName(f.state) << std::string(9 - std::string(FileStateName(f.state)).size(), ' ')
        << f.path << '\n';
    allOk &= f.state == FileState::Ok;
  }
  return allOk ? kDone : kNotAllOk;
}

int Adopt(const DownloadLedger& ledger, const LedgerContents& contents, const LedgerCommand& c,
          std::int64_t nowUtc, std::ostream& out, std::ostream& err) {
  const Adoption adoption = AdoptFolder(contents, c.folder, nowUtc);
  // An empty result means no run file was found in the folder, so nothing is appended to the
  // ledger.
  if (adoption.files.empty()) {
    err << "qvextract: no run file (run.NNN) in " << c.folder << "\n";
    return kNotAllOk;
  }
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(ledger.Path()).parent_path();
  // The ledger's folder is created first so that the first append can make the file. A failure
  // here is ignored, and only Append's result is reported.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  // When every file is already listed or unreadable, nothing is written, but each file's result is
  // still printed.
  if (!adoption.lines.empty() && !ledger.Append(adoption.lines)) {
    err << "Download Ledger: Unable to Write to " << ledger.Path() << "\n";
    return kNotAllOk;
  }
  bool allRead = true;
  for (const AdoptedFile& f : adoption.files) {
    const char* what = f.result == AdoptedFile::Result::Added           ? "added"
                       : f.result == AdoptedFile::Result::AlreadyListed ? "listed"
                                                                         : "unreadable";
    // Results are padded to 11 columns; for example "added" gets 6 spaces.
    out << what << std::string(11 - std::string(what).size(), ' ') << f.path << '\n';
    // Files already listed count as passed; only an unreadable file turns the status to 1.
    allRead &= f.result != AdoptedFile::Result::Unreadable;
  }
  return allRead ? kDone : kNotAllOk;
}

}  // namespace

std::string LedgerUsage() {
  return "\n"
         "       qvextract --verify FOLDER [--ledger FILE]\n"
         "       qvextract --adopt FOLDER [--ledger FILE]\n"
         "\n"
         "The host keeps a download ledger, a line for each run file that came home\n"
         "whole, with its SHA-256.\n"
         "  --verify FOLDER  check each run file the ledger lists in FOLDER: a line\n"
         "                   \"ok\", \"changed\" or \"missing\" and its path each; exit\n"
         "                   status 0 only when all are ok\n"
         "  --adopt FOLDER   add a line for each run file in FOLDER the ledger does not\n"
         "                   list there as it is: after a cruise's folder was moved\n"
         "  --ledger FILE    use this ledger instead of the host's own,\n"
         "                   ~/.config/qvhost/download-ledger.txt\n";
}

std::optional<int> RunLedgerCommand(const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err, std::int64_t nowUtc) {
  // "--ledger" alone is not enough to claim the arguments; one of the two command flags must
  // appear.
  if (std::none_of(args.begin(), args.end(), [](const std::string& a) { return a == "--verify" || a == "--adopt"; }))
    return std::nullopt;
  const std::optional<LedgerCommand> c = Parse(args, err);
  if (!c) return kUsage;
  const DownloadLedger ledger(c->ledger);
  const DownloadLedger::Reading reading = ledger.Read();
  if (!reading.readable) {
    err << "Download Ledger: Unable to Read " << ledger.Path() << "\n";
    return kNotAllOk;
  }
  // Damaged ledger lines are reported but do not stop the command; the readable contents are still
  // used.
  if (!reading.contents.damaged.empty())
    err << "Download Ledger: " << LedgerDamageText(reading.contents.damaged, ledger.Path()) << "\n";
  return c->kind == LedgerCommand::Kind::Verify ? Verify(reading.contents, *c, out, err)
                                                : Adopt(ledger, reading.contents, *c, nowUtc, out, err);
}

}  // namespace qv
