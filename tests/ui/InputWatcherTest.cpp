// The window's event loop wakes the program as bytes reach the logger port
// (a real pseudo-terminal here), between fast ticks that are not running at
// all; it stops listening while the program would turn the input away, and
// lets go of a descriptor as soon as the port is closed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <QTest>
#include <climits>

#include "app/HostProgram.h"
#include "platform/PosixSerialBackend.h"
#include "tests/support/FakeClock.h"
#include "tests/support/HostFixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "ui/InputWatcher.h"

namespace qv {
namespace {

struct PtyPair {
  PtyPair() {
    char name[PATH_MAX] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) == 0) path = name;
  }
  ~PtyPair() {
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
  }
  void Send(const std::vector<std::uint8_t>& bytes) const {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  int master = -1, slave = -1;
  std::string path;
};

struct InputWatcherTest : ::testing::Test {
  InputWatcherTest() {
    ComPortTable table;
    table.Set(1, pty.path);
    backend = std::make_unique<PosixSerialBackend>(table);
    host = std::make_unique<HostProgram>(clock, prompter, *backend);
    watcher = std::make_unique<ui::InputWatcher>(*host, nullptr);
  }
  std::uint64_t Packets() const { return host->Pump().Counters().packetCount; }

  PtyPair pty;
  FakeClock clock{1'800'032'400};
  ScriptedPrompter prompter;
  std::unique_ptr<PosixSerialBackend> backend;
  std::unique_ptr<HostProgram> host;
  std::unique_ptr<ui::InputWatcher> watcher;
};

TEST_F(InputWatcherTest, BytesArrivingWakeTheProgramWithoutATick) {
  ASSERT_FALSE(pty.path.empty());
  host->Main().Timer55ms.Fire();  // start-up; no further tick runs here
  EXPECT_EQ(watcher->Watching(), -1) << "no port yet";
  host->Link().hostPortForm.HostPortCB.UserSelect(1);
  const int fd = host->LoggerInputDescriptor();
  ASSERT_GE(fd, 0);
  EXPECT_EQ(watcher->Watching(), fd);

  pty.Send(testing::StandbyStatusPacket());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Packets() == 1; }, 2000));
  EXPECT_TRUE(host->Records().statusReceived);

  // The raw display takes the next chunk; until a tick shows it nothing is
  // read, and nothing wakes the program over and over meanwhile.
  RealTimeTab& view = host->Stream().realTimeTab;
  view.RawSourceCB.UserSelect(kRawDisplaySourceRawLogger);
  view.BTDisplayRaw.UserClick();
  pty.Send({'a', 'b', 'c'});
  ASSERT_TRUE(QTest::qWaitFor([&] { return host->Stream().RawDisplayPending(); }, 2000));
  EXPECT_EQ(watcher->Watching(), -1);
  pty.Send(testing::StandbyStatusPacket());
  QTest::qWait(100);
  EXPECT_EQ(Packets(), 1u);
  host->Main().Timer55ms.Fire();  // shows the chunk; the port is heard again
  EXPECT_EQ(watcher->Watching(), fd);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Packets() == 2; }, 2000));

  host->Link().hostPortForm.HostPortCB.UserSelect(0);
  EXPECT_EQ(watcher->Watching(), -1) << "a closed port's descriptor is let go at once";
}

}  // namespace
}  // namespace qv
