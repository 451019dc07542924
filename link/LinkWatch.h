// Whether the logger is heard: the link's state machine, with deadlines on
// the clock. Each pump cycle reports what it found; the five-second check
// asks what is due: the no-data notice when nothing came for a while, the
// auto-baud question when bytes came but no valid packet did, a step to the
// next line setting while the operator's OK holds. While a box is open the
// deadlines are parked, and the check waits for the box to close.
#pragma once

#include <cstdint>
#include <optional>

#include "protocol/PumpResult.h"

namespace qv {

class LinkWatch {
 public:
  enum class State {
    Listening,  // watching the line, no box open
    Telling,    // the no-data notice is up
    Asking,     // "Enter Auto Baud Rate Detection?" is up
    Stepping,   // the operator said OK: one setting a check until a packet comes
  };
  enum class Due { Nothing, NoDataNotice, BadData, Step };

  // What the periods are, in the fast ticks the statistics window counts.
  static constexpr std::int64_t kTickMs = 25;

  // The program has started polling: 7.5 s to the first no-data check, 10 s
  // to the first bad-data one.
  void Start(std::int64_t nowMs);
  // A pump cycle's result.
  void Heard(PumpResult result, std::int64_t nowMs);
  // What the check finds due now, worst first. A check finds nothing while a
  // box is open.
  Due Check(std::int64_t nowMs) const;

  // The no-data notice goes up; when it has been closed, the next comes after
  // 22.5 s more of silence.
  void Tell(std::int64_t nowMs);
  void Told(std::int64_t nowMs);
  // The question goes up; answered, stepping starts or the line is left as it is.
  void Ask(std::int64_t nowMs);
  void Answered(bool step, std::int64_t nowMs);
  // A setting stepped to: a packet is looked for within 1.4 s.
  void Stepped(std::int64_t nowMs);
  // A bad-data expiry that steps nothing: looked at again 1.4 s on.
  void Reload(std::int64_t nowMs);

  State Now() const { return state_; }
  bool Stepping() const { return state_ == State::Stepping; }
  // The deadlines as the fast tick saw them at its last pump cycle, as the
  // statistics window shows them: fast ticks left, below zero once passed,
  // and the parked values counting down while a box is open.
  long NoDataTimer() const;
  long BadDataTimer() const;

 private:
  void Park(std::int64_t nowMs);
  long TicksParked() const;
  // Deadlines still parked after a box come back.
  void Unpark(std::int64_t nowMs);

  State state_ = State::Listening;
  bool wasStepping_ = false;  // stepping resumes after a notice
  std::optional<std::int64_t> noDataDue_;  // none while parked
  std::optional<std::int64_t> badDataDue_;
  std::int64_t parkedAtMs_ = 0;
  std::int64_t lastCycleMs_ = 0;
};

}  // namespace qv
