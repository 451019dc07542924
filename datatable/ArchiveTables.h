// An archive file as the tables a scientist loads: its CSV, and its coverage
// figures. A file that is not a sequence of whole archive records is refused
// with one notice that names the byte where it goes wrong, and nothing is
// written for it.
#pragma once

#include <optional>
#include <string>

#include "common/Prompter.h"
#include "datatable/Coverage.h"

namespace qv {

inline constexpr const char* kArchiveFileError = "Archive File Error";

// Writes `csvPath` from `archivePath`, its `pc_time_utc` column empty. An
// earlier file of that name is replaced only by a complete one. False when
// anything was told.
bool WriteArchiveCsv(const std::string& archivePath, const std::string& csvPath, Prompter& prompter);

// Counts every record of `archivePath` into `counter`. The problem as its
// notice tells it when the file cannot be read or is not whole archive
// records; nothing when all went well.
std::optional<std::string> CountArchiveCoverage(const std::string& archivePath, CoverageCounter& counter);

}  // namespace qv
