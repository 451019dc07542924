// A run file kept in the simulated logger's flash, and the directory entry
// the logger gives for it, read from the run summary at the file's end.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "protocol/RunDirectoryEntry.h"
#include "protocol/RunFile.h"

namespace qv {

struct StoredRun {
  std::int16_t runNumber = 0;
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;  // shared with an upload in progress
  RunDirectoryEntry entry;
};

// The run under its number, its entry from its summary record: mode, the
// ports it used, start time and voltages; size the file's. A file without a
// summary gets an entry with mode -1 and no ports.
StoredRun StoreRun(std::int16_t runNumber, std::vector<std::uint8_t> bytes);

// The first summary record of a run file, read head by head.
std::optional<RunSummaryRecord> FindSummary(std::span<const std::uint8_t> file);

}  // namespace qv
