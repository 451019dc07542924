// Stands in for the window's event loop between timer firings of a headless
// host on a real device: waits for input on the logger port while the
// program listens for it, and wakes the program when it comes.
#pragma once

#include <poll.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "app/HostProgram.h"

namespace qv::testing {

// Returns after `limit`, or at once after a wake-up; says whether one came.
inline bool WaitForLoggerInput(HostProgram& host, std::chrono::microseconds limit) {
  if (limit.count() <= 0) return false;
  const int fd = host.LoggerInputWatched() ? host.LoggerInputDescriptor() : -1;
  if (fd < 0) {
    std::this_thread::sleep_for(limit);
    return false;
  }
  pollfd p{fd, POLLIN, 0};
  const timespec wait{static_cast<time_t>(limit.count() / 1000000),
                      static_cast<long>(limit.count() % 1000000 * 1000)};
  if (ppoll(&p, 1, &wait, nullptr) <= 0 || p.revents == 0) return false;
  host.LoggerInputWaiting();
  return true;
}

}  // namespace qv::testing
