/*
 * Tracks which logger is on the line from its status records. A change of model, unit or COM port,
 * or a silence longer than kQuietMs, forgets the serial number, run number and state and counts a
 * new acquaintance. It also counts run starts and memory clears from state changes. A serial
 * number from the hardware configuration is kept in preference to one read from a run summary.
 */
#include "upload/LoggerIdentity.h"

namespace qv {

void LoggerIdentity::StatusArrived(const StatusRecord& status, int comNumber, std::int64_t nowMs) {
  const int model = status.loggerModel;
  const std::optional<OperationState> state = status.operationState;
  const Unit unit{status.loggerId, status.firmwareStamp, status.totalDisk};
  // A model of 0 is treated as unknown: it neither conflicts with the known model nor replaces it.
  const bool otherModel = model_ != 0 && model != 0 && model != model_;
  const bool otherUnit = unit_ && unit != *unit_;
  const bool quiet = lastStatusMs_ && nowMs - *lastStatusMs_ > kQuietMs;
  if (otherModel || otherUnit || quiet || comNumber != comNumber_) Forget();
  comNumber_ = comNumber;
  unit_ = unit;
  lastStatusMs_ = nowMs;
  if (model != 0) model_ = model;
  // Counts each step into a run state. After Forget the state is unknown, so a logger found
  // mid-run counts as a new start.
  if (RunInProgress(state) && !RunInProgress(state_)) ++runsBegun_;
  if (state == OperationState::ClearMemory && state_ != OperationState::ClearMemory) ++clears_;
  runNumber_ = status.runNumber >= 0 ? std::optional<int>(status.runNumber) : std::nullopt;
  state_ = state;
}

bool LoggerIdentity::RunInProgress(std::optional<OperationState> state) {
  if (!state) return false;
  switch (*state) {
    case OperationState::Delay:
    case OperationState::PreFlush:
    case OperationState::Warmup:
    case OperationState::Flush:
    case OperationState::Sampling:
    case OperationState::Sleeping: return true;
    default: return false;
  }
}

bool LoggerIdentity::HardwareConfigArrived(int serialNumber) {
  if (serialNumber > 0) {
    serial_ = serialNumber;
    serialFromHardware_ = true;
  }
  // Returns true while quietAnswers_ has answers left, using up one each call.
  if (quietAnswers_ == 0) return false;
  --quietAnswers_;
  return true;
}

void LoggerIdentity::RunSummaryRead(int model, int serialNumber) {
  if (serialFromHardware_ || serialNumber <= 0 || (model_ != 0 && model != model_)) return;
  serial_ = serialNumber;
}

void LoggerIdentity::Forget() {
  serial_.reset();
  serialFromHardware_ = false;
  runNumber_.reset();
  state_.reset();
  ++acquaintance_;
}

}  // namespace qv
