/*
 * Runs the qvextract command line. Parse turns the arguments into a Command or reports a usage
 * error. RunExtractCommand then does exactly one of: help, version, CSV output, coverage report,
 * or run-file extraction. Every notice goes through ErrorStreamPrompter, which writes it to the
 * error stream and remembers that one occurred. That memory alone decides between exit status 0
 * and 1.
 */
#include "qvextract/ExtractCommand.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "common/Prompter.h"
#include "common/Version.h"
#include "qvextract/TableCommands.h"
#include "upload/extraction/RunFileExtractor.h"

namespace qv {

namespace {

constexpr const char* kUsage =
    "Usage: qvextract [--raw] [--pad] [--debug-log] [-o DIR] RUNFILE...\n"
    "       qvextract --csv [-o DIR] ARCHIVE...\n"
    "       qvextract --report FILE...\n"
    "\n"
    "Extracts each run file uploaded from a logger (named name.NNN, NNN the run\n"
    "number) as the host's \"Parse Run Files\" does: archive.NNN, Battery.NNN and\n"
    "Summary.NNN, and with --raw also Port1.NNN to Port8.NNN, analog.NNN and\n"
    "timestp.NNN. The files are written beside each run file.\n"
    "\n"
    "  --raw        \"QV Archive Plus Raw Files\" (default \"QV Archive\")\n"
    "  --pad        \"Add Pad\": complete archive records get their \"####\" trailer\n"
    "  --debug-log  \"Write Debug File\": a line per record in log.dat\n"
    "  -o DIR       write into the folder DIR instead\n"
    "  --csv        write ARCHIVE.csv from each archive file: a row per line of\n"
    "               port text, per note and per record's bytes that are not text\n"
    "               (pc_time_utc,stamp,logger_id,sequence,port,kind,text); a file\n"
    "               that is not whole archive records gets none\n"
    "  --report     print the coverage of each archive or run file: per logger ID\n"
    "               and port the records, bytes, lines, stamps and sequence gaps\n"
    "  --help       show this text\n"
    "  --version    show the program's version\n"
    "\n"
    "Each notice is a line CAPTION: TEXT on standard error. Exit status: 0 when\n"
    "there was none, 1 when there was any, 2 on a usage error.\n";

// The parsed options. The mode-specific checks are made in Parse once all arguments are read.
struct Command {
  bool raw = false;
  bool pad = false;
  bool debugLog = false;
  bool csv = false;
  bool report = false;
  bool help = false;
  bool version = false;
  std::string folder;
  std::vector<std::string> files;
};

// The parsed command, or nothing after telling the usage error.
std::optional<Command> Parse(const std::vector<std::string>& args, std::ostream& err) {
  Command c;
  auto usage = [&err](const std::string& problem) {
    err << "qvextract: " << problem << "\nTry 'qvextract --help'.\n";
    return std::nullopt;
  };
  // After "--", every later argument is a file, even one starting with '-'.
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" or an empty argument is taken as a file name, not an option.
    if (!options || a.empty() || a[0] != '-' || a == "-") {
      c.files.push_back(a);
    } else if (a == "--") {
      options = false;
    } else if (a == "--raw") {
      c.raw = true;
    } else if (a == "--pad") {
      c.pad = true;
    } else if (a == "--debug-log") {
      c.debugLog = true;
    } else if (a == "--csv") {
      c.csv = true;
    } else if (a == "--report") {
      c.report = true;
    } else if (a == "--help" || a == "-h") {
      c.help = true;
    } else if (a == "--version") {
      c.version = true;
    } else if (a == "-o") {
      // "-o" as the last argument has no folder to take, so it is a usage error.
      if (i + 1 >= args.size()) return usage("-o needs a folder");
      c.folder = args[++i];
    } else {
      return usage("unknown option '" + a + "'");
    }
  }
  // Help and version skip every other check. For example, "--csv --help" with no files still
  // prints the help.
  if (c.help || c.version) return c;
  if (c.csv && (c.raw || c.pad || c.debugLog))
    return usage("--csv takes no --raw, --pad or --debug-log");
  // A report writes only to the output stream, so -o is refused along with the other options.
  if (c.report && (c.csv || c.raw || c.pad || c.debugLog || !c.folder.empty()))
    return usage("--report takes no other option");
  if (c.files.empty())
    return usage(c.csv ? "no archive file given" : c.report ? "no file given" : "no run file given");
  std::error_code ec;
  // The error_code overload makes a failed lookup count as "not a folder" instead of throwing.
  if (!c.folder.empty() && !std::filesystem::is_directory(c.folder, ec))
    return usage("'" + c.folder + "' is not a folder");
  return c;
}

// The notice box of a program without windows.
class ErrorStreamPrompter : public Prompter {
 public:
  explicit ErrorStreamPrompter(std::ostream& err) : err_(err) {}
  bool AnyNotice() const { return any_; }

  // Every question is answered Cancel, no sound is made and file dialogs return nothing, so a run
  // never waits for input.
  Answer Ask(const std::string&, const std::string&, Buttons, Icon) override { return Answer::Cancel; }
  void Sound(Beep) override {}
  std::optional<std::string> SaveFile(const FileDialogSpec&) override { return std::nullopt; }
  std::optional<std::string> OpenFile(const FileDialogSpec&) override { return std::nullopt; }

 protected:
  // Each notice becomes one line "CAPTION: TEXT" and marks the run for exit status 1.
  void ShowMessage(const std::string& caption, const std::string& text) override {
    err_ << caption << ": " << text << '\n';
    any_ = true;
  }

 private:
  std::ostream& err_;
  bool any_ = false;
};

}  // namespace

int RunExtractCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::optional<Command> c = Parse(args, err);
  if (!c) return kExitUsage;
  if (c->help) {
    out << kUsage;
    return kExitDone;
  }
  if (c->version) {
    out << "qvextract " << kVersion << '\n';
    return kExitDone;
  }
  ErrorStreamPrompter prompter(err);
  if (c->csv) {
    WriteCsvFiles(c->files, c->folder, prompter);
  } else if (c->report) {
    PrintCoverageReports(c->files, out, prompter);
  } else {
    // A single extractor with one set of settings handles every run file in order. --raw picks the
    // archive-and-raw mode for all of them.
    auto extractor = std::make_unique<RunFileExtractor>(prompter);
    extractor->SetAddPad(c->pad);
    extractor->SetDebugLog(c->debugLog);
    extractor->SetOutputFolder(c->folder);
    for (const std::string& run : c->files)
      extractor->ExtractRunFile(run, c->raw ? kExtractArchiveAndRaw : kExtractArchive);
  }
  // A usage error has already returned 2. Otherwise 1 means at least one notice was written during
  // the run.
  return prompter.AnyNotice() ? kExitNoticed : kExitDone;
}

}  // namespace qv
