// The per-second figures of the statistics window.
#pragma once

#include <cstdint>

namespace qv {

struct LinkTiming {
  std::uint32_t packetsPerSecond = 0;
  std::uint32_t bytesPerSecond = 0;
  int largestPayloadEver = 0;
};

}  // namespace qv
