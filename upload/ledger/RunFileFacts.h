// What the ledger needs of a run file on disk, in one pass over it: its size,
// its SHA-256 and, when it holds one, its run summary (the logger's model and
// serial number, the run and its start); and whether a file a ledger line
// names is still the one that arrived.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/Sha256.h"
#include "protocol/RunFile.h"
#include "upload/ledger/LedgerLine.h"

namespace qv {

// Finds the first run summary record in a run file's bytes fed in pieces;
// stops at a record head that cannot be (a damaged file).
class RunSummaryScanner {
 public:
  void Feed(std::span<const std::uint8_t> bytes);
  const std::optional<RunSummaryRecord>& Summary() const { return summary_; }

 private:
  std::uint8_t head_[kRunRecordHeadSize] = {};
  int headHave_ = 0;
  std::uint32_t skip_ = 0;     // data bytes of the record to pass by
  bool inSummary_ = false;     // those bytes are the summary's
  std::vector<std::uint8_t> summaryBytes_;
  bool stopped_ = false;
  std::optional<RunSummaryRecord> summary_;
};

struct RunFileFacts {
  FileDigest file;
  std::optional<RunSummaryRecord> summary;
};
// Nothing when the file cannot be opened or read.
std::optional<RunFileFacts> ReadRunFileFacts(const std::string& path);

enum class FileState { Ok, Changed, Missing };
const char* FileStateName(FileState state);  // "ok", "changed", "missing"

// Checks files against their ledger lines; a file whose size and time of
// change are as when it was last hashed is not hashed again, unless it was
// changed so shortly before that a later change could bear the same time.
class RunFileChecker {
 public:
  FileState Check(const LedgerLine& line);
  // A digest just made of a file, so that its first check reads nothing.
  void Remember(const std::string& path, const Sha256Digest& digest);

 private:
  struct Stamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type changed{};
    bool operator==(const Stamp&) const = default;
  };
  static std::optional<Stamp> StampOf(const std::string& path);
  struct Known {
    Stamp stamp;
    Sha256Digest digest;
    std::filesystem::file_time_type hashed{};  // when it was read
  };
  void Keep(const std::string& path, const Stamp& stamp, const Sha256Digest& digest);
  std::map<std::string, Known> known_;
};

}  // namespace qv
