// A serial backend for fuzz targets and benchmarks that run the host: every
// port opens, reads nothing and swallows what it is sent, counting it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/SerialBackend.h"

namespace qv::testing {

class SinkBackend : public SerialBackend {
 public:
  Handle Open(int comNumber, const LineSetting&) override { return comNumber; }
  bool Close(Handle) override { return true; }
  long Read(Handle, std::uint8_t*, std::size_t) override { return 0; }
  long Write(Handle, const std::uint8_t*, std::size_t count) override {
    written += count;
    return static_cast<long>(count);
  }
  std::string DeviceName(int) const override { return {}; }

  std::size_t written = 0;
};

}  // namespace qv::testing
