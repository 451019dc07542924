/*
 * Turns an archive file into a paced stream of data packets. Each call that is due reads one
 * record's archive header, writes the two packet-type bytes and the line form of that header into
 * the caller's buffer, and reads the payload and trailer straight after them before sealing the
 * checksum. A countdown set from the speed callback spaces the records out over calls. The
 * position is checked against the size measured at Open, and a continuous replay seeks back to the
 * start when it reaches that size. Only the first damaged record per opening is kept for
 * TakeDamage.
 */
#include "stream/ReplayReader.h"

#include <algorithm>
#include <cstdint>

#include "protocol/ByteSum.h"
#include "protocol/DataPacket.h"

namespace qv {

namespace {

// Calls per record at speed 1; at speed s a record comes every (19 / s)th call.
constexpr int kSlowestCalls = 19;

}  // namespace

bool ReplayReader::Open(const std::string& path, bool continuous) {
  return Open(std::fopen(path.c_str(), "rb"), continuous);
}

// The size is measured by seeking to the end and back to the start. If either seek fails, the
// stream passed in is closed here, so the caller keeps no handle to it. Close runs first, so any
// archive already open is released even when the new one fails.
bool ReplayReader::Open(std::FILE* file, bool continuous) {
  Close();
  if (file == nullptr) return false;
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    return false;
  }
  file_ = file;
  continuous_ = continuous;
  size_ = size;
  position_ = 0;
  countdown_ = 0;
  end_ = false;
  damage_.reset();
  damageMet_ = false;
  return true;
}

void ReplayReader::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

int ReplayReader::ReadReplayPacket(std::uint8_t* buffer, int room) {
  // The counter is decremented before it is tested. Because Open sets it to 0, the first call
  // after Open is due at once (0 becomes -1).
  if (file_ == nullptr || end_ || --countdown_ > 0) return 0;
  // The speed is clamped to 1..10 and divides 19 as an integer: speed 1 gives a record every 19
  // calls, speed 3 every 6, and speed 10 every call (19 / 10 = 1). With no callback the speed is
  // 1.
  countdown_ = kSlowestCalls / std::clamp(speed_ ? speed_() : 1, 1, 10);
  if (!AtNextRecord()) return 0;

  const std::int64_t at = position_;
  std::uint8_t header[kArchiveHeaderSize];
  if (std::fread(header, 1, sizeof header, file_) != sizeof header) {
    Damaged(Damage::Kind::CutShort, at);
    end_ = true;
    return 0;
  }
  position_ += kArchiveHeaderSize;
  const DataPacketHeader h = DataPacketHeader::DecodeArchive(header);
  // rest is what still follows the header in the file; size is the whole packet the caller
  // receives, which is checked against room before anything is written.
  const int rest = h.payloadLength + kTrailerSize;  // payload and trailer
  const int size = kDataPacketOverhead + h.payloadLength;
  // The header has already been consumed, so the rest of the record is skipped to leave the file
  // at the next record. If the file is too short for that skip, the replay ends.
  if (size > room) {
    Damaged(Damage::Kind::TooLarge, at);
    if (!Skip(rest)) end_ = true;
    return 0;
  }
  buffer[0] = buffer[1] = static_cast<std::uint8_t>(PacketType::Data);
  h.EncodeLine(buffer + 2);
  if (std::fread(buffer + kDataHeaderSize, 1, static_cast<std::size_t>(rest), file_) !=
      static_cast<std::size_t>(rest)) {
    Damaged(Damage::Kind::CutShort, at);
    end_ = true;
    return 0;
  }
  position_ += rest;
  // The checksum is sealed only once the payload is in place, since it covers all size bytes of
  // the packet.
  SealChecksum(buffer, static_cast<std::size_t>(size));
  return size;
}

bool ReplayReader::AtNextRecord() {
  if (position_ < size_) return true;
  // An empty archive ends instead of restarting, because a restart would find no record to read.
  if (!continuous_ || size_ == 0 || std::fseek(file_, 0, SEEK_SET) != 0) {
    end_ = true;
    return false;
  }
  position_ = 0;
  return true;
}

bool ReplayReader::Skip(std::int64_t count) {
  // Checking against size_ keeps position_ within the file; a skip past the end leaves the stream
  // and the position where they were.
  if (position_ + count > size_ || std::fseek(file_, static_cast<long>(count), SEEK_CUR) != 0)
    return false;
  position_ += count;
  return true;
}

// damageMet_ stays set after TakeDamage, so later damage goes unreported until the next Open
// clears it.
void ReplayReader::Damaged(Damage::Kind kind, std::int64_t at) {
  if (damageMet_) return;
  damageMet_ = true;
  damage_ = Damage{kind, at};
}

// Hands the damage over and clears it, so a second call returns nothing.
std::optional<ReplayReader::Damage> ReplayReader::TakeDamage() {
  std::optional<Damage> taken = damage_;
  damage_.reset();
  return taken;
}

}  // namespace qv
