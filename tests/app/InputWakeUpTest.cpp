// Input on the logger port wakes the program between its fast ticks: the
// wake-up hands on what arrived as a tick's pump cycle would, yet is no tick
// (the link timers count ticks, "Loops" counts ticks), and it pumps only where
// a tick's cycle would: never inside a tick, with the raw display holding an
// unshown chunk, or while another source stands in for the port.
#include <gtest/gtest.h>

#include <string>

#include "link/ByteSource.h"
#include "protocol/DataPacket.h"
#include "tests/support/HostFixture.h"

namespace qv {
namespace {

class InputWakeUpTest : public testing::HostFixture {
 public:
  InputWakeUpTest() {
    host.onInputWatchChange = [this] { ++watchChanges; };
  }
  std::uint64_t Packets() { return host.Pump().Counters().packetCount; }
  std::size_t Unread() { return backend.incoming[1].size(); }
  static std::vector<std::uint8_t> DataPacketFrom(int loggerId) {
    static const std::uint8_t byte = 'x';
    std::array<std::span<const std::uint8_t>, kDataPorts> ports{};
    ports[0] = std::span<const std::uint8_t>(&byte, 1);
    return BuildDataPacket(static_cast<std::uint8_t>(loggerId), 0, 0, ports);
  }

  int watchChanges = 0;
};

TEST_F(InputWakeUpTest, AWakeUpHandsOnWhatArrivedAndItsInputCountsInTheNextTick) {
  StartOnCom1();
  host.Main().HostPortStats.UserClick();
  host.Main().Timer1000ms.Fire();  // "Loops" from here on
  Tick();
  ASSERT_EQ(host.Link().NoDataTimer(), 299);
  ASSERT_TRUE(host.LoggerInputWatched());

  backend.Feed(1, testing::StandbyStatusPacket());
  host.LoggerInputWaiting();
  EXPECT_EQ(Packets(), 1u) << "handed on at once";
  EXPECT_TRUE(host.Records().statusReceived);
  EXPECT_EQ(host.Link().NoDataTimer(), 299) << "the link timers move with ticks only";
  Tick();  // reads nothing itself: the wake-up's packet is its input
  EXPECT_EQ(host.Link().NoDataTimer(), 50);
  EXPECT_EQ(host.Link().BadDataTimer(), 55);
  Tick();
  EXPECT_EQ(host.Link().NoDataTimer(), 49);
  backend.Feed(1, {0x55, 0x66});
  host.LoggerInputWaiting();
  host.LoggerInputWaiting();  // nothing more to read
  Tick();
  EXPECT_EQ(host.Link().NoDataTimer(), 100);
  EXPECT_EQ(host.Link().BadDataTimer(), 53);

  host.Main().Timer1000ms.Fire();
  EXPECT_EQ(host.Link().statsForm.SFLB[7].Caption(), "Loops: 4 Skip: 0") << "wake-ups are no ticks";
  EXPECT_EQ(host.Link().statsForm.SFLB[1].Caption(), "Bytes/Sec:  134");
}

// A tick holds the busy flag while a question of its own is open; a wake-up
// then reads nothing, counts as no skip, and the input waits for the tick.
TEST_F(InputWakeUpTest, NoWakeUpPumpsInsideATick) {
  StartOnCom1();
  bool watchedInside = true;
  std::uint64_t packetsAfterWakeUp = 0;
  prompter.whileOpen = [&](const ScriptedPrompter::Box&) {
    backend.Feed(1, testing::StandbyStatusPacket());
    watchedInside = host.LoggerInputWatched();
    host.LoggerInputWaiting();
    packetsAfterWakeUp = Packets();
  };
  host.Stream().SetKeptPacketListener([this](const DataPacketHeader&, std::span<const std::uint8_t>) {
    prompter.Ask("", "", Buttons::OkCancel, Icon::Question);
  });
  backend.Feed(1, DataPacketFrom(2));
  Tick();
  EXPECT_FALSE(watchedInside);
  EXPECT_EQ(packetsAfterWakeUp, 1u) << "only the tick's own packet";
  EXPECT_EQ(host.SkippedTicks(), 0);
  EXPECT_TRUE(host.LoggerInputWatched());
  host.LoggerInputWaiting();
  EXPECT_EQ(Packets(), 2u);
}

// Each case leaves bytes waiting that a tick's pump would not read either.
TEST_F(InputWakeUpTest, NoWakeUpPumpsWhereATickWouldNot) {
  struct NoSource : ByteSource {
    int ReadInto(std::uint8_t*, int) override { return 0; }
  } replay;
  struct Case {
    const char* name;
    std::function<void(InputWakeUpTest&)> set, undo;
  };
  const Case cases[] = {
      {"the raw display holds an unshown chunk",
       [](InputWakeUpTest& t) {
         RealTimeTab& view = t.host.Stream().realTimeTab;
         view.RawSourceCB.UserSelect(kRawDisplaySourceRawLogger);
         view.BTDisplayRaw.UserClick();
         t.backend.Feed(1, {'a', 'b'});
         t.host.LoggerInputWaiting();  // the chunk goes to the raw display
       },
       [](InputWakeUpTest& t) {
         t.Tick();  // shows it, and reads what waited
         t.host.Stream().realTimeTab.BTDisplayRaw.UserClick();
       }},
      {"another source stands in for the port",
       [&replay](InputWakeUpTest& t) { t.host.Pump().SetSource(&replay); },
       [](InputWakeUpTest& t) { t.host.Pump().SetSource(nullptr); }},
      {"the logger port's device went away",
       [](InputWakeUpTest& t) {
         t.backend.missing.insert(1);
         t.Tick();
       },
       [](InputWakeUpTest& t) { t.backend.missing.erase(1); }},
  };
  StartOnCom1();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set(*this);
    EXPECT_FALSE(host.LoggerInputWatched());
    backend.Feed(1, testing::StandbyStatusPacket());
    const std::size_t unread = Unread();
    const int changes = watchChanges;
    host.LoggerInputWaiting();
    EXPECT_EQ(Unread(), unread) << "nothing read";
    EXPECT_GT(watchChanges, changes) << "watchers hear that it was turned away";
    c.undo(*this);
    backend.incoming[1].clear();
  }
  Tick(90);  // the lost port is back within two seconds
  EXPECT_TRUE(host.LoggerInputWatched());
}

TEST_F(InputWakeUpTest, NoticesRaisedInAWakeUpWaitUntilItHasReturnedAndWakeUpsGoOnWhileTheyAreOpen) {
  StartOnCom1();
  std::uint64_t packetsWhenOpened = 0, packetsWhenClosed = 0;
  prompter.whileOpen = [&](const ScriptedPrompter::Box&) {
    packetsWhenOpened = Packets();
    backend.Feed(1, testing::StandbyStatusPacket());
    host.LoggerInputWaiting();
    packetsWhenClosed = Packets();
  };
  backend.Feed(1, DataPacketFrom(5));  // "Mux ID Error"
  host.LoggerInputWaiting();
  ASSERT_EQ(prompter.Notices().size(), 1u);
  EXPECT_EQ(prompter.Notices()[0].caption, "Mux ID Error");
  EXPECT_EQ(packetsWhenOpened, 1u);
  EXPECT_EQ(packetsWhenClosed, 2u);
}

TEST_F(InputWakeUpTest, WatchersHearWhenTheLoggerPortComesAndGoes) {
  Tick();
  EXPECT_FALSE(host.LoggerInputWatched()) << "no port yet";
  int changes = watchChanges;
  host.Link().hostPortForm.HostPortCB.UserSelect(1);
  EXPECT_GT(watchChanges, changes);
  EXPECT_TRUE(host.LoggerInputWatched());
  EXPECT_EQ(host.LoggerInputDescriptor(), -1) << "the fake device has no descriptor";
  changes = watchChanges;
  host.Link().hostPortForm.HostPortCB.UserSelect(0);
  EXPECT_GT(watchChanges, changes);
  EXPECT_FALSE(host.LoggerInputWatched());
}

}  // namespace
}  // namespace qv
