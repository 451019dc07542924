// Which logger is on the line: its model from the status records, its serial
// number from a hardware configuration it sent (or, failing that, from the
// summary of a run of its that arrived whole), and from its last status the
// run it is at and its state. Another port, a status that another unit would
// send (model, logger ID, firmware, memory size) or a silence long enough to
// change loggers starts a new acquaintance, with no serial number.
#pragma once

#include <cstdint>
#include <optional>

#include "protocol/OperationState.h"
#include "protocol/StatusRecord.h"

namespace qv {

class LoggerIdentity {
 public:
  // Silence after which the logger on the line may be another one.
  static constexpr std::int64_t kQuietMs = 10000;

  void StatusArrived(const StatusRecord& status, int comNumber, std::int64_t nowMs);
  // The host asks for the hardware configuration for itself: the answer is
  // not the operator's to see, unless the operator asks too.
  void AskedQuietly() { quietAnswers_ = 1; }
  void OperatorAsked() { quietAnswers_ = 0; }
  // A hardware configuration from the logger; true when it answered the
  // host's own request.
  bool HardwareConfigArrived(int serialNumber);
  void RunSummaryRead(int model, int serialNumber);

  int Model() const { return model_; }
  std::optional<int> Serial() const { return serial_; }
  // The run number of the last status, when it named one.
  std::optional<int> RunNumber() const { return runNumber_; }
  std::optional<OperationState> State() const { return state_; }
  std::uint64_t Acquaintance() const { return acquaintance_; }
  // Runs seen beginning and clears of the memory seen, counted for the whole
  // program: a directory read before one of them is out of date.
  std::uint64_t RunsBegun() const { return runsBegun_; }
  std::uint64_t Clears() const { return clears_; }
  // Delay, flush, warm-up, sampling and sleeping between samples.
  static bool RunInProgress(std::optional<OperationState> state);

 private:
  void Forget();

  int model_ = 0;
  std::optional<int> serial_;
  bool serialFromHardware_ = false;
  std::optional<int> runNumber_;
  std::optional<OperationState> state_;
  int comNumber_ = -1;
  struct Unit {
    std::int16_t loggerId;
    std::uint32_t firmware;
    std::int32_t memory;
    bool operator==(const Unit&) const = default;
  };
  std::optional<Unit> unit_;
  std::optional<std::int64_t> lastStatusMs_;
  int quietAnswers_ = 0;
  std::uint64_t acquaintance_ = 0;
  std::uint64_t runsBegun_ = 0;
  std::uint64_t clears_ = 0;
};

}  // namespace qv
