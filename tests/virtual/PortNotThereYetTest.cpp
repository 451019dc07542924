// Ports chosen before their devices are there, in virtual time: the logger
// port and a PC Logger port, chosen by the operator or restored from the host
// configuration at start-up, are told once, tried every two seconds, and
// opened when their devices come.
#include <fstream>
#include <string>

#include "tests/support/ScratchDir.h"
#include "tests/support/VirtualHostFixture.h"

namespace qv {
namespace {

class PortNotThereYetTest : public testing::VirtualHostFixture {
 public:
  static MeterOptions Ctd() {
    MeterOptions m;
    m.kind = MeterKind::Ctd;
    m.rateHz = 4;
    return m;
  }
  // The notices about COM ports, in order.
  std::vector<std::string> CommErrors() const {
    std::vector<std::string> texts;
    for (const auto& box : prompter.Notices())
      if (box.caption == "Comm Error") texts.push_back(box.text);
    return texts;
  }
  bool LoggerStatusShown() { return host.Main().GBLoggerStatus.Visible(); }
  bool CtdRead() { return !backend.ReadFrom(3).empty(); }

  // While nothing is there: one try every two seconds for each waiting port.
  void ExpectTriedEveryTwoSecondsFor(int waitingPorts) {
    const int before = backend.OpenCalls();
    RunFor(20000);
    EXPECT_NEAR(backend.OpenCalls() - before, 10 * waitingPorts, waitingPorts);
    EXPECT_TRUE(host.Ports().IsDeviceAway(0));
    EXPECT_TRUE(host.Ports().IsPortSlotOpen(0));
  }
  // Both come: each is opened within one interval and a tick or so.
  void ConnectBothAndExpectThemOpened() {
    StartLogger();
    backend.ConnectMeter(Ctd(), 3);
    const std::int64_t came = time.NowMs();
    ASSERT_TRUE(RunUntil([&] { return LoggerStatusShown() && CtdRead(); }, 5000));
    EXPECT_LE(time.NowMs() - came, 3500);
    EXPECT_FALSE(host.Ports().IsDeviceAway(0));
    EXPECT_FALSE(host.Ports().IsDeviceAway(1));
    EXPECT_EQ(CommErrors(), (std::vector<std::string>{"Could Not Open COM1", "Could Not Open COM3"}));
    EXPECT_EQ(host.SkippedTicks(), 0);
  }
};

TEST_F(PortNotThereYetTest, PortsChosenByTheOperatorOpenWhenTheirDevicesCome) {
  StartHostOnCom1();
  PcLoggerTab& pc = host.PcLogger().tab;
  pc.PortTypeCB[1].UserSelect(kPortKindMeterInput);
  pc.DeckPortCB[1].UserSelect(3);
  pc.BTLoadDeck.UserClick();
  ExpectTriedEveryTwoSecondsFor(2);
  ConnectBothAndExpectThemOpened();
}

TEST_F(PortNotThereYetTest, PortsRestoredAtStartUpOpenWhenTheirDevicesCome) {
  // COM 1 at 9600 in "Advanced User", slot 1 a Meter Input on COM 3.
  testing::ScratchDir dir;
  const std::string path = dir / "last.qvh";
  std::ofstream(path) << "QV Host Version=7.04\n1 2 1 6\n2 1 5\n3 3 0 700 1040\n4 0 \n"
                         "5 12 1 1 1 1 1 1 1 0 0 0 0 0\n6 11 0 1 1 1 1 1 0 1 0 0 0\n"
                         "7 13 0 0 0 0 0 0 0 0 0 0 0 0 0\n8 4 0 0 0 0\n9 4 0 0 1 0\n"
                         "10 8 0 0 0 0 0 1 0 1\n11 9 1 1 1 1 1 1 1 1 1\n"
                         "12 15 1 1 1 0 0 0 0 0 0 1 1 1 1 0 0\n13 4 0 0 2 0 \n14 2 1 0\n"
                         "15 8 3 0 0 0 0 0 0 0\n16 8 6 6 6 6 6 6 0 0\n17 8 1 0 0 0 0 0 0 0\n"
                         "18 8 2 2 2 2 2 2 0 0\n19 8 1 1 1 1 1 1 0 0\n20 9 1 1 0 0 0 0 0 0 6\n"
                         "21 8 1 2 1 0 1 1 0 0\n22 1 0 Last.plt\n";
  host.SetHostConfigPath(path);
  RunFor(100);
  EXPECT_FALSE(host.Link().hostPortForm.window.Shown()) << "a port is chosen";
  ExpectTriedEveryTwoSecondsFor(2);
  ConnectBothAndExpectThemOpened();
}

}  // namespace
}  // namespace qv
