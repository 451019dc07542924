// Real-time data against the simulated logger in virtual time: every packet
// it sends reaches the archive in order, also from a chain of four loggers
// at the full line rate.
#include <algorithm>
#include <iostream>
#include <optional>

#include "tests/support/ArchiveContents.h"
#include "tests/support/FullDisk.h"
#include "tests/support/VirtualHostFixture.h"

namespace qv {
namespace {

using testing::ArchiveContents;

class StreamTest : public testing::ArchiveRecordingTest<testing::VirtualHostFixture> {
 public:
  ArchiveContents ExpectArchiveOfWhatWasSent(std::size_t least) {
    return testing::ExpectArchiveOfWhatWasSent(archive, backend.Logger().SentDataPackets(), least);
  }
};

TEST_F(StreamTest, EveryPacketSentIsInTheArchiveInOrder) {
  SimOptions options;
  options.stream = true;
  options.rateHz = 5;
  StartLogger(options);
  StartHostOnCom1();
  RecordFor(20);
  ExpectArchiveOfWhatWasSent(20 * 5 - 5);
  EXPECT_EQ(host.Stream().ModErrorsTotal(), 0u);
  EXPECT_TRUE(prompter.Notices().empty());
}

TEST_F(StreamTest, AChainOfFourAtTwentyHertzAtTheFullLineRateLosesNothing) {
  StartChainOfFourAtTwentyHertz();
  const int seconds = 30;
  RecordFor(seconds);
  // Four loggers at 20 Hz and the time unit once a second.
  const ArchiveContents a = ExpectArchiveOfWhatWasSent(80 * seconds);
  const SimSnapshot logger = Logger();
  std::cout << "chain of 4 at 20 Hz, 115200 baud: " << a.packets.size() << " packets archived in "
            << seconds << " s (" << a.packets.size() / seconds << " a second), "
            << logger.dataPacketsOverrun << " lost on the line, " << host.Stream().ModErrorsTotal()
            << " sequence errors\n";
  EXPECT_EQ(logger.dataPacketsOverrun, 0u);
  EXPECT_EQ(host.Stream().ModErrorsTotal(), 0u);
  RecordProperty("packets_per_second", static_cast<int>(a.packets.size() / seconds));
}

// The disk fills while four loggers stream and space comes back 6 s later;
// the "File Error" box is answered at once, or left open for 30 s of the
// clock as an operator at the other end of the ship would leave it.
class FullDiskBoxTest : public StreamTest, public ::testing::WithParamInterface<std::int64_t> {};

TEST_P(FullDiskBoxTest, AFileErrorBoxLeftOpenLosesNoPacketAndRecordingGoesOnWhenSpaceComesBack) {
  StartChainOfFourAtTwentyHertz();
  RunFor(2000);
  HoldNoticesOpen(GetParam());
  std::optional<testing::FullDisk> disk(std::in_place, 64 * 1024);
  const std::int64_t liftAt = time.NowMs() + 11000;  // about 6 s after it filled
  std::size_t sentBeforeLift = 0;
  bool watching = true;
  time.AddPeer([&](std::int64_t nowMs) {
    if (watching && disk && nowMs >= liftAt) {
      disk.reset();
      sentBeforeLift = backend.Logger().SentDataPackets().size();
    }
  });
  RecordFor(20);
  watching = false;

  EXPECT_EQ(host.SkippedTicks(), 0);
  EXPECT_EQ(Logger().dataPacketsOverrun, 0u) << "the host read the line all along";
  EXPECT_EQ(host.Stream().ModErrorsTotal(), 0u) << "no packet missing";
  // Told once for the archive; its CSV, which the disk filled first, at most once before.
  std::vector<std::string> told;
  for (const auto& box : prompter.Notices()) told.push_back(box.caption + " | " + box.text);
  EXPECT_EQ(std::count(told.begin(), told.end(), "File Error | Unable to Write to " + archive), 1)
      << ::testing::PrintToString(told);
  EXPECT_LE(std::count(told.begin(), told.end(), "File Error | Unable to Write to " + archive + ".csv"), 1);
  EXPECT_LE(told.size(), 2u);

  // Whole records only, and every packet sent after the space came back.
  const testing::ArchiveContents a = testing::ReadArchive(archive);
  EXPECT_FALSE(a.cutAtEnd);
  EXPECT_FALSE(a.badTrailer);
  const std::vector<SentDataPacket> sent = backend.Logger().SentDataPackets();
  ASSERT_GT(sent.size(), sentBeforeLift + 100);
  std::size_t first = sentBeforeLift;
  while (first < sent.size() && (!sent[first].inSequence || sent[first].payloadLength == 0)) ++first;
  ASSERT_LT(first, sent.size());
  const std::vector<testing::ArchivedPacket> after = testing::RecordableFrom(
      sent, {sent[first].loggerId, sent[first].sequence, sent[first].payloadHash});
  ASSERT_GE(a.packets.size(), after.size());
  EXPECT_TRUE(std::equal(after.begin(), after.end(), a.packets.end() - static_cast<std::ptrdiff_t>(after.size())));
}

INSTANTIATE_TEST_SUITE_P(BoxOpenFor, FullDiskBoxTest, ::testing::Values(0, 30000),
                         [](const ::testing::TestParamInfo<std::int64_t>& p) {
                           return p.param == 0 ? std::string("AnsweredAtOnce") : std::string("ThirtySeconds");
                         });

}  // namespace
}  // namespace qv
