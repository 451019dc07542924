/*
 * Writes a CSV for each archive and prints coverage tables for archives and run files.
 * WriteCsvFiles works out each CSV path and skips a CSV that already holds host-recorded PC times.
 * PrintCoverageReports first reads each file as whole archive records. Only when that fails and
 * the file looks like a run file does it extract the run into a temporary ScratchFolder and take
 * coverage from the extracted archive. Any failure becomes a Prompter notice, and that file prints
 * nothing.
 */
#include "qvextract/TableCommands.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <random>

#include "common/Format.h"
#include "datatable/ArchiveTables.h"
#include "datatable/CsvRows.h"
#include "upload/extraction/RunCoverage.h"
#include "upload/extraction/RunFileExtractor.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

// A new empty folder for one extraction, removed with what it holds.
class ScratchFolder {
 public:
  // Tries up to 100 random names under the temp directory. create_directory returns false for a
  // name that already exists, so a clash just moves on to the next attempt. If the temp directory
  // is unknown or every attempt fails, path_ stays empty, and callers must check for that.
  ScratchFolder() {
    std::random_device random;
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      const fs::path candidate = base / Format("qvextract-report-%08x", random());
      if (fs::create_directory(candidate, ec)) path_ = candidate.string();
    }
  }
  // The error_code overload keeps destruction from throwing; an empty path means no folder was
  // made.
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  // Copying is deleted so that only one object ever removes the folder.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Extracts the archive and raw files into a fresh folder, then reads coverage from the archive the
// extractor reported. The folder and everything in it go when scratch is destroyed at return.
std::optional<Coverage> CoverageOfRunFile(const std::string& run, Prompter& prompter) {
  ScratchFolder scratch;
  if (scratch.Path().empty()) {
    prompter.ShowNotice(kArchiveFileError, "Unable to create a folder for the extraction of " + run);
    return std::nullopt;
  }
  // Set by the listener during ExtractRunFile, so it is read only after that call.
  std::string archive;
  RunFileExtractor extractor(prompter);
  extractor.SetOutputFolder(scratch.Path());
  extractor.SetExtractedListener([&archive](const RunFileExtractor::Extracted& e) { archive = e.archivePath; });
  extractor.ExtractRunFile(run, kExtractArchiveAndRaw);
  std::string problem;
  auto coverage = CoverageOfRun(run, archive, problem);
  if (!coverage) prompter.ShowNotice(kArchiveFileError, problem);
  return coverage;
}

// Whether a CSV is one the host wrote while recording: its rows carry the PC
// times, which the archive does not, so a CSV written from the archive would
// lose them.
bool HoldsPcTimes(const std::string& csv) {
  // Binary mode keeps the '\r' that getline leaves on a CRLF line, hence the header comparison
  // with "\r". A row written from the archive starts with an empty first field, so a non-empty
  // first field is taken as a PC time. A missing file, or one with only a header, gives false, and
  // the CSV is written.
  std::ifstream in(csv, std::ios::binary);
  std::string header, first;
  return std::getline(in, header) && header == std::string(kCsvHeader) + "\r" && std::getline(in, first) &&
         !first.empty() && first[0] != ',';
}

}  // namespace

void WriteCsvFiles(const std::vector<std::string>& archives, const std::string& folder, Prompter& prompter) {
  for (const std::string& archive : archives) {
    // With no folder, "runs/r12" gives "runs/r12.csv"; with folder "out", it gives "out/r12.csv".
    const std::string csv =
        folder.empty() ? archive + ".csv" : (fs::path(folder) / fs::path(archive).filename()).string() + ".csv";
    if (HoldsPcTimes(csv))
      prompter.ShowNotice(kArchiveFileError,
                          Format("%s Holds the PC Times of a Recording and Is Kept - Write to Another Folder "
                                 "with -o", csv.c_str()));
    else
      WriteArchiveCsv(archive, csv, prompter);
  }
}

// first decides whether a blank line goes before a report; files that fail print nothing and leave
// it unchanged.
void PrintCoverageReports(const std::vector<std::string>& files, std::ostream& out, Prompter& prompter) {
  bool first = true;
  for (const std::string& file : files) {
    // A file of whole archive records is an archive, whatever its name.
    CoverageCounter counter;
    const std::optional<std::string> problem = CountArchiveCoverage(file, counter);
    // The name is checked only after reading as an archive has failed, so a file that reads as an
    // archive is never treated as a run file.
    const bool runFile = problem && LooksLikeRunFile(file);
    std::optional<Coverage> coverage;
    if (!problem)
      coverage = counter.Finish();
    else if (runFile)
      coverage = CoverageOfRunFile(file, prompter);
    else
      prompter.ShowNotice(kArchiveFileError, *problem);
    if (!coverage) continue;
    // With two good files, the output is "a", a's table, a blank line, then "b (run file)" and b's
    // table.
    out << (first ? "" : "\n") << file << (runFile ? " (run file)" : "") << '\n';
    for (const std::string& line : CoverageTable(*coverage)) out << line << '\n';
    first = false;
  }
}

}  // namespace qv
