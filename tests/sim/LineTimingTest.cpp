// The line between the logger and the host takes its time both ways, and the
// logger answers as soon as it has heard: in an upload the next block leaves
// the moment the acknowledge of the last one has crossed. Driven the way
// qvsim's loop drives it, at each moment the line says something is due.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/CommandFrame.h"
#include "protocol/Commands.h"
#include "protocol/RunUploadBlock.h"
#include "sim/LinePacer.h"
#include "sim/LoggerEnd.h"
#include "tests/sim/SimTestSupport.h"
#include "tests/support/FakeClock.h"

namespace qv {
namespace {

using testing::Bytes;

class LineRun {
 public:
  // Powered up at 0.
  explicit LineRun(const SimOptions& options) : end_(options, clock_), line_(options.line) { Step(0); }

  // Moves the line on, one due moment after another, up to `untilUs`.
  void RunTo(std::int64_t untilUs) {
    for (std::optional<std::int64_t> next = end_.NextEventUs(); next && *next <= untilUs;
         next = end_.NextEventUs()) {
      Step(std::max(*next, nowUs_));
    }
    Step(untilUs);
  }
  void Send(const Bytes& bytes) { end_.Step(nowUs_, line_, bytes); }
  // The moment the host's end holds `count` bytes in all; none if it never does by `untilUs`.
  std::optional<std::int64_t> WhenReceived(std::size_t count, std::int64_t untilUs) {
    while (received_.size() < count) {
      const std::optional<std::int64_t> next = end_.NextEventUs();
      if (!next || *next > untilUs) return std::nullopt;
      Step(std::max(*next, nowUs_));
    }
    return nowUs_;
  }
  std::size_t Received() const { return received_.size(); }
  bool Idle() const { return !end_.NextEventUs(); }
  std::int64_t Now() const { return nowUs_; }

 private:
  void Step(std::int64_t us) {
    nowUs_ = us;
    end_.Step(us, line_);
    end_.Deliver(us, [this](const std::uint8_t* b, std::size_t n) -> long {
      received_.insert(received_.end(), b, b + n);
      return static_cast<long>(n);
    });
  }

  FakeClock clock_{1800032400};
  LoggerEnd end_;
  LineSetting line_;
  std::int64_t nowUs_ = 0;
  Bytes received_;
};

TEST(LineTimingTest, EachBlockLeavesAsSoonAsItsAcknowledgeHasCrossedTheLine) {
  for (const std::int32_t baud : {115200, 9600}) {
    SCOPED_TRACE(baud);
    SimOptions options;
    options.runs = 1;
    options.line.baud = baud;
    options.statusPeriodMs = 3600 * 1000;  // status out of the way after the first
    LineRun line(options);
    line.RunTo(3'000'000);  // the first status is out
    ASSERT_TRUE(line.Idle());
    const std::size_t before = line.Received();
    const std::int64_t frame = LinePacer::LineTimeUs(kCommandFrameSize, baud);
    const std::int64_t block = LinePacer::LineTimeUs(kUploadBlockPacketSize, baud);

    std::int64_t sent = line.Now();
    line.Send(testing::FrameBytes(CmdUploadRun, 1));
    for (int n = 1; n <= 3; ++n) {
      const std::size_t whole = before + static_cast<std::size_t>(n) * kUploadBlockPacketSize;
      const std::optional<std::int64_t> in = line.WhenReceived(whole, sent + 10'000'000);
      ASSERT_TRUE(in) << "block " << n;
      EXPECT_NEAR(static_cast<double>(*in - sent), static_cast<double>(frame + block), 2.0) << "block " << n;
      sent = *in;
      line.Send(testing::FrameBytes(CmdUploadBlockReply, static_cast<std::int16_t>(n), 1));
    }
  }
}

}  // namespace
}  // namespace qv
