/*
 * Keeps the link's two deadlines, no data and bad data, as steady-clock milliseconds set in whole
 * fast ticks, together with a state of listening, telling, asking or stepping. The supervisor
 * feeds it each pump result through Heard and asks Check on its timer. Each notice or question is
 * wrapped in Tell/Told or Ask/Answered, which park the deadlines and then restart them, and
 * Stepped follows each step of the line setting.
 */
#include "link/LinkWatch.h"

#include <algorithm>

namespace qv {

namespace {

// Periods in fast ticks, as the statistics window has always shown them.
constexpr std::int64_t kFirstNoData = 300;    // 7.5 s
constexpr std::int64_t kFirstBadData = 400;   // 10 s
constexpr std::int64_t kNoDataAfterBytes = 100;
constexpr std::int64_t kNoDataAfterPacket = 50;
constexpr std::int64_t kNoDataAfterBox = 900;  // 22.5 s until the next notice
constexpr std::int64_t kNoDataAfterStep = 45;
constexpr std::int64_t kBadDataReload = 55;    // 1.4 s without a valid packet
constexpr long kParkedNoData = 900000;
constexpr long kParkedBadData = 999999;

std::int64_t After(std::int64_t nowMs, std::int64_t ticks) { return nowMs + ticks * LinkWatch::kTickMs; }

long TicksLeft(std::int64_t dueMs, std::int64_t nowMs) {
  // For example, with left at -1 ms the result is -1, and with left one ms short of a tick it is
  // 0.
  const std::int64_t left = dueMs - nowMs;
  // Rounded down, so a deadline just passed reads below zero.
  return static_cast<long>(left >= 0 ? left / LinkWatch::kTickMs
                                     : -((-left + LinkWatch::kTickMs - 1) / LinkWatch::kTickMs));
}

}  // namespace

void LinkWatch::Start(std::int64_t nowMs) {
  state_ = State::Listening;
  lastCycleMs_ = nowMs;
  wasStepping_ = false;
  noDataDue_ = After(nowMs, kFirstNoData);
  badDataDue_ = After(nowMs, kFirstBadData);
}

void LinkWatch::Heard(PumpResult result, std::int64_t nowMs) {
  lastCycleMs_ = nowMs;
  switch (result) {
    // A cycle with no input leaves both deadlines running.
    case PumpResult::Nothing:
      return;
    case PumpResult::BytesRead:
      // Bytes alone push back only the no-data deadline, so bad data keeps counting toward its
      // question.
      noDataDue_ = After(nowMs, kNoDataAfterBytes);
      return;
    case PumpResult::PacketHandled:
      noDataDue_ = After(nowMs, kNoDataAfterPacket);
      badDataDue_ = After(nowMs, kBadDataReload);
      // The line works at its setting: stepping has found it.
      wasStepping_ = false;
      if (state_ == State::Stepping) state_ = State::Listening;
      return;
  }
}

LinkWatch::Due LinkWatch::Check(std::int64_t nowMs) const {
  // While a box is up nothing fires. No-data wins over bad data, and in the stepping state an
  // expired bad-data period means the next step.
  if (state_ == State::Telling || state_ == State::Asking) return Due::Nothing;
  if (noDataDue_ && nowMs > *noDataDue_) return Due::NoDataNotice;
  if (badDataDue_ && nowMs > *badDataDue_) return state_ == State::Stepping ? Due::Step : Due::BadData;
  return Due::Nothing;
}

void LinkWatch::Park(std::int64_t nowMs) {
  // Parked deadlines cannot fire in Check. Meanwhile the timers count down from their parked
  // values, starting at parkedAtMs_.
  noDataDue_.reset();
  badDataDue_.reset();
  parkedAtMs_ = nowMs;
}

void LinkWatch::Unpark(std::int64_t nowMs) {
  // A no-data deadline still parked means no input came during the box, so both deadlines restart,
  // the no-data one 900 ticks out.
  if (!noDataDue_) {
    noDataDue_ = After(nowMs, kNoDataAfterBox);
    badDataDue_ = After(nowMs, kBadDataReload);
  }
  // Input during a box reloads the no-data deadline alone; the bad-data one
  // must not stay parked behind it.
  if (!badDataDue_) badDataDue_ = After(nowMs, kBadDataReload);
}

void LinkWatch::Tell(std::int64_t nowMs) {
  // This is kept so Told can return to stepping after a notice given in the middle of stepping.
  wasStepping_ = state_ == State::Stepping;
  state_ = State::Telling;
  Park(nowMs);
}

void LinkWatch::Told(std::int64_t nowMs) {
  state_ = wasStepping_ ? State::Stepping : State::Listening;
  badDataDue_ = After(nowMs, kBadDataReload);
  Unpark(nowMs);
}

void LinkWatch::Ask(std::int64_t nowMs) {
  state_ = State::Asking;
  Park(nowMs);
}

void LinkWatch::Answered(bool step, std::int64_t nowMs) {
  state_ = step ? State::Stepping : State::Listening;
  Unpark(nowMs);
}

void LinkWatch::Stepped(std::int64_t nowMs) {
  state_ = State::Stepping;
  // After a step, the no-data notice comes 45 ticks later unless input arrives.
  noDataDue_ = After(nowMs, kNoDataAfterStep);
  badDataDue_ = After(nowMs, kBadDataReload);
}

void LinkWatch::Reload(std::int64_t nowMs) { badDataDue_ = After(nowMs, kBadDataReload); }

long LinkWatch::TicksParked() const {
  // Ticks since parking, as of the last pump cycle, and never below zero.
  return static_cast<long>(std::max<std::int64_t>(0, lastCycleMs_ - parkedAtMs_) / kTickMs);
}

long LinkWatch::NoDataTimer() const {
  // Both timers are measured at the last pump cycle, not at the current time.
  return noDataDue_ ? TicksLeft(*noDataDue_, lastCycleMs_) : kParkedNoData - TicksParked();
}

long LinkWatch::BadDataTimer() const {
  return badDataDue_ ? TicksLeft(*badDataDue_, lastCycleMs_) : kParkedBadData - TicksParked();
}

}  // namespace qv
