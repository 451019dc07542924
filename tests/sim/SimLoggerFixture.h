// The simulated logger alone on a fake clock, fed the host's bytes and
// moved on in steps of 100 ms, with what it sends and logs kept.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/LoggerTime.h"
#include "protocol/SetupRecord.h"
#include "protocol/StatusRecord.h"
#include "sim/SimLogger.h"
#include "tests/sim/SimTestSupport.h"
#include "tests/support/FakeClock.h"

namespace qv::testing {

constexpr std::int64_t kJulyNoonUtc = 1782907200;  // 2026-07-01 12:00:00 UTC

class SimLoggerFixture : public ::testing::Test {
 protected:
  void Make(SimOptions options = {}) {
    options_ = options;
    logger_ = std::make_unique<SimLogger>(options, clock_,
                                          [this](const std::string& line) { log_.push_back(line); });
    logger_->Tick(now_);
  }

  // Moves the PC clock and the logger on together, in ticks of 100 ms.
  void Advance(std::int64_t ms) {
    for (std::int64_t done = 0; done < ms; done += 100) {
      clock_.AdvanceMs(100);
      now_ += 100;
      logger_->Tick(now_);
    }
  }

  void Send(const Bytes& bytes) { logger_->Receive(bytes.data(), bytes.size()); }
  void Command(std::uint16_t code, std::int16_t shortValue = 0, std::int32_t longValue = 0) {
    Send(FrameBytes(code, shortValue, longValue));
  }

  std::vector<OutgoingPacket> Take() { return logger_->TakeOutput(); }
  std::vector<OutgoingPacket> Sent(PacketType type) {
    std::vector<OutgoingPacket> out;
    for (OutgoingPacket& p : Take())
      if (p.bytes.size() >= 2 && PacketTypeOf(p.bytes[0], p.bytes[1]) == type)
        out.push_back(std::move(p));
    return out;
  }

  // A setup the host might send: the default with the given changes, sealed.
  template <typename Edit>
  SetupBytes EditedSetup(Edit edit) {
    SetupBytes bytes = logger_->Setup();
    SetupRecord s(bytes);
    edit(s);
    s.SealChecksum();
    return bytes;
  }
  void SendSetup(const SetupBytes& bytes) { Send(Bytes(bytes.begin(), bytes.end())); }
  // Moored: delay 2 s, no pre-flush, warm-up 3 s, flush 1 s, sample 4 s, interval 5 s.
  void SendShortMooredSetup() {
    SendSetup(EditedSetup([](SetupRecord& s) {
      s.SetMode(1);
      s.SetTimeField(SetupRecord::DelayTime, 2);
      s.SetTimeField(SetupRecord::PreFlushTime, 0);
      s.SetTimeField(SetupRecord::WarmUpTime, 3);
      s.SetTimeField(SetupRecord::FlushTime, 1);
      s.SetTimeField(SetupRecord::SampleTime, 4);
      s.SetTimeField(SetupRecord::SampleInterval, 5);
    }));
  }

  std::int32_t PcLoggerTime() { return LoggerTimeOf(clock_.Now()); }
  StatusRecord Status() { return logger_->Status(); }

  testing::DaylightSavingZone tz_;
  FakeClock clock_{kJulyNoonUtc};
  std::int64_t now_ = 0;
  SimOptions options_;
  std::unique_ptr<SimLogger> logger_;
  std::vector<std::string> log_;
};

}  // namespace qv::testing
