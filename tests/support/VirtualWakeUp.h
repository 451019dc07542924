// The logger port's input wakes the headless host between its timers, in
// virtual time, as the window's event loop wakes the program: the clock moves
// to each moment the simulated line does something by itself, and the host
// pumps at once when input waits there and it listens.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "app/HostProgram.h"
#include "tests/support/SimSerialBackend.h"
#include "tests/support/VirtualTime.h"

namespace qv::testing {

inline void WakeOnLoggerInput(VirtualTime& time, SimSerialBackend& backend, HostProgram& host) {
  auto due = [&time, &backend, &host]() -> std::optional<std::int64_t> {
    if (!host.LoggerInputWatched()) return std::nullopt;
    if (backend.LoggerInputWaiting()) return time.NowMs();
    const std::optional<std::int64_t> next = backend.NextLineEventMs();
    if (!next) return std::nullopt;
    // Only input waiting may be due now; anything else moves the clock.
    return std::max(*next, time.NowMs() + 1);
  };
  auto fire = [&backend, &host] {
    if (backend.LoggerInputWaiting()) host.LoggerInputWaiting();
  };
  time.AddWaker({due, fire});
}

}  // namespace qv::testing
