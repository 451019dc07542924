// One block of a run file on its way up (packet type 4, 1036 bytes): its
// number, how many file bytes it carries (0 ends the file) and a data area of
// 1026 bytes. Every field least significant byte first.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "protocol/PacketTypes.h"

namespace qv {

inline constexpr int kUploadBlockDataSize = 1026;

struct RunUploadBlock {
  static constexpr PacketType kType = PacketType::UploadBlock;
  static constexpr int kSize = kUploadBlockPacketSize;
  using Bytes = std::array<std::uint8_t, kSize>;

  std::uint16_t blockNumber = 0;  // a repeated block carries the same number
  std::uint16_t reserved = 0;     // carried, never read
  std::int16_t byteCount = 0;     // 0 ends the file; negative carries nothing
  std::array<std::uint8_t, kUploadBlockDataSize> data{};  // behind byteCount: not file bytes

  // The block of `bytes` (at most the data area; the rest is cut).
  static RunUploadBlock Of(std::uint16_t number, std::span<const std::uint8_t> bytes);
  // The file bytes it carries: none for an end block, a negative count or a
  // count the data area cannot hold.
  std::span<const std::uint8_t> FileBytes() const;
  // A count larger than the data area: damaged, whatever its byte sum says.
  bool Oversized() const { return byteCount > kUploadBlockDataSize; }

  Bytes Encode() const;
  // The block of the packet at the start of `bytes`; nothing unless they hold
  // a whole upload block packet with a right byte sum.
  static std::optional<RunUploadBlock> Decode(std::span<const std::uint8_t> bytes);

  bool operator==(const RunUploadBlock&) const = default;
};

}  // namespace qv
