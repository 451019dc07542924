#include "upload/LoggerIdentity.h"

namespace qv {

void LoggerIdentity::StatusArrived(int model, int runNumber, std::optional<OperationState> state,
                                   int comNumber, std::int64_t nowMs) {
  const bool otherModel = model_ != 0 && model != 0 && model != model_;
  const bool quiet = lastStatusMs_ && nowMs - *lastStatusMs_ > kQuietMs;
  if (otherModel || quiet || comNumber != comNumber_) Forget();
  comNumber_ = comNumber;
  lastStatusMs_ = nowMs;
  if (model != 0) model_ = model;
  if (RunInProgress(state) && !RunInProgress(state_)) ++runsBegun_;
  if (state == OperationState::ClearMemory && state_ != OperationState::ClearMemory) ++clears_;
  runNumber_ = runNumber >= 0 ? std::optional<int>(runNumber) : std::nullopt;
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
