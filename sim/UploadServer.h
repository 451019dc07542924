// The logger's side of a run-file upload: the file goes out as numbered
// blocks of up to 1026 bytes, one at a time, each once the one before is
// acknowledged; a block not acknowledged in time goes again; a count-0 block
// ends the file, also after an acknowledge that asks to cancel. The faults of
// an upload are made here: corrupted blocks, acknowledges not heard, a stall
// half way through the file, end blocks never heard, a transfer given up.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "sim/SimRandom.h"

namespace qv {

struct UploadFaults {
  double corruptRate = 0.0;  // per block sent: a wrong byte sum
  double ackLossRate = 0.0;  // per acknowledge: not heard
  std::int64_t stallMs = 0;  // each file stops this long half way
  bool loseEnd = false;      // every end block goes with a wrong byte sum
  bool abortHalfway = false;  // each transfer is given up half way
};

struct UploadCounts {
  std::uint64_t blocksSent = 0;  // resent ones included
  std::uint64_t blocksResent = 0;
  std::uint64_t blocksCorrupted = 0;
  std::uint64_t acksLost = 0;
  std::uint64_t stalls = 0;
  std::uint64_t aborts = 0;  // transfers given up half way by the fault
  std::uint64_t filesServed = 0;  // transfers that ended with an acknowledged end block
};

class UploadServer {
 public:
  // A transfer with no acknowledge at all for this long is given up.
  static constexpr std::int64_t kGiveUpMs = 60000;
  // An end block goes at most this often: a host that closed the file ignores it.
  static constexpr int kEndBlockTries = 3;

  UploadServer(UploadFaults faults, std::uint64_t seed) : faults_(faults), rng_(seed) {}

  // Serves `file` from its start; a transfer in progress is dropped.
  void Start(std::shared_ptr<const std::vector<std::uint8_t>> file, std::int64_t nowMs);
  void Stop() { state_ = State::Idle; }
  bool Active() const { return state_ != State::Idle; }

  // An acknowledge of the host: `reply` 1 goes on, 2 asks to cancel.
  void Acknowledge(std::uint16_t blockNumber, std::int32_t reply, std::int64_t nowMs);
  // The packet due now, if any: the next block, or the last one again once
  // `resendMs` passed without its acknowledge.
  std::optional<std::vector<std::uint8_t>> Next(std::int64_t nowMs, std::int64_t resendMs);

  const UploadCounts& Counts() const { return counts_; }
  // Whether the last transfer ended with its end block acknowledged.
  bool EndedWell() const { return endedWell_; }

 private:
  enum class State { Idle, Ready, Stalled, AwaitingAck };

  std::vector<std::uint8_t> Block();
  bool AtEnd() const { return cancelled_ || offset_ >= file_->size(); }

  UploadFaults faults_;
  SimRandom rng_;
  UploadCounts counts_;
  State state_ = State::Idle;
  std::shared_ptr<const std::vector<std::uint8_t>> file_;
  std::size_t offset_ = 0;  // file bytes acknowledged
  std::uint16_t number_ = 1;
  bool cancelled_ = false;
  bool stalled_ = false;
  bool endedWell_ = false;
  int tries_ = 0;  // of the block in flight
  std::int64_t sentMs_ = 0;
  std::int64_t stallUntilMs_ = 0;
  std::int64_t lastHeardMs_ = 0;
};

}  // namespace qv
