#include "common/WholeRecordFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace qv {

namespace {

bool Truncate(std::FILE* f, std::int64_t size) {
#if defined(_WIN32)
  return _chsize_s(_fileno(f), size) == 0 && _fseeki64(f, size, SEEK_SET) == 0;
#else
  return ftruncate(fileno(f), static_cast<off_t>(size)) == 0 &&
         fseeko(f, static_cast<off_t>(size), SEEK_SET) == 0;
#endif
}

// The medium's own flush; devices and pipes that cannot be synced count as done.
bool SyncToMedium(std::FILE* f) {
#if defined(_WIN32)
  return _commit(_fileno(f)) == 0;
#else
  if (fsync(fileno(f)) == 0) return true;
  return errno == EINVAL || errno == EROFS || errno == ENOTSUP;
#endif
}

}  // namespace

WholeRecordFile::WholeRecordFile() : WholeRecordFile(Options{}) {}

WholeRecordFile::WholeRecordFile(Options options) : options_(options) {}

bool WholeRecordFile::Open(const std::string& path, OpenMode mode) {
  Close();
  std::FILE* f = std::fopen(path.c_str(), mode == OpenMode::Truncate ? "wb" : "ab");
  if (!f) return false;
  // Unbuffered, so a write's result is the file's and nothing waits unseen.
  std::setvbuf(f, nullptr, _IONBF, 0);
  std::int64_t size = 0;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    const long end = std::ftell(f);
    if (end > 0) size = end;
  }
  file_ = f;
  onFile_ = wholeOnFile_ = taken_ = size;
  used_ = 0;
  ends_.clear();
  inRecord_ = recordLost_ = cutPending_ = unsynced_ = false;
  if (options_.bufferBytes > 0)
    buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(options_.bufferBytes);
  return true;
}

bool WholeRecordFile::Append(const void* bytes, std::size_t count) {
  if (!file_) return false;
  inRecord_ = true;
  if (recordLost_) return false;
  const auto* piece = static_cast<const std::uint8_t*>(bytes);
  const std::size_t room = options_.bufferBytes;
  if (count <= room - used_) {
    if (count > 0) std::memcpy(buffer_.get() + used_, piece, count);
    used_ += count;
    return true;
  }
  // Room runs short: the whole records go first.
  if (!ends_.empty() && !WriteOut(static_cast<std::size_t>(ends_.back() - onFile_))) return false;
  if (count <= room - used_) {
    std::memcpy(buffer_.get() + used_, piece, count);
    used_ += count;
    return true;
  }
  // A record larger than the buffer goes straight to the file.
  return WriteOut(used_) && Put(piece, count);
}

bool WholeRecordFile::EndRecord() {
  if (!inRecord_) return false;
  inRecord_ = false;
  if (recordLost_) {
    recordLost_ = false;
    return false;
  }
  const std::int64_t end = onFile_ + static_cast<std::int64_t>(used_);
  if (end == taken_) return false;
  if (used_ == 0)
    wholeOnFile_ = end;
  else
    ends_.push_back(end);
  taken_ = end;
  return true;
}

bool WholeRecordFile::WriteOut(std::size_t count) {
  if (count == 0) return true;
  if (!Put(buffer_.get(), count)) return false;
  std::memmove(buffer_.get(), buffer_.get() + count, used_ - count);
  used_ -= count;
  return true;
}

bool WholeRecordFile::Put(const std::uint8_t* bytes, std::size_t count) {
  std::size_t n = 0;
  if (!cutPending_ || CutBack()) n = std::fwrite(bytes, 1, count, file_);
  onFile_ += static_cast<std::int64_t>(n);
  if (n > 0) unsynced_ = true;
  // The records that now end in the file are whole there.
  const auto done = std::upper_bound(ends_.begin(), ends_.end(), onFile_);
  if (done != ends_.begin()) {
    wholeOnFile_ = *(done - 1);
    ends_.erase(ends_.begin(), done);
  }
  if (n == count) return true;
  std::clearerr(file_);
  // Nothing buffered may follow a gap: it goes with the piece that failed,
  // and so does the record in progress.
  used_ = 0;
  ends_.clear();
  taken_ = wholeOnFile_;
  recordLost_ = inRecord_;
  if (onFile_ > wholeOnFile_) {
    cutPending_ = true;
    CutBack();
  }
  onFile_ = wholeOnFile_;
  return false;
}

bool WholeRecordFile::CutBack() {
  if (!Truncate(file_, wholeOnFile_)) {
    std::clearerr(file_);
    cutPending_ = true;
    return false;
  }
  cutPending_ = false;
  return true;
}

bool WholeRecordFile::Flush() {
  if (!file_) return true;
  bool ok = ends_.empty() || WriteOut(static_cast<std::size_t>(ends_.back() - onFile_));
  if (options_.syncOnFlush && unsynced_) {
    const bool synced = std::fflush(file_) == 0 && SyncToMedium(file_);
    if (!synced) std::clearerr(file_);
    unsynced_ = false;
    ok = ok && synced;
  }
  return ok;
}

bool WholeRecordFile::Close() {
  if (!file_) return true;
  if (inRecord_) {
    // An unfinished record is no whole one: what of it is buffered is
    // dropped, what reached the file is cut off.
    if (taken_ >= onFile_) {
      used_ = static_cast<std::size_t>(taken_ - onFile_);
    } else {
      used_ = 0;
      cutPending_ = true;
      onFile_ = wholeOnFile_;
    }
    inRecord_ = recordLost_ = false;
  }
  bool ok = Flush();
  if (cutPending_ && !CutBack()) ok = false;
  if (std::fclose(file_) != 0) ok = false;
  file_ = nullptr;
  buffer_.reset();
  used_ = 0;
  ends_.clear();
  return ok;
}

}  // namespace qv
