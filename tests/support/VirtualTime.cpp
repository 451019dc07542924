/*
 * Runs form timers and wakers on a fake clock in virtual milliseconds. Add hooks each timer's
 * change listener so that enabling, disabling and re-enabling rearm it. Step picks whichever is
 * due first, an armed timer or a waker, up to a limit. Before anything fires, MoveClockTo advances
 * the FakeClock and then calls every peer with the new time. RunFor and RunUntil call Step
 * repeatedly and then move the clock to the end of the span, so peers always see the whole span
 * pass.
 */
#include "tests/support/VirtualTime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace qv::testing {

// The listeners capture this and Entry pointers that die with the driver, while the timers may
// live on, so each listener is cleared here.
VirtualTime::~VirtualTime() {
  for (auto& e : timers_) e->timer->SetChangeListener({});
}

void VirtualTime::Add(forms::Timer& timer) {
  // Each Entry is held by unique_ptr, so the pointer captured below stays valid as timers_ grows.
  timers_.push_back(std::make_unique<Entry>(Entry{&timer}));
  Entry* e = timers_.back().get();
  Rearm(*e);
  timer.SetChangeListener([this, e] { Rearm(*e); });
}

void VirtualTime::AddPeer(std::function<void(std::int64_t)> peer) {
  peers_.push_back(std::move(peer));
}

// Only the step from disabled to enabled sets a due time, one interval from now. A change while
// the timer stays enabled keeps its schedule.
void VirtualTime::Rearm(Entry& e) {
  if (!e.timer->Enabled()) {
    e.armed = false;
  } else if (!e.armed) {
    e.armed = true;
    e.dueMs = nowMs_ + e.timer->Interval();
  }
}

void VirtualTime::AddWaker(Waker waker) { wakers_.push_back(std::move(waker)); }

VirtualTime::Entry* VirtualTime::NextTimer() {
  Entry* next = nullptr;
  // The strict < keeps the earlier-added timer on a tie, which is why earlier timers fire first.
  for (auto& e : timers_)
    if (e->armed && (!next || e->dueMs < next->dueMs)) next = e.get();
  return next;
}

VirtualTime::Waker* VirtualTime::NextWaker(std::int64_t& dueMs) {
  Waker* next = nullptr;
  for (Waker& w : wakers_) {
    const std::optional<std::int64_t> due = w.dueMs();
    if (!due) continue;
    // A due time already past is clamped to now, so the clock never goes back. On a tie between
    // wakers, the first one added is kept.
    const std::int64_t at = std::max(*due, nowMs_);
    if (next && at >= dueMs) continue;
    next = &w;
    dueMs = at;
  }
  return next;
}

void VirtualTime::MoveClockTo(std::int64_t ms) {
  // The clock never moves backwards, and peers are called only when it actually moves.
  if (ms <= nowMs_) return;
  clock_.AdvanceMs(ms - nowMs_);
  nowMs_ = ms;
  for (auto& peer : peers_) peer(nowMs_);
}

bool VirtualTime::Step(std::int64_t limitMs) {
  Entry* next = NextTimer();
  std::int64_t wakeMs = 0;
  Waker* waker = NextWaker(wakeMs);
  // A waker must be strictly earlier than the next timer, so at an equal time the timer fires
  // first.
  if (waker && wakeMs <= limitMs && (!next || wakeMs < next->dueMs)) {
    MoveClockTo(wakeMs);
    // A waker that stays due without the clock moving would never let it move.
    if (wakeMs != lastWakeMs_) wakesAtOnce_ = 0;
    lastWakeMs_ = wakeMs;
    // For example, a waker fired more than 10000 times at the same ms, with the clock never
    // moving, aborts the run instead of hanging it.
    if (++wakesAtOnce_ > kMaxWakesAtOnce) {
      std::fprintf(stderr, "VirtualTime: a waker stays due at %lld ms\n", static_cast<long long>(wakeMs));
      std::abort();
    }
    waker->fire();
    return true;
  }
  if (!next || next->dueMs > limitMs) return false;
  MoveClockTo(next->dueMs);
  // The next due time counts from the previous due time, not from now, so firings don't drift: a
  // 55 ms timer fires at 55, 110 and 165.
  next->dueMs += next->timer->Interval();
  ++next->fired;
  next->timer->Fire();
  return true;
}

void VirtualTime::RunFor(std::int64_t ms) {
  const std::int64_t end = nowMs_ + ms;
  while (Step(end)) {
  }
  MoveClockTo(end);
}

bool VirtualTime::RunUntil(const std::function<bool()>& done, std::int64_t maxMs) {
  const std::int64_t end = nowMs_ + maxMs;
  // A condition that already holds returns at once, with no time passing.
  if (done()) return true;
  while (Step(end))
    if (done()) return true;
  // When the condition never held, the remaining time still passes, so peers reach the end.
  RunFor(end - nowMs_);
  return done();
}

// A timer that was never added reports 0.
std::int64_t VirtualTime::Fired(const forms::Timer& timer) const {
  for (auto& e : timers_)
    if (e->timer == &timer) return e->fired;
  return 0;
}

}  // namespace qv::testing
