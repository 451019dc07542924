/*
 * Builds the flash's record of a run file. FindSummary walks the file's records, each a fixed-size
 * head followed by a body of the head's length. StoreRun fills the directory entry from the first
 * summary record found, and always sizes it by the whole file.
 */
#include "sim/StoredRun.h"

#include <optional>

#include "protocol/RunFile.h"

namespace qv {

std::optional<RunSummaryRecord> FindSummary(std::span<const std::uint8_t> file) {
  std::size_t at = 0;
  while (at + kRunRecordHeadSize <= file.size()) {
    const RunRecordHead head = RunRecordHead::Decode(file.data() + at);
    at += kRunRecordHeadSize;
    // A negative or overrunning length stops the walk, so a truncated file yields no summary
    // instead of a read past its end.
    if (head.length < 0 || at + static_cast<std::size_t>(head.length) > file.size()) break;
    if (head.type == kRecSummary)
      return RunSummaryRecord::Decode(file.subspan(at, static_cast<std::size_t>(head.length)));
    at += static_cast<std::size_t>(head.length);
  }
  return std::nullopt;
}

StoredRun StoreRun(std::int16_t runNumber, std::vector<std::uint8_t> bytes) {
  StoredRun run;
  run.runNumber = runNumber;
  RunDirectoryEntry& e = run.entry;
  e.runNumber = runNumber;
  e.runSize = static_cast<std::uint32_t>(bytes.size());
  // Without a summary the mode stays -1, and only the number and size are set from the file
  // itself.
  e.runMode = -1;
  if (const auto s = FindSummary(bytes)) {
    e.runMode = s->mode;
    e.serialPortUse = s->portMeterType;
    e.analogPortUse = s->analogPortMode;
    e.pumpUse = s->pumpPortMode;
    e.startTime = s->startTime;
    e.startVoltage = s->startVoltage;
    e.endVoltage = s->finalVoltage;
  }
  run.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  return run;
}

}  // namespace qv
