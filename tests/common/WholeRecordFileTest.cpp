// The whole-record file on a disk that fills up and has room again, with no
// buffer, a buffer smaller than some records and a larger one: whatever
// fails, and whether it fails at a write, a flush or the close, the file
// holds whole records only, in order, and a record taken but missing from
// the file was always told by a false result.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "common/ByteOrder.h"
#include "common/WholeRecordFile.h"
#include "tests/support/FullDisk.h"
#include "tests/support/ScratchDir.h"

namespace qv {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Record i: its size and its index, then its index's low byte as filler.
Bytes MakeRecord(int i) {
  Bytes r(static_cast<std::size_t>(4 + (i * 37) % 300), static_cast<std::uint8_t>(i));
  WriteLE16(r.data(), static_cast<std::uint16_t>(r.size()));
  WriteLE16(r.data() + 2, static_cast<std::uint16_t>(i));
  return r;
}

Bytes FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The indexes of the records in a file; fails the test at anything else.
std::vector<int> RecordsIn(const Bytes& file) {
  std::vector<int> indexes;
  std::size_t at = 0;
  while (at < file.size()) {
    const std::size_t size = file.size() - at >= 4 ? ReadLE16(&file[at]) : 0;
    if (size < 4 || file.size() - at < size || MakeRecord(ReadLE16(&file[at + 2])) !=
                                                   Bytes(file.begin() + static_cast<std::ptrdiff_t>(at),
                                                         file.begin() + static_cast<std::ptrdiff_t>(at + size))) {
      ADD_FAILURE() << "no whole record at " << at;
      break;
    }
    indexes.push_back(ReadLE16(&file[at + 2]));
    at += size;
  }
  return indexes;
}

struct Writer {
  explicit Writer(WholeRecordFile& f) : file(f) {}
  WholeRecordFile& file;
  std::vector<int> taken;
  bool failureTold = false;

  // Record i in one to three pieces.
  void Write(int i) {
    const Bytes r = MakeRecord(i);
    const std::size_t pieces = 1 + static_cast<std::size_t>(i % 3);
    bool ok = true;
    for (std::size_t p = 0, at = 0; p < pieces; ++p) {
      const std::size_t n = p + 1 == pieces ? r.size() - at : r.size() / pieces;
      ok = file.Append(r.data() + at, n) && ok;
      at += n;
    }
    ok = file.EndRecord() && ok;
    if (ok) taken.push_back(i);
    failureTold = failureTold || !ok;
  }
};

TEST(WholeRecordFile, AFullDiskLeavesOnlyWholeRecordsAndEveryLossIsTold) {
  struct Case {
    std::size_t buffer;
    std::uint64_t cap;      // set before record 20, lifted before record 40
    bool flushEachRecord;   // as a recording's once-a-second flush, but at every record
  };
  const Case cases[] = {
      {0, 2000, false}, {0, 5000, true},  {64, 2000, false}, {64, 3001, true},
      {1000, 2000, false}, {1000, 4500, true}, {100000, 3000, true},
  };
  testing::ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "buffer " << c.buffer << ", cap " << c.cap);
    const std::string path = dir / "records";
    WholeRecordFile file(WholeRecordFile::Options{.bufferBytes = c.buffer, .syncOnFlush = false});
    ASSERT_TRUE(file.Open(path, WholeRecordFile::OpenMode::Truncate));
    Writer w{file};
    auto flush = [&] {
      if (c.flushEachRecord && !file.Flush()) w.failureTold = true;
    };
    for (int i = 0; i < 20; ++i) w.Write(i), flush();
    {
      testing::FullDisk disk(c.cap);
      for (int i = 20; i < 40; ++i) w.Write(i), flush();
    }
    for (int i = 40; i < 50; ++i) w.Write(i), flush();
    if (!file.Close()) w.failureTold = true;

    const std::vector<int> inFile = RecordsIn(FileBytes(path));
    // In order, and none that was refused.
    std::size_t next = 0;
    for (int i : inFile) {
      while (next < w.taken.size() && w.taken[next] != i) ++next;
      ASSERT_LT(next, w.taken.size()) << "record " << i << " was not taken";
    }
    EXPECT_LT(inFile.size(), 50u);
    EXPECT_EQ(inFile.back(), 49);  // space came back
    EXPECT_TRUE(w.failureTold);
  }
}

TEST(WholeRecordFile, AFailureAtTheCloseIsToldAndCutsBackToWholeRecords) {
  testing::ScratchDir dir;
  const std::string path = dir / "records";
  WholeRecordFile file(WholeRecordFile::Options{.bufferBytes = 1 << 16, .syncOnFlush = false});
  ASSERT_TRUE(file.Open(path, WholeRecordFile::OpenMode::Truncate));
  Writer w{file};
  for (int i = 0; i < 30; ++i) w.Write(i);
  EXPECT_FALSE(w.failureTold);  // all of it waits in the buffer
  bool closed = true;
  {
    testing::FullDisk disk(1000);
    closed = file.Close();
  }
  EXPECT_FALSE(closed);
  const Bytes bytes = FileBytes(path);
  EXPECT_LE(bytes.size(), 1000u);
  const std::vector<int> inFile = RecordsIn(bytes);
  ASSERT_FALSE(inFile.empty());
  for (std::size_t i = 0; i < inFile.size(); ++i) EXPECT_EQ(inFile[i], static_cast<int>(i));
}

TEST(WholeRecordFile, AnUnfinishedRecordIsLeftOutAndAppendingMeasuresTheFile) {
  testing::ScratchDir dir;
  for (std::size_t buffer : {std::size_t{0}, std::size_t{16}, std::size_t{4096}}) {
    SCOPED_TRACE(buffer);
    const std::string path = dir / "records";
    WholeRecordFile file(WholeRecordFile::Options{.bufferBytes = buffer, .syncOnFlush = false});
    ASSERT_TRUE(file.Open(path, WholeRecordFile::OpenMode::Truncate));
    Writer w{file};
    w.Write(1);
    w.Write(2);
    const Bytes half = MakeRecord(3);
    ASSERT_TRUE(file.Append(half.data(), half.size() / 2));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(RecordsIn(FileBytes(path)), (std::vector<int>{1, 2}));

    ASSERT_TRUE(file.Open(path, WholeRecordFile::OpenMode::Append));
    EXPECT_EQ(file.Size(), static_cast<std::int64_t>(std::filesystem::file_size(path)));
    EXPECT_FALSE(file.WriteRecord(half.data(), 0));  // an empty record is none
    w.Write(4);
    EXPECT_EQ(file.Size(), static_cast<std::int64_t>(MakeRecord(1).size() + MakeRecord(2).size() +
                                                     MakeRecord(4).size()));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(RecordsIn(FileBytes(path)), (std::vector<int>{1, 2, 4}));
  }
}

}  // namespace
}  // namespace qv
