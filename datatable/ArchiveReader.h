// An archive file read back record by record, each checked to be a whole
// archive record: marker 1 of 1 and marker 2 of 0 or 1, the length its
// header gives within the file, and behind the payload a trailer that begins
// "##" (a logger may lose the last two bytes of its "####"). The first record
// that is not whole ends the reading and names its byte offset.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qv {

class ArchiveReader {
 public:
  enum class Step { Record, End, Fault };
  enum class Fault { None, WrongMarkers, NoTrailer, PastEnd, ReadFailed };

  ArchiveReader() = default;
  ~ArchiveReader();
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  // False when the file cannot be opened for reading (or is a folder).
  bool Open(const std::string& path);
  // The next record, the end of the file, or the fault that ends the reading.
  Step Next();
  // The record Next found, header in archive order.
  std::span<const std::uint8_t> Record() const { return record_; }
  // Where that record, or the fault, begins.
  std::int64_t Offset() const { return offset_; }
  Fault FaultFound() const { return fault_; }
  // The fault as the notice tells it, naming the file and the byte.
  std::string FaultText() const;
  const std::string& Path() const { return path_; }

 private:
  Step Failed(Fault fault);

  std::string path_;
  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> buffer_;
  std::vector<std::uint8_t> record_;
  std::int64_t offset_ = 0;
  std::int64_t next_ = 0;
  Fault fault_ = Fault::None;
};

}  // namespace qv
