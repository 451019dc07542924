/*
 * Reads an archive file one record at a time into one reused vector. Open resets the position and
 * any fault, then gives the stream a large buffer of its own. Each Next reads a fixed-size header,
 * takes the payload length from bytes 4 and 5, and reads payload and trailer together before
 * checking the trailer. The first fault is kept, so every later Next returns Fault while Offset
 * and FaultText still point at the record that went wrong.
 */
#include "datatable/ArchiveReader.h"

#include <filesystem>

#include "common/ByteOrder.h"
#include "common/Format.h"
#include "protocol/DataPacket.h"

namespace qv {

namespace {

constexpr std::size_t kReadBuffer = 1 << 20;

}  // namespace

ArchiveReader::~ArchiveReader() {
  if (file_) std::fclose(file_);
}

bool ArchiveReader::Open(const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  path_ = path;
  offset_ = next_ = 0;
  fault_ = Fault::None;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) return false;
  buffer_ = std::make_unique<char[]>(kReadBuffer);
  // setvbuf must come before any read on the stream; buffer_ is freed only after the destructor's
  // fclose, so the stream never outlives it.
  std::setvbuf(file_, buffer_.get(), _IOFBF, kReadBuffer);
  return true;
}

ArchiveReader::Step ArchiveReader::Failed(Fault fault) {
  // A stream error outranks the fault the caller saw, since short data from a failed read says
  // nothing about the archive.
  fault_ = std::ferror(file_) ? Fault::ReadFailed : fault;
  return Step::Fault;
}

ArchiveReader::Step ArchiveReader::Next() {
  if (!file_ || fault_ != Fault::None) return Step::Fault;
  offset_ = next_;
  record_.resize(kArchiveHeaderSize);
  const std::size_t got = std::fread(record_.data(), 1, record_.size(), file_);
  if (got == 0) return std::ferror(file_) ? Failed(Fault::ReadFailed) : Step::End;
  // Nothing left at a record boundary is the clean end; a partial header is checked for markers
  // first, so a tail whose first byte is wrong reports WrongMarkers rather than PastEnd.
  if (record_[0] != 1 || (got > 1 && record_[1] > 1)) return Failed(Fault::WrongMarkers);
  if (got < record_.size()) return Failed(Fault::PastEnd);
  const std::size_t body = ReadLE16(record_.data() + 4) + static_cast<std::size_t>(kTrailerSize);
  record_.resize(kArchiveHeaderSize + body);
  if (std::fread(record_.data() + kArchiveHeaderSize, 1, body, file_) < body) return Failed(Fault::PastEnd);
  const std::uint8_t* trailer = record_.data() + record_.size() - kTrailerSize;
  if (trailer[0] != kTrailerByte || trailer[1] != kTrailerByte) return Failed(Fault::NoTrailer);
  next_ = offset_ + static_cast<std::int64_t>(record_.size());
  return Step::Record;
}

std::string ArchiveReader::FaultText() const {
  const char* what = "";
  switch (fault_) {
    case Fault::ReadFailed:
      return Format("Unable to read %s after Byte %lld", path_.c_str(), static_cast<long long>(offset_));
    case Fault::WrongMarkers:
      what = "Has Wrong Markers";
      break;
    case Fault::NoTrailer:
      what = "Has No \"####\" Trailer";
      break;
    case Fault::PastEnd:
      what = "Runs Past End of File";
      break;
    case Fault::None:
      return "";
  }
  return Format("Record at Byte %lld of %s %s - Not an Archive", static_cast<long long>(offset_),
                path_.c_str(), what);
}

}  // namespace qv
