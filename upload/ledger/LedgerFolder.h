// A folder of run files against the download ledger: every file the ledger
// lists in the folder checked against its newest line, and the run files of
// a folder registered anew (a cruise's folder that was moved or copied).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "upload/ledger/LedgerLine.h"
#include "upload/ledger/RunFileFacts.h"

namespace qv {

// An absolute, lexically normal path, without a trailing separator.
std::filesystem::path NormalPath(const std::filesystem::path& path);
// The run number of a name "run.NNN" (any case); nothing for any other name.
std::optional<int> RunNumberOfRunFileName(const std::string& name);

struct CheckedFile {
  std::string path;
  FileState state = FileState::Missing;
};
// In the order of the paths' newest lines.
std::vector<CheckedFile> VerifyFolder(const LedgerContents& ledger, const std::filesystem::path& folder,
                                      RunFileChecker& checker);

struct AdoptedFile {
  enum class Result { Added, AlreadyListed, Unreadable };
  std::string path;
  Result result = Result::Unreadable;
};
struct Adoption {
  std::vector<AdoptedFile> files;  // by name
  std::vector<LedgerLine> lines;   // to append
};
// Each run file of the folder that the ledger does not already list there as
// it is gets a line from its own summary, arrived `nowUtc`.
Adoption AdoptFolder(const LedgerContents& ledger, const std::filesystem::path& folder,
                     std::int64_t nowUtc);

}  // namespace qv
