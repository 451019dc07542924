// Runs form timers on a fake clock, so that timed behaviour is tested by
// letting the timers themselves run: each enabled timer fires once per
// interval of virtual time, a timer disabled and enabled again starts its
// interval afresh (as a real one does), and peers such as a simulated logger
// on the line move on with the clock before every firing. Wakers stand for
// what wakes a program between its timers (input arriving on a port): each
// says when it is next due, and fires at that moment once the peers have
// moved on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "forms/Controls.h"
#include "tests/support/FakeClock.h"

namespace qv::testing {

class VirtualTime {
 public:
  explicit VirtualTime(FakeClock& clock) : clock_(clock) {}
  ~VirtualTime();
  VirtualTime(const VirtualTime&) = delete;
  VirtualTime& operator=(const VirtualTime&) = delete;

  // Timers added earlier fire first when several are due at once.
  void Add(forms::Timer& timer);
  // Called with the virtual time in ms each time the clock has moved.
  void AddPeer(std::function<void(std::int64_t nowMs)> peer);
  struct Waker {
    // When it is next due (a time already past: now); none while it waits
    // for nothing. Asked again after every firing and every move of the clock.
    std::function<std::optional<std::int64_t>()> dueMs;
    std::function<void()> fire;
  };
  // At a time a timer is also due, the timer fires first.
  void AddWaker(Waker waker);

  void RunFor(std::int64_t ms);
  // Runs until `done` holds after a firing, or `maxMs` have passed; says whether it held.
  bool RunUntil(const std::function<bool()>& done, std::int64_t maxMs);
  // Virtual milliseconds since this driver was made.
  std::int64_t NowMs() const { return nowMs_; }
  // How often each timer has fired, in the order added.
  std::int64_t Fired(const forms::Timer& timer) const;

 private:
  struct Entry {
    forms::Timer* timer;
    bool armed = false;
    std::int64_t dueMs = 0;
    std::int64_t fired = 0;
  };
  void Rearm(Entry& e);
  // Moves to the next due firing not later than `limitMs`; false when none is due by then.
  bool Step(std::int64_t limitMs);
  Entry* NextTimer();
  // The waker due first, and when.
  Waker* NextWaker(std::int64_t& dueMs);
  void MoveClockTo(std::int64_t ms);

  FakeClock& clock_;
  std::int64_t nowMs_ = 0;
  std::vector<std::unique_ptr<Entry>> timers_;
  std::vector<std::function<void(std::int64_t)>> peers_;
  std::vector<Waker> wakers_;
  static constexpr int kMaxWakesAtOnce = 10000;
  std::int64_t lastWakeMs_ = -1;
  int wakesAtOnce_ = 0;
};

}  // namespace qv::testing
