// The link over a real pseudo-terminal: a logger that goes away and comes
// back by itself. (Statistics, automatic baud detection and a noisy line are
// tested in virtual time.)
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "tests/e2e/EndToEndFixture.h"

namespace qv {
namespace {

class LinkEndToEnd : public testing::EndToEndFixture {
 public:
  int NoDataNotices() {
    int n = 0;
    for (auto& b : prompter.Notices()) n += b.caption == "No Data Has Been Detected";
    return n;
  }
};

// The simulator ended and started again on the same link path, as a logger
// on a USB adapter pulled out and plugged in again: the host tells of the
// silence, waits without spinning, and is back with fresh status by itself.
TEST_F(LinkEndToEnd, LoggerRestartedOnTheSameLinkIsBackByItself) {
  std::string link = ::testing::TempDir() + "qv_e2e_link_" + std::to_string(getpid());
  std::filesystem::remove(link);
  SimOptions options;
  options.linkPath = link;
  options.line.baud = 19200;
  StartSimulator(options);
  backend_.Table().Set(1, link);
  StartHostOnCom1();
  host.Link().hostPortForm.HostSetupCB.UserSelect(8);  // "19200"
  auto& loggerClock = host.Status().group.LBDandT;
  ASSERT_TRUE(RunUntil([&] { return loggerClock.Visible(); }, kPatienceMs));

  StopSimulator();  // the device disappears while open
  ASSERT_TRUE(RunUntil([&] { return NoDataNotices() > 0; }, kPatienceMs, 1000));
  EXPECT_EQ(prompter.Notices().back().text,
            "Please Check Your COM Port Selection and Verify the Logger Has Power");
  EXPECT_TRUE(host.Ports().IsDeviceAway(0));
  EXPECT_EQ(host.Link().hostPortForm.HostPortCB.Text(), "COM 1");
  // The status shown grows old. (What the program costs meanwhile is bench_idle's.)
  ASSERT_TRUE(RunUntil([&] { return loggerClock.GetColour() == forms::Colour::Yellow; }, kPatienceMs));

  StartSimulator(options);  // the same name leads to a new device
  ASSERT_TRUE(RunUntil([&] { return loggerClock.GetColour() == forms::Colour::ButtonFace; }, kPatienceMs));
  EXPECT_FALSE(host.Ports().IsDeviceAway(0));
  for (const auto& box : prompter.boxes) EXPECT_NE(box.caption, "Comm Error");
  StopSimulator();
  std::filesystem::remove(link);
}

}  // namespace
}  // namespace qv
