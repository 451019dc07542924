// The logger's flash: the run files it keeps, and the present run's files (per
// serial port, analog, other) as the status record shows them while it grows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "protocol/SetupRecord.h"
#include "sim/StoredRun.h"

namespace qv {

class FlashMemory {
 public:
  explicit FlashMemory(std::int64_t total) : total_(total) {}

  // `ms` of sampling under the setup: each meter's file grows at its rate.
  void Record(const SetupBytes& setup, int model, std::int64_t ms);
  // A new run starts with empty files.
  void StartRun();
  // The present run is over; its run file stays in the flash.
  void KeepRun(std::int16_t runNumber, std::vector<std::uint8_t> file);
  void Erase();

  const std::vector<StoredRun>& Runs() const { return runs_; }
  // The kept run of that number; nullptr when there is none.
  const StoredRun* FindRun(int runNumber) const;

  std::int64_t Total() const { return total_; }
  // Free space, counting the present run while it is being recorded.
  std::int64_t Free(bool recording) const { return total_ - kept_ - (recording ? RunBytes() : 0); }
  std::int64_t RunBytes() const;
  std::int64_t PortFile(int port) const { return ports_[port].bytes; }
  std::int64_t AnalogFile() const { return analog_.bytes; }
  std::int64_t OtherFile() const { return other_.bytes; }

 private:
  // Bytes, and byte-milliseconds not yet a whole byte.
  struct File {
    std::int64_t bytes = 0;
    std::int64_t rest = 0;
    void Grow(std::int64_t perSecond, std::int64_t ms);
  };

  std::int64_t total_;
  std::int64_t kept_ = 0;
  std::vector<StoredRun> runs_;
  std::array<File, 9> ports_{};  // 1..8
  File analog_;
  File other_;
};

}  // namespace qv
