// The simulated logger's flash: a sampling run kept as a run file, runs
// preloaded from the seed, the directory it gives of them, and an upload
// served block by block as the host acknowledges.
#include <gtest/gtest.h>

#include <map>

#include "protocol/ByteSum.h"
#include "protocol/Commands.h"
#include "protocol/DataPacket.h"
#include "protocol/RunDirectoryEntry.h"
#include "protocol/RunFile.h"
#include "protocol/RunUploadBlock.h"
#include "tests/sim/SimLoggerFixture.h"

namespace qv {
namespace {

// Runs SimLoggerFixture's logger through its stored runs: a sampling run kept as a run file,
// preloaded runs, the directory it lists and an upload served block by block. Directory and Blocks
// drain the logger's queued output on each call through Take and Sent, so a test reads each packet
// once and anything queued earlier is lost. RecordsOf walks a run file's head-and-data records and
// groups each record's data by type for the checks.
class RunFilesTest : public testing::SimLoggerFixture {
 public:
  std::vector<RunDirectoryEntry> Directory() {
    // Discarding earlier output first leaves only the entries the directory command produces; each
    // one is dereferenced as decoded.
    Take();
    Command(CmdGetDirectory);
    std::vector<RunDirectoryEntry> entries;
    for (const OutgoingPacket& p : Sent(PacketType::DirectoryEntry))
      entries.push_back(*RunDirectoryEntry::Decode(p.bytes));
    return entries;
  }
  std::vector<RunUploadBlock> Blocks() {
    std::vector<RunUploadBlock> blocks;
    // Packets that fail to decode are left out, so a test sees only well-formed blocks.
    for (const OutgoingPacket& p : Sent(PacketType::UploadBlock))
      if (auto b = RunUploadBlock::Decode(p.bytes)) blocks.push_back(*b);
    return blocks;
  }
};

// The records of a run file by type, each record's data in order.
std::map<int, std::vector<testing::Bytes>> RecordsOf(const std::vector<std::uint8_t>& file) {
  std::map<int, std::vector<testing::Bytes>> records;
  std::size_t at = 0;
  // Each record is a head of kRunRecordHeadSize bytes and then head.length bytes of data. The walk
  // stops once fewer bytes than a head remain, and the check after it fails unless the records
  // fill the file exactly.
  while (at + kRunRecordHeadSize <= file.size()) {
    const RunRecordHead head = RunRecordHead::Decode(file.data() + at);
    at += kRunRecordHeadSize;
    EXPECT_GE(head.length, 0);
    EXPECT_LE(at + static_cast<std::size_t>(head.length), file.size());
    records[head.type].emplace_back(file.begin() + static_cast<std::ptrdiff_t>(at),
                                     file.begin() + static_cast<std::ptrdiff_t>(at + head.length));
    at += static_cast<std::size_t>(head.length);
  }
  EXPECT_EQ(at, file.size());
  return records;
}

TEST_F(RunFilesTest, ASamplingRunIsKeptAsARunFileOfItsSetupAndListedInTheDirectory) {
  Make();
  SendShortMooredSetup();
  const std::int32_t begun = logger_->LoggerTime();
  Command(CmdBeginSample);
  Advance(30000);  // two samples of 4 s: at 6 to 10 s and 19 to 23 s
  Command(CmdStop);
  ASSERT_EQ(logger_->Runs().size(), 1u);
  const StoredRun& run = logger_->Runs()[0];
  EXPECT_EQ(run.runNumber, 1);

  // A KR7 keeps the archive records of its data packets, one a second.
  auto records = RecordsOf(*run.bytes);
  // Two 4-s samples, with one archive record a second, give 8.
  ASSERT_EQ(records[kRecArchiveKrMux].size(), 8u);
  std::vector<std::uint32_t> stamps;
  for (const testing::Bytes& r : records[kRecArchiveKrMux]) {
    // The record holds a data packet without its two leading type bytes and its two-byte sum.
    // Rebuilding it with both, the sum filled by SealChecksum, lets DataPacket::Decode read its
    // time stamp.
    testing::Bytes packet = {8, 8};
    packet.insert(packet.end(), r.begin(), r.end());
    packet.resize(packet.size() + 2);
    SealChecksum(packet.data(), packet.size());
    const auto decoded = DataPacket::Decode(packet);
    ASSERT_TRUE(decoded.has_value());
    // Measured from the run's start, the stamps are the seconds of each sample: 6 to 9 and 19 to
    // 22.
    stamps.push_back(decoded->header.timeStamp - static_cast<std::uint32_t>(begun));
  }
  EXPECT_EQ(stamps, (std::vector<std::uint32_t>{6, 7, 8, 9, 19, 20, 21, 22}));
  EXPECT_EQ(records[kRecBattery].size(), 3u);  // at the start and after each sample
  ASSERT_EQ(records[kRecSummary].size(), 1u);
  const RunSummaryRecord summary = RunSummaryRecord::Decode(records[kRecSummary][0]);
  EXPECT_EQ(summary.runNumber, 1);
  EXPECT_EQ(summary.mode, 1);
  EXPECT_EQ(summary.sampleTime, 4u);
  EXPECT_EQ(summary.startTime, static_cast<std::uint32_t>(begun));

  // The directory entry must agree with the stored file, the setup's port uses and the summary's
  // voltages.
  const std::vector<RunDirectoryEntry> entries = Directory();
  ASSERT_EQ(entries.size(), 1u);
  const RunDirectoryEntry& e = entries[0];
  EXPECT_EQ(e.runNumber, 1);
  EXPECT_EQ(e.runMode, 1);
  EXPECT_EQ(e.runSize, run.bytes->size());
  EXPECT_EQ(e.startTime, static_cast<std::uint32_t>(begun));
  const SetupView setup(logger_->Setup());
  for (int p = 1; p <= 8; ++p) EXPECT_EQ(e.serialPortUse[p], setup.PortMeterType(p)) << p;
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(e.analogPortUse[n], setup.AnalogPortMode(n)) << n;
  EXPECT_EQ(e.startVoltage, summary.startVoltage);
  EXPECT_EQ(e.endVoltage, summary.finalVoltage);
  // Keeping the run has used flash.
  EXPECT_LT(Status().freeDisk, Status().totalDisk);
}

TEST_F(RunFilesTest, PreloadedRunsAreListedAndTheNextRunFollowsThem) {
  SimOptions o;
  o.runs = 3;
  // Three runs plus one of at least 100 KiB give four entries, and the fault makes each entry
  // report its size 5 bytes too large.
  o.largeRunBytes = 100 * 1024;
  o.directorySizeError = 5;
  Make(o);
  const std::vector<RunDirectoryEntry> entries = Directory();
  ASSERT_EQ(entries.size(), 4u);
  std::int64_t kept = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const StoredRun& run = logger_->Runs()[i];
    EXPECT_EQ(entries[i].runNumber, static_cast<int>(i) + 1);
    EXPECT_EQ(entries[i].runSize, run.bytes->size() + 5) << "told off by the fault";
    kept += static_cast<std::int64_t>(run.bytes->size());
  }
  EXPECT_GE(logger_->Runs()[3].bytes->size(), 100u * 1024);
  EXPECT_EQ(Status().runNumber, 4);
  // Used flash is exactly the bytes of the kept runs, and the next run number follows the last
  // kept run.
  EXPECT_EQ(Status().totalDisk - Status().freeDisk, kept);
  Command(CmdBeginSample);
  EXPECT_EQ(Status().runNumber, 5);
  EXPECT_TRUE(Directory().empty()) << "not while a run is in progress";
}

TEST_F(RunFilesTest, AnUploadGoesBlockByBlockAsEachIsAcknowledgedAndEndsWithAnEmptyBlock) {
  SimOptions o;
  o.runs = 1;
  Make(o);
  const std::vector<std::uint8_t>& file = *logger_->Runs()[0].bytes;
  Take();
  Command(CmdUploadRun, 1);
  EXPECT_EQ(Status().operationState, OperationState::Upload);
  std::vector<std::uint8_t> received;
  std::vector<RunUploadBlock> blocks = Blocks();
  ASSERT_EQ(blocks.size(), 1u);
  // 2.5 s without an acknowledge brings no resend; by 2.8 s the same block has gone again,
  // identical to the first.
  Advance(2500);  // not yet the time to send it again at 9600 baud
  EXPECT_TRUE(Blocks().empty());
  Advance(300);
  const std::vector<RunUploadBlock> again = Blocks();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0], blocks[0]);
  // Block numbers count from 1. Acknowledging block n with 1 brings the next block, until a block
  // with no bytes ends the file.
  for (int n = 1; blocks.size() == 1 && blocks[0].byteCount > 0; ++n) {
    EXPECT_EQ(blocks[0].blockNumber, n);
    const auto bytes = blocks[0].FileBytes();
    received.insert(received.end(), bytes.begin(), bytes.end());
    Command(CmdUploadBlockReply, static_cast<std::int16_t>(n), 1);
    blocks = Blocks();
  }
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].byteCount, 0);
  // Joined, the blocks' bytes are the stored file.
  EXPECT_EQ(received, file);
  // Acknowledging the end block returns the logger to Standby and counts one file served.
  Command(CmdUploadBlockReply, static_cast<std::int16_t>(blocks[0].blockNumber), 1);
  EXPECT_EQ(Status().operationState, OperationState::Standby);
  EXPECT_EQ(logger_->Uploads().filesServed, 1u);

  // A cancel acknowledge gets the end block next; a run not there is its end block alone.
  Command(CmdUploadRun, 1);
  // These two commands bring block 1 and then the end block, numbered 2.
  Command(CmdUploadBlockReply, 1, 2);
  blocks = Blocks();
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[1].blockNumber, 2);
  EXPECT_EQ(blocks[1].byteCount, 0);
  // Run 9 is not among the stored runs, so only an end block comes.
  Command(CmdUploadRun, 9);
  blocks = Blocks();
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].byteCount, 0);
}

}  // namespace
}  // namespace qv
