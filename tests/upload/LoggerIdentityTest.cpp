// Which logger is on the line: what makes the host forget the serial number
// it learned (another port, another unit's status, a silence to change
// loggers in) and what does not, and which hardware configuration answers
// the host's own quiet question.
#include <gtest/gtest.h>

#include <functional>

#include "upload/LoggerIdentity.h"

namespace qv {
namespace {

// Drives LoggerIdentity with status records, run summaries and hardware configuration answers, and
// checks what it remembers about the logger. The first test feeds the Kr7 baseline and then a
// second status one second later on port 1. It checks that a different port, model, logger ID,
// firmware, memory size, or a long enough silence forgets the serial and changes Acquaintance,
// while a run starting does not. The second test ranks the sources of a serial and gives each
// quiet question exactly one quiet answer.
StatusRecord Kr7() {
  StatusRecord s;
  s.loggerModel = 2;
  s.loggerId = 2;
  s.operationState = OperationState::Standby;
  s.runNumber = 5;
  // 64 << 20 is 67,108,864.
  s.totalDisk = 64 << 20;
  s.firmwareStamp = StatusRecord::MakeFirmwareStamp(6, 16, 1, 1, 27);
  return s;
}

TEST(LoggerIdentityTest, TheSerialNumberLastsAsLongAsTheSameLoggerIsHeard) {
  struct Case {
    const char* name;
    std::function<void(StatusRecord&, int& com, std::int64_t& ms)> change;
    bool forgotten;
  };
  // The first status comes at 1000 ms and the second at 2000. Adding 9000 makes a 10,000 ms gap,
  // which keeps the serial, and adding 10,000 makes 11,000 ms, which forgets it.
  const Case cases[] = {
      {"the next status", [](auto&, int&, std::int64_t&) {}, false},
      {"a run begun, another run number", [](StatusRecord& s, int&, std::int64_t&) {
         s.operationState = OperationState::Sampling;
         s.runNumber = 6;
       }, false},
      {"ten seconds of silence", [](auto&, int&, std::int64_t& ms) { ms += 9000; }, false},
      {"eleven seconds of silence", [](auto&, int&, std::int64_t& ms) { ms += 10000; }, true},
      {"another port", [](auto&, int& com, std::int64_t&) { com = 2; }, true},
      {"another model", [](StatusRecord& s, int&, std::int64_t&) { s.loggerModel = 3; }, true},
      {"another logger ID", [](StatusRecord& s, int&, std::int64_t&) { s.loggerId = 3; }, true},
      {"other firmware", [](StatusRecord& s, int&, std::int64_t&) { ++s.firmwareStamp; }, true},
      {"another memory size", [](StatusRecord& s, int&, std::int64_t&) { s.totalDisk /= 2; }, true},
  };
  for (const Case& c : cases) {
    LoggerIdentity identity;
    identity.StatusArrived(Kr7(), 1, 1000);
    // The call still stores 417, as the Serial checks expect. It returns false because no quiet
    // question was asked.
    EXPECT_FALSE(identity.HardwareConfigArrived(417)) << "nobody asked quietly";
    const std::uint64_t acquaintance = identity.Acquaintance();
    StatusRecord next = Kr7();
    int com = 1;
    std::int64_t ms = 2000;  // a second after the first
    c.change(next, com, ms);
    identity.StatusArrived(next, com, ms);
    EXPECT_EQ(identity.Serial(), c.forgotten ? std::nullopt : std::optional<int>(417)) << c.name;
    // Acquaintance changes exactly when the serial is forgotten.
    EXPECT_EQ(identity.Acquaintance() != acquaintance, c.forgotten) << c.name;
  }
}

TEST(LoggerIdentityTest, TheHostsOwnQuestionIsAnsweredQuietlyAndTheHardwareOutranksASummary) {
  LoggerIdentity identity;
  identity.StatusArrived(Kr7(), 1, 0);
  identity.RunSummaryRead(2, 101);
  EXPECT_EQ(identity.Serial(), 101) << "a summary, while nothing better is known";
  identity.AskedQuietly();
  EXPECT_TRUE(identity.HardwareConfigArrived(417));
  // The same answer a second time returns false.
  EXPECT_FALSE(identity.HardwareConfigArrived(417)) << "one question, one quiet answer";
  identity.RunSummaryRead(2, 101);
  identity.RunSummaryRead(3, 555);
  // Neither later summary displaces the serial from the hardware configuration.
  EXPECT_EQ(identity.Serial(), 417);
  identity.AskedQuietly();
  identity.OperatorAsked();
  EXPECT_FALSE(identity.HardwareConfigArrived(0)) << "the operator asked too: it is shown";
  EXPECT_EQ(identity.Serial(), 417) << "serial number 0 is none";

  StatusRecord sampling = Kr7();
  sampling.operationState = OperationState::Sampling;
  const std::uint64_t begun = identity.RunsBegun();
  identity.StatusArrived(sampling, 1, 1000);
  identity.StatusArrived(sampling, 1, 2000);
  // Two sampling statuses in a row count as one run begun, not two.
  EXPECT_EQ(identity.RunsBegun(), begun + 1);
  StatusRecord clearing = Kr7();
  clearing.operationState = OperationState::ClearMemory;
  clearing.runNumber = -1;
  identity.StatusArrived(clearing, 1, 3000);
  EXPECT_EQ(identity.Clears(), 1u);
  // A clear-memory status with run number -1 counts one clear and leaves no run number known.
  EXPECT_EQ(identity.RunNumber(), std::nullopt);
}

}  // namespace
}  // namespace qv
