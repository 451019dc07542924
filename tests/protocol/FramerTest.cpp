// The framer on its own: each packet type, incomplete and damaged heads, and
// the decoded-header state of the data packet.
#include <gtest/gtest.h>

#include "protocol/ByteSum.h"
#include "protocol/DataPacket.h"
#include "protocol/PacketFramer.h"
#include "tests/support/PacketBuilder.h"

namespace qv {
namespace {

using testing::Bytes;
using testing::Concat;
using testing::MakeDataPacket;
using testing::MakeFixedPacket;
using testing::WithBadChecksum;
using testing::WithLengthField;

// Checks PacketFramer against byte buffers built by the test helpers. It covers each packet type
// whole, one byte short and with a spoiled byte sum, unknown type pairs, damaged length fields,
// and the length the framer expects for a data packet once its header is decoded. Each table case
// uses a new framer, calls FramePacket with a pointer and a count, then reads the result, the
// type, the framed size and ExpectedDataSize. The later tests call it again and again on one
// framer, so a decoded header, SetMaxPayload and Reset carry over between calls. kFixedTypes lists
// the types whose size FixedPacketSize gives, each tried three ways below.
constexpr PacketType kFixedTypes[] = {PacketType::Setup,          PacketType::FlashError,
                                      PacketType::Status,         PacketType::UploadBlock,
                                      PacketType::DirectoryEntry, PacketType::AnalogCal,
                                      PacketType::HardwareConfig};

TEST(FramerTest, HeadsOfEveryKind) {
  const Bytes data5 = MakeDataPacket(1, 0, 0, Bytes(5, 0x08));
  const Bytes data4096 = MakeDataPacket(1, 0, 0, Bytes(kMaxPayload, 0xAB));
  const Bytes emptyData = MakeDataPacket(1, 0, 0, Bytes{});
  struct Case {
    const char* name;
    Bytes bytes;
    int held;  // -1: all of them
    FrameResult result;
    PacketType type;  // with a packet found
    // ExpectedDataSize after the call is 36 whenever no data header is held, because an empty data
    // packet frames at 36 bytes; 5 payload bytes make it 41 and 100 make it 136.
    int expectedSizeAfter;
  };
  constexpr PacketType kNone = PacketType::None;
  std::vector<Case> cases;
  for (PacketType type : kFixedTypes) {
    const Bytes p = MakeFixedPacket(type, {0x11, 0x22, 0x33});
    const int size = FixedPacketSize(type);
    cases.push_back({"fixed type", p, -1, FrameResult::Packet, type, 36});
    // One byte short of FixedPacketSize must ask for more rather than refuse, and must leave no
    // data length behind.
    cases.push_back({"fixed type one short", p, size - 1, FrameResult::NeedMore, kNone, 36});
    // A fixed packet with a bad byte sum gives NoPacket, not ChecksumError; the table keeps
    // ChecksumError for a data packet with a payload, and an empty data packet with a bad sum also
    // gives NoPacket.
    cases.push_back({"fixed type bad checksum", WithBadChecksum(p), -1, FrameResult::NoPacket, kNone, 36});
  }
  // Type pairs that match no packet are refused at once, even with 200 bytes held. At 35 held
  // bytes the data header is not yet decoded and the size stays 36; at 40 it is, and the 5-byte
  // payload makes it 41, which a framed data packet keeps. The fields 4097, 0x8001 and 0xFFFF are
  // all over the limit, whether read as unsigned or as signed.
  const Case more[] = {
      {"unknown pair 9,9", Bytes(20, 0x09), -1, FrameResult::NoPacket, kNone, 36},
      {"mixed pair 3,5", Concat(Bytes{3, 5}, Bytes(200, 0)), -1, FrameResult::NoPacket, kNone, 36},
      {"pair 0,0", Bytes(20, 0x00), -1, FrameResult::NoPacket, kNone, 36},
      {"empty data packet", emptyData, -1, FrameResult::Packet, PacketType::Data, 36},
      {"empty data packet bad checksum", WithBadChecksum(emptyData), -1, FrameResult::NoPacket, kNone, 36},
      {"data header incomplete", data5, 35, FrameResult::NeedMore, kNone, 36},
      {"data header decoded, payload missing", data5, 40, FrameResult::NeedMore, kNone, 41},
      {"data packet", data5, -1, FrameResult::Packet, PacketType::Data, 41},
      {"largest data packet", data4096, -1, FrameResult::Packet, PacketType::Data, kLargestPacketSize},
      {"data bad checksum", WithBadChecksum(data5), -1, FrameResult::ChecksumError, kNone, 36},
      {"length 4097", WithLengthField(data5, 4097), -1, FrameResult::LengthError, kNone, 36},
      {"length 0x8001 (negative)", WithLengthField(data5, 0x8001), -1, FrameResult::LengthError, kNone, 36},
      {"length 0xFFFF (-1)", WithLengthField(data5, 0xFFFF), -1, FrameResult::LengthError, kNone, 36},
  };
  cases.insert(cases.end(), std::begin(more), std::end(more));

  for (const Case& c : cases) {
    PacketFramer framer;
    const int held = c.held < 0 ? static_cast<int>(c.bytes.size()) : c.held;
    // An exact-size copy, so a read past the held bytes is a sanitizer error.
    const Bytes exact(c.bytes.begin(), c.bytes.begin() + held);
    const Framed framed = framer.FramePacket(exact.data(), held);
    EXPECT_EQ(framed.result, c.result) << c.name;
    EXPECT_EQ(framed.type, c.type) << c.name;
    if (framed.result == FrameResult::Packet) {
      // A whole packet frames to exactly the bytes held, since no case holds trailing bytes.
      EXPECT_EQ(framed.size, held) << c.name;
    }
    EXPECT_EQ(framer.ExpectedDataSize(), c.expectedSizeAfter) << c.name;
  }
}

// LengthErrorValue gives back the raw 16-bit field of the last refused length so a caller can
// report it; one framer serves all three packets, so each call overwrites it.
TEST(FramerTest, LengthErrorKeepsTheFieldForTheCaller) {
  PacketFramer framer;
  for (std::uint16_t field : {std::uint16_t{4097}, std::uint16_t{0x8000}, std::uint16_t{0xFFFF}}) {
    const Bytes p = WithLengthField(MakeDataPacket(1, 0, 0, Bytes(3, 0)), field);
    EXPECT_EQ(framer.FramePacket(p.data(), static_cast<int>(p.size())).result,
              FrameResult::LengthError);
    EXPECT_EQ(framer.LengthErrorValue(), field);
  }
}

// Bytes from the logger keep the line's limit; an archive played back takes
// any length its field can count, and the line's limit holds again after.
TEST(FramerTest, TheLimitIsTheLinesUnlessRaisedForAnotherSource) {
  DataPacket big;
  const Bytes payload(kMaxArchivePayload, 0x41);
  DataPorts ports{};
  // The payload is split over ports 0 and 8, 40000 bytes and the rest; the framed size checked
  // below still covers every payload byte.
  ports[0] = std::span<const std::uint8_t>(payload).first(40000);
  ports[8] = std::span<const std::uint8_t>(payload).subspan(40000);
  big.SetPorts(ports);
  const Bytes packet = big.Encode();
  const int size = static_cast<int>(packet.size());

  PacketFramer framer;
  // At the default limit the field is refused even though every byte is held.
  EXPECT_EQ(framer.FramePacket(packet.data(), size).result, FrameResult::LengthError);
  framer.SetMaxPayload(kMaxArchivePayload);
  // One byte short now asks for more, so the header was decoded against the raised limit.
  EXPECT_EQ(framer.FramePacket(packet.data(), size - 1).result, FrameResult::NeedMore);
  const Framed framed = framer.FramePacket(packet.data(), size);
  EXPECT_TRUE(framed.IsPacket(PacketType::Data));
  EXPECT_EQ(framed.size, kMaxArchivePayload + kEmptyDataPacketSize);
  // A framed data packet leaves its own size in ExpectedDataSize, as the table shows, so Reset is
  // needed for the next call to decode the field afresh under the line's limit.
  framer.Reset();
  framer.SetMaxPayload(kMaxPayload);
  EXPECT_EQ(framer.FramePacket(packet.data(), size).result, FrameResult::LengthError);
}

TEST(FramerTest, DecodedHeaderIsNotDecodedAgain) {
  PacketFramer framer;
  const Bytes packet = MakeDataPacket(1, 0, 0, Bytes(100, 0x55));
  // 40 bytes reach past the header, so the framer keeps 136: 36 plus the 100-byte payload.
  ASSERT_EQ(framer.FramePacket(packet.data(), 40).result, FrameResult::NeedMore);
  ASSERT_EQ(framer.ExpectedDataSize(), 136);
  EXPECT_EQ(framer.FramePacket(packet.data(), 135).result, FrameResult::NeedMore);

  // The length field now says 0, but the size decoded earlier still rules.
  Bytes changed = WithLengthField(packet, 0);
  // Resealing keeps the byte sum right, so only the length field differs from the original.
  SealChecksum(changed.data(), changed.size());
  const Framed framed = framer.FramePacket(changed.data(), 136);
  EXPECT_TRUE(framed.IsPacket(PacketType::Data));
  EXPECT_EQ(framed.size, 136);

  framer.Reset();
  // With the header forgotten, the field is read as 0, and the bytes are taken as an empty data
  // packet whose byte sum does not match; the table shows that gives NoPacket.
  EXPECT_EQ(framer.FramePacket(changed.data(), 136).result, FrameResult::NoPacket);
}

TEST(FramerTest, ChecksumErrorForgetsTheHeader) {
  PacketFramer framer;
  const Bytes bad = WithBadChecksum(MakeDataPacket(1, 0, 0, Bytes(10, 1)));
  ASSERT_EQ(framer.FramePacket(bad.data(), 40).result, FrameResult::NeedMore);
  // 10 payload bytes make the expected size 46.
  ASSERT_EQ(framer.ExpectedDataSize(), 46);
  EXPECT_EQ(framer.FramePacket(bad.data(), static_cast<int>(bad.size())).result,
            FrameResult::ChecksumError);
  // A shorter packet next is framed by its own length.
  const Bytes next = MakeDataPacket(1, 1, 0, Bytes(3, 2));
  const Framed framed = framer.FramePacket(next.data(), static_cast<int>(next.size()));
  EXPECT_TRUE(framed.IsPacket(PacketType::Data));
  // 39 is 36 plus its 3 payload bytes, so the 46 decoded before the checksum error no longer
  // applies.
  EXPECT_EQ(framed.size, 39);
}

}  // namespace
}  // namespace qv
