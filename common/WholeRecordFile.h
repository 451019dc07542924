// A growing file of records that holds whole records only: a record cut short
// by a failed write (a full disk, a removed medium) is cut off the file again
// before anything else is written, so a reader never meets a torn record.
// Unbuffered, every piece goes straight to the system and a failure shows at
// the write that met it; with a buffer, whole records wait in memory until
// it fills, and a failure shows at that write, at Flush or at Close.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace qv {

class WholeRecordFile {
 public:
  enum class OpenMode { Truncate, Append };
  struct Options {
    std::size_t bufferBytes = 0;  // 0: each piece straight to the system
    bool syncOnFlush = false;     // Flush also puts the file on the medium
  };

  WholeRecordFile();  // unbuffered
  explicit WholeRecordFile(Options options);
  ~WholeRecordFile() { Close(); }
  WholeRecordFile(const WholeRecordFile&) = delete;
  WholeRecordFile& operator=(const WholeRecordFile&) = delete;

  // Creates or truncates, or opens for appending (creating it if missing);
  // false when the file cannot be opened. An open file is closed first.
  bool Open(const std::string& path, OpenMode mode);
  bool IsOpen() const { return file_ != nullptr; }
  // The file's size when it was opened plus every whole record taken since.
  std::int64_t Size() const { return taken_; }

  // Adds a piece to the record in progress; false once the record is lost
  // (this piece or an earlier one of it could not be written).
  bool Append(const void* bytes, std::size_t count);
  // Ends the record in progress: true when all of it was taken. A lost or
  // empty record leaves nothing behind, and the next record starts afresh.
  bool EndRecord();
  // One record in one piece; true when all of it was taken.
  bool WriteRecord(const std::uint8_t* bytes, std::size_t count) {
    const bool appended = Append(bytes, count);
    return EndRecord() && appended;
  }
  // Puts the whole records held in memory into the file (and on the medium
  // when so opened); false when that failed. The failed records are dropped.
  bool Flush();
  // Drops an unfinished record, flushes and closes; false when anything
  // taken could not be written. Closing a closed file is true.
  bool Close();

 private:
  // Writes the first `count` buffered bytes and keeps the rest at the front.
  bool WriteOut(std::size_t count);
  // Writes bytes at the file's end; on a failure the file is cut back to
  // its last whole record and everything buffered is dropped.
  bool Put(const std::uint8_t* bytes, std::size_t count);
  // Shortens the file to its last whole record.
  bool CutBack();
  bool Lose();

  Options options_;
  std::FILE* file_ = nullptr;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t used_ = 0;
  std::int64_t onFile_ = 0;       // where the next byte written lands
  std::int64_t wholeOnFile_ = 0;  // the end of the last whole record in the file
  std::int64_t taken_ = 0;        // the end of the last whole record, buffered or not
  std::vector<std::int64_t> ends_;  // ends of the records that end in the buffer
  bool inRecord_ = false;
  bool recordLost_ = false;
  bool cutPending_ = false;
  bool unsynced_ = false;
};

}  // namespace qv
