// One line of the download ledger: a run file that arrived whole, the logger
// it came from, what the logger's directory said of it, where it was put and
// its SHA-256. A line is tab-separated behind a version tag, its path escaped,
// so that any line that is not exactly one of ours is told apart and skipped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Sha256.h"

namespace qv {

inline constexpr const char* kLedgerTag = "QVL1";

struct LedgerLine {
  int model = 0;               // 1 px5Plus, 2 KR7, 3 Zed Plus; 0 not known
  std::optional<int> serial;   // the logger's serial number, 1 to 32767
  int run = 0;                 // the run number, 0 to 32767
  std::optional<std::uint32_t> start;  // the run's start, a logger time
  std::uint64_t size = 0;      // bytes, as the directory said
  std::uint64_t bytes = 0;     // bytes of the file as it arrived
  Sha256Digest sha256{};
  std::int64_t arrived = 0;    // the PC's UTC time of arrival, seconds since 1970
  std::string path;            // the run file's full path

  bool operator==(const LedgerLine&) const = default;
};

// The line without its line end.
std::string FormatLedgerLine(const LedgerLine& line);
// The line of exactly one of our lines (a trailing CR allowed); nothing otherwise.
std::optional<LedgerLine> ParseLedgerLine(std::string_view text);

// A whole ledger's text: its lines, and the numbers (from 1) of the lines
// that are neither ours, blank nor a "#" comment.
struct LedgerContents {
  std::vector<LedgerLine> lines;
  std::vector<int> damaged;
};
LedgerContents ParseLedger(std::string_view text);

// The model's name in a line ("KR7") and back; 0 for "unknown".
std::string LedgerModelName(int model);
std::optional<int> LedgerModelOfName(std::string_view name);

// "2027-01-15T12:00:00" from seconds since 1970 read as UTC, and back.
std::string IsoDateTime(std::int64_t seconds);
std::optional<std::int64_t> ParseIsoDateTime(std::string_view text);

}  // namespace qv
