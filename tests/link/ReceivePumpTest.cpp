// The receive pump cycle: streams of packets and damage, counters, the raw
// tap, another byte source, and what consumers see when they are called.
#include <gtest/gtest.h>

#include <deque>

#include "protocol/DataPacket.h"
#include "tests/link/PumpFixture.h"

namespace qv::testing {
namespace {

// Head keeps the first n bytes and Tail the rest, so Head(b, n) followed by Tail(b, n) gives b
// again; n must not exceed b.size().
Bytes Head(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n)); }
Bytes Tail(const Bytes& b, std::size_t n) { return Bytes(b.begin() + static_cast<std::ptrdiff_t>(n), b.end()); }

// Summaries name data packets by payload length, so the data packets below carry 0, 3, 5, 10 and
// 100 bytes and can be told apart in the event lists.
const Bytes kStatus = MakeStatusPacket({0x51});
const Bytes kStatus2 = MakeStatusPacket({0x52});
const Bytes kDirectory = MakeFixedPacket(PacketType::DirectoryEntry, {'r', 'u', 'n'});
const Bytes kData0 = MakeDataPacket(1, 1, 0, Bytes{});
const Bytes kData3 = MakeDataPacket(1, 2, 0, Bytes(3, 0x33));
const Bytes kData5 = MakeDataPacket(1, 0, 0, Bytes(5, 0x30));
const Bytes kData10 = MakeDataPacket(1, 3, 0, Bytes(10, 0x31));
const Bytes kData100 = MakeDataPacket(2, 0, 77, Bytes(100, 0x41));

// Each case checks the Cycle results (0 nothing read, 1 bytes taken but no packet finished, 2 at
// least one packet handled), the consumer's events, the bytes still held and the packet counter.
TEST_F(PumpTest, Streams) {
  struct Case {
    const char* name;
    std::vector<Bytes> reads;  // one cycle per read
    std::vector<int> results;
    std::vector<std::string> events;
    int heldAfter;
    std::uint64_t packets;
  };
  const Bytes everyType =
      Concat(MakeFixedPacket(PacketType::Setup, {1}), MakeFlashErrorPacket(-2), kStatus,
             MakeFixedPacket(PacketType::UploadBlock, {4}), kDirectory,
             MakeFixedPacket(PacketType::AnalogCal, {6}), MakeFixedPacket(PacketType::HardwareConfig, {7}),
             kData5);
  // Length errors are reported but not counted: in the 4097 case there are two events and
  // packetCount is 1. A bad checksum gives no event at all, and two status packets give one event
  // but a count of 2.
  const Case cases[] = {
      {"stray bytes before a status packet", {Concat(Bytes{0xAA, 0x03, 0x03}, kStatus)}, {2},
       {"status"}, 0, 1},
      {"two status packets in one read", {Concat(kStatus, kStatus2)}, {2}, {"status"}, 0, 2},
      {"every type in one read", {everyType}, {2},
       {"setup", "flash -2", "status", "upload", "directory", "analog", "hardware", "data 5"},
       0, 8},
      {"data packet with payload 0", {kData0}, {2}, {"data 0"}, 0, 1},
      {"header in one read, payload later", {Head(kData100, 40), Tail(kData100, 40)}, {1, 2},
       {"data 100"}, 0, 1},
      {"fixed packet in two reads", {Head(kStatus, 100), Tail(kStatus, 100)}, {1, 2},
       {"status"}, 0, 1},
      {"length 4097, later packets still found",
       {Concat(WithLengthField(kData5, 4097), kStatus)}, {2}, {"length error 4097", "status"}, 0, 1},
      {"negative length", {Concat(WithLengthField(kData5, 0x8001), kData3)}, {2},
       {"length error 32769", "data 3"}, 0, 1},
      {"checksum error, then a data packet of another length",
       {Concat(WithBadChecksum(kData10), kData3)}, {2}, {"data 3"}, 0, 1},
      {"11 bytes held: nothing framed or dropped; 12: one dropped", {Bytes(11, 9), Bytes{9}},
       {1, 1}, {}, 11, 0},
      {"pairs 9,9 and 3,5 dropped byte by byte", {Concat(Bytes{9, 9, 3, 5}, kStatus)}, {2},
       {"status"}, 0, 1},
      {"wrong checksum on a fixed type", {Concat(WithBadChecksum(kDirectory), kStatus)}, {2},
       {"status"}, 0, 1},
      {"nothing arrives", {Bytes{}}, {0}, {}, 0, 0},
      {"nothing more after a packet", {kStatus, Bytes{}}, {2, 0}, {"status"}, 0, 1},
  };
  for (const Case& c : cases) {
    PumpRig fresh;  // each case on a pump of its own
    std::vector<int> results;
    // One Cycle per read, so a packet split across reads shows as 1 for its first part and 2 for
    // the read that completes it.
    for (const Bytes& read : c.reads) {
      fresh.Feed(read);
      results.push_back(fresh.Cycle());
    }
    EXPECT_EQ(results, c.results) << c.name;
    EXPECT_EQ(fresh.consumer.Summaries(), c.events) << c.name;
    EXPECT_EQ(fresh.pump.Held(), c.heldAfter) << c.name;
    EXPECT_EQ(fresh.pump.Counters().packetCount, c.packets) << c.name;
  }
}

// Both status packets are counted and handled in one cycle, but the status record ends up holding
// only the later one.
TEST_F(PumpTest, SecondRecordInOneCycleOverwritesTheFirst) {
  Feed(Concat(kStatus, kStatus2));
  EXPECT_EQ(pump.PumpReceive(), PumpResult::PacketHandled);
  EXPECT_EQ(pump.Counters().packetCount, 2u);
  EXPECT_TRUE(records.statusReceived);
  EXPECT_EQ(Bytes(records.status.begin(), records.status.end()), kStatus2);
  EXPECT_EQ(pump.Held(), 0);
}

// readLimit 50 makes DrainPort take the stream in several reads. The stray 0xEE counts in
// totalInputBytes but not as a packet. TakeLargestPayload returns the largest payload so far and
// clears it, so it gives 100, then 0, then 3.
TEST_F(PumpTest, Counters) {
  backend.readLimit = 50;
  const Bytes stream = Concat(kData5, kData100, Bytes{0xEE}, kData10, kStatus);
  Feed(stream);
  DrainPort();
  EXPECT_EQ(pump.Counters().totalInputBytes, stream.size());
  EXPECT_EQ(pump.Counters().packetCount, 4u);
  EXPECT_EQ(pump.Counters().largestPayloadThisSecond, 100);
  EXPECT_EQ(pump.TakeLargestPayload(), 100);
  EXPECT_EQ(pump.TakeLargestPayload(), 0);
  Feed(kData3);
  Cycle();
  EXPECT_EQ(pump.TakeLargestPayload(), 3);
}

// While the tap has a display pending, a cycle returns 0 and leaves the port unread: the whole
// status packet stays in the backend.
TEST_F(PumpTest, PendingRawDisplayStopsTheCycle) {
  tap.displayPending = true;
  Feed(kStatus);
  EXPECT_EQ(Cycle(), 0);
  EXPECT_EQ(backend.incoming[kCom].size(), kStatus.size());  // port not read
  EXPECT_TRUE(tap.offered.empty());
  EXPECT_EQ(pump.Counters().totalInputBytes, 0u);

  tap.displayPending = false;
  EXPECT_EQ(Cycle(), 2);
  EXPECT_EQ(consumer.Summaries(), std::vector<std::string>{"status"});
}

// With reads of at most 100 bytes, the chunks offered to the tap, joined in order, give back the
// stream exactly.
TEST_F(PumpTest, TheTapIsOfferedEveryChunkAsRead) {
  backend.readLimit = 100;
  const Bytes stream = Concat(kData100, kStatus);
  Feed(stream);
  DrainPort();
  Bytes offered;
  for (const Bytes& chunk : tap.offered) {
    EXPECT_LE(chunk.size(), 100u);
    offered.insert(offered.end(), chunk.begin(), chunk.end());
  }
  EXPECT_EQ(offered, stream);
}

// Another source in place of the logger port (as a replay will be): the port
// is left alone, and a packet begun by one source is not completed by the other.
TEST_F(PumpTest, AnotherSourceTakesThePortsPlace) {
  // Each ReadInto hands over one queued read cut to room; with the queue empty it returns 0.
  struct QueueSource : ByteSource {
    std::deque<Bytes> reads;
    int ReadInto(std::uint8_t* dst, int room) override {
      if (reads.empty()) return 0;
      Bytes b = std::move(reads.front());
      reads.pop_front();
      const int n = std::min(room, static_cast<int>(b.size()));
      std::copy(b.begin(), b.begin() + n, dst);
      return n;
    }
  } source;
  Feed(Head(kData100, 60));
  EXPECT_EQ(Cycle(), 1);
  Feed(kStatus);
  // The source starts with the rest of the packet the port began, followed by kData5, an empty
  // read and kData3.
  source.reads = {Tail(kData100, 60), kData5, Bytes{}, kData3};
  pump.SetSource(&source);
  EXPECT_EQ(Cycle(), 1);  // the rest of the port's packet means nothing here
  EXPECT_EQ(Cycle(), 2);
  EXPECT_EQ(Cycle(), 0);
  EXPECT_EQ(Cycle(), 2);
  EXPECT_EQ(consumer.Summaries(), (std::vector<std::string>{"data 5", "data 3"}));
  EXPECT_EQ(backend.incoming[kCom].size(), kStatus.size());  // the port is left alone
  // Four chunks were offered for five reads: the port's 60 bytes and the source's three non-empty
  // reads.
  EXPECT_EQ(tap.offered.size(), 4u);

  pump.SetSource(nullptr);
  EXPECT_EQ(Cycle(), 2);
  EXPECT_EQ(consumer.Summaries().back(), "status");
}

// An archive played back may hold packets far above the line's 4096-byte
// payload: such a source's packets are handed on whole, while bytes from the
// logger port keep the line's limit, before and after.
TEST_F(PumpTest, ASourceOfLargerPacketsHandsThemOnWholeAndThePortKeepsItsLimit) {
  // Hands over each queued read whole or not at all: a read larger than room returns 0, and that
  // read is already gone from the queue.
  struct LargePacketSource : ByteSource {
    std::deque<Bytes> reads;
    int ReadInto(std::uint8_t* dst, int room) override {
      if (reads.empty()) return 0;
      const Bytes b = std::move(reads.front());
      reads.pop_front();
      if (static_cast<int>(b.size()) > room) return 0;
      std::copy(b.begin(), b.end(), dst);
      return static_cast<int>(b.size());
    }
    bool HandsWholePackets() const override { return true; }
    int LargestPayload() const override { return kMaxArchivePayload; }
  } source;
  DataPacket big;
  const Bytes payload(kMaxArchivePayload, 0x42);
  DataPorts bigPorts{};
  bigPorts[2] = payload;
  big.SetPorts(bigPorts);
  const Bytes bigPacket = big.Encode();

  source.reads = {bigPacket, kData5};
  pump.SetSource(&source);
  EXPECT_EQ(Cycle(), 2);
  EXPECT_EQ(Cycle(), 2);
  ASSERT_EQ(consumer.Summaries(), (std::vector<std::string>{"data 65535", "data 5"}));
  // The consumer gets the packet without its first two and last two bytes, just as for a packet
  // read from the port.
  EXPECT_EQ(consumer.events[0].bytes, Bytes(bigPacket.begin() + 2, bigPacket.end() - 2));

  // Back on the port, the same packet is over the line's limit and is reported as a length error,
  // while kData5 after it is still framed. Events 0 and 1 came from the source.
  pump.SetSource(nullptr);
  Feed(Concat(bigPacket, kData5));
  DrainPort();
  EXPECT_EQ(consumer.events[2].Summary(), "length error 65535");
  EXPECT_EQ(consumer.Summaries().back(), "data 5");
}

// When the directory consumer runs, its record is already copied into records and gone from the
// held bytes, which still hold the two packets after it.
TEST_F(PumpTest, RecordIsCopiedAndRemovedBeforeItsConsumerRuns) {
  const Bytes flash = MakeFlashErrorPacket(-2);
  int calls = 0;
  consumer.onDirectoryEntry = [&] {
    ++calls;
    EXPECT_EQ(Bytes(records.directoryEntry.begin(), records.directoryEntry.end()), kDirectory);
    EXPECT_EQ(Held(), Concat(flash, kStatus));
  };
  Feed(Concat(kDirectory, flash, kStatus));
  EXPECT_EQ(Cycle(), 2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(consumer.badFlashSeen, -2);  // indicator set before FlashError runs
  EXPECT_EQ(records.badFlash, -2);
}

// A data packet is handed in place: the pointer is two bytes into the held buffer and the length
// is the packet size minus 4. The consumer may overwrite it, and the status packet behind it is
// still framed.
TEST_F(PumpTest, DataPacketIsHandedInPlaceAndRemovedAfterwards) {
  int calls = 0;
  consumer.onDataPacket = [&](std::uint8_t* record, int length) {
    ++calls;
    EXPECT_EQ(record, pump.HeldBytes() + 2);
    EXPECT_EQ(length, static_cast<int>(kData10.size()) - 4);
    EXPECT_EQ(Held(), Concat(kData10, kStatus));
    std::fill(record, record + length, std::uint8_t{0xFF});  // the consumer may rewrite it
  };
  Feed(Concat(kData10, kStatus));
  EXPECT_EQ(Cycle(), 2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(consumer.Summaries(), (std::vector<std::string>{"data 10", "status"}));
  EXPECT_EQ(Held(), Bytes{});
}

// A reset inside the data consumer drops the status packet and the partial kData3 behind it, yet
// the cycle still reports 2. The next kData5 is then framed from a clean start.
TEST_F(PumpTest, ConsumerMayEmptyTheBufferWhileHoldingAPacket) {
  consumer.onDataPacket = [&](std::uint8_t*, int) { pump.ResetReceiveBuffer(); };
  Feed(Concat(kData10, kStatus, Head(kData3, 20)));
  EXPECT_EQ(Cycle(), 2);
  EXPECT_EQ(pump.Held(), 0);
  Feed(kData5);
  EXPECT_EQ(Cycle(), 2);
  EXPECT_EQ(consumer.Summaries(), (std::vector<std::string>{"data 10", "data 5"}));
}

// After a reset, kData5 is framed on its own rather than read as the rest of kData100's held
// header.
TEST_F(PumpTest, ResetForgetsHeldBytesAndADecodedHeader) {
  Feed(Head(kData100, 50));
  Cycle();
  pump.ResetReceiveBuffer();
  EXPECT_EQ(pump.Held(), 0);
  Feed(kData5);
  EXPECT_EQ(Cycle(), 2);
  EXPECT_EQ(consumer.Summaries(), std::vector<std::string>{"data 5"});
}

// With the logger slot closed there is nothing to read, so a cycle returns 0.
TEST_F(PumpTest, ClosedPortReadsNothing) {
  ports.ClosePortSlot(kLoggerSlot);
  EXPECT_EQ(Cycle(), 0);
}

}  // namespace
}  // namespace qv::testing
