// The host's table of the run files in the logger's flash: one row per
// directory entry, in the order the entries came (row j is line j of the
// run list), with the marks of the files an upload is to fetch.
#pragma once

#include <array>
#include <cstdint>

namespace qv {

inline constexpr int kDirectoryRows = 512;

struct RunDirectoryRow {
  std::int32_t RunNumber = 0;
  std::uint32_t RunSize = 0;  // bytes
  bool UploadSelected = false;
  std::uint32_t StartTime = 0;  // logger time
};

struct RunDirectoryTable {
  std::array<RunDirectoryRow, kDirectoryRows> rows{};
  int DirectoryCount = 0;

  void Clear() {
    rows.fill(RunDirectoryRow{});
    DirectoryCount = 0;
  }
  void ClearMarks() {
    for (RunDirectoryRow& r : rows) r.UploadSelected = false;
  }
};

}  // namespace qv
