/*
 * Keeps a test clock as a calendar count, hundredths of it and leftover milliseconds, so repeated
 * small advances carry into the calendar correctly.
 */
#include "tests/support/FakeClock.h"

namespace qv {

ClockReading FakeClock::Now() {
  ClockReading r;
  r.calendar = calendar_;
  r.hundredths = hundredths_;
  r.local = LocalTimeOf(calendar_);
  return r;
}

void FakeClock::AdvanceMs(std::int64_t ms) {
  steadyMs_ += ms;
  // Example: hundredths 95, leftover 7 ms, advance 60 ms gives total 1017, so the calendar gains
  // 1, hundredths becomes 1 and leftover stays 7.
  std::int64_t total = static_cast<std::int64_t>(hundredths_) * 10 + subHundredthMs_ + ms;
  calendar_ += total / 1000;
  std::int64_t rest = total % 1000;
  hundredths_ = static_cast<int>(rest / 10);
  subHundredthMs_ = static_cast<int>(rest % 10);
}

}  // namespace qv
