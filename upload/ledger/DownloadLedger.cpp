/*
 * Keeps the download ledger as a text file of tab-separated lines. Read loads the whole file and
 * hands its text to ParseLedger. Append turns lines into text with FormatLedgerLine and adds them
 * in one append-mode write, and a file that is missing or empty gets the heading first. The file
 * also builds the text of the notice about unreadable lines and works out where the ledger lives
 * by default.
 */
#include "upload/ledger/DownloadLedger.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace qv {

namespace {

// Each heading line starts with '#', which ParseLedger skips.
constexpr char kHeading[] =
    "# QV Host download ledger: a line for each run file that came home whole.\n"
    "# Fields, tab-separated: QVL1, model, serial number, run, start (logger time),\n"
    "# size in the directory, bytes of the file, SHA-256, arrival (UTC), path.\n";

}  // namespace

std::string NumberList(const std::vector<int>& numbers) {
  constexpr std::size_t kShown = 10;
  // Up to 12 numbers are shown whole, since "10 and 2 more" would be no shorter. With 13 numbers,
  // the first 10 are shown, followed by " and 3 more".
  const std::size_t shown = numbers.size() > kShown + 2 ? kShown : numbers.size();
  std::string text;
  for (std::size_t i = 0; i < shown; ++i) {
    // " and " comes only before the last number of the whole list. When the list is cut, every
    // shown number is joined by commas.
    if (i > 0) text += i + 1 == numbers.size() ? " and " : ", ";
    text += std::to_string(numbers[i]);
  }
  if (shown < numbers.size()) text += " and " + std::to_string(numbers.size() - shown) + " more";
  return text;
}

std::string LedgerDamageText(const std::vector<int>& damaged, const std::string& path) {
  const bool one = damaged.size() == 1;
  return std::string(one ? "Line " : "Lines ") + NumberList(damaged) + " of the download ledger " + path +
         " could not be read and " + (one ? "is" : "are") + " skipped.";
}

std::string DefaultLedgerPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path folder;
  // A set but empty XDG_CONFIG_HOME counts as unset. With no HOME either, the path is empty and
  // the caller must handle it.
  if (config && *config) {
    folder = config;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    folder = std::filesystem::path(home) / ".config";
  } else {
    return {};
  }
  return (folder / "qvhost" / kLedgerFileName).string();
}

DownloadLedger::Reading DownloadLedger::Read() const {
  Reading reading;
  std::error_code ec;
  // A missing ledger is an empty, readable one. If the existence check itself fails, the open
  // below decides instead.
  if (!std::filesystem::exists(path_, ec) && !ec) return reading;
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    reading.readable = false;
    return reading;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // bad() tells a real read failure from the file's end, and what was read is parsed either way.
  if (in.bad()) reading.readable = false;
  reading.contents = ParseLedger(text);
  return reading;
}

bool DownloadLedger::Append(std::span<const LedgerLine> lines) const {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path_, ec);
  // An error from file_size, as for a missing file, or a size of 0 starts the file with the
  // heading.
  const bool fresh = ec || size == 0;
  std::string text = fresh ? kHeading : "";
  if (!fresh) {
    // A line a killed program left half written must not swallow the next.
    std::ifstream in(path_, std::ios::binary);
    // Only the last byte is read. The size is at least 1 here, because a size of 0 is fresh.
    in.seekg(static_cast<std::streamoff>(size - 1));
    if (in.get() != '\n') text += '\n';
  }
  for (const LedgerLine& line : lines) text += FormatLedgerLine(line) + "\n";
  // One write in append mode, so that two programs appending never interleave a line.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path_.c_str(), "ab"), &std::fclose);
  if (!file) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
  const bool flushed = std::fflush(file.get()) == 0;
  // release() keeps the deleter from closing the file a second time, and a failing fclose also
  // counts as not written.
  return written && flushed && std::fclose(file.release()) == 0;
}

}  // namespace qv
