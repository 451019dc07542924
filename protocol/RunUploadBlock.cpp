/*
 * Builds, encodes and decodes the upload block packet. The number, reserved word and byte count
 * sit little-endian at offsets 2, 4 and 6, and the 1026-byte data area starts at 8. Of() cuts file
 * bytes to fit the data area. FileBytes() gives back only the counted bytes, and only when the
 * count is usable.
 */
#include "protocol/RunUploadBlock.h"

#include <algorithm>

#include "common/ByteOrder.h"

namespace qv {

namespace {
constexpr int kDataOffset = 8;
}  // namespace

RunUploadBlock RunUploadBlock::Of(std::uint16_t number, std::span<const std::uint8_t> bytes) {
  RunUploadBlock b;
  b.blockNumber = number;
  // Example: 1500 bytes give a count of 1026, and the other 474 are dropped. An empty span gives
  // 0, the block that ends the file.
  const auto count = std::min<std::size_t>(bytes.size(), kUploadBlockDataSize);
  b.byteCount = static_cast<std::int16_t>(count);
  std::copy_n(bytes.begin(), count, b.data.begin());
  return b;
}

std::span<const std::uint8_t> RunUploadBlock::FileBytes() const {
  // A count of 0, a negative count or one above 1026 all give no bytes, so a damaged count never
  // reads past the data area.
  if (byteCount <= 0 || Oversized()) return {};
  return std::span<const std::uint8_t>(data).first(static_cast<std::size_t>(byteCount));
}

RunUploadBlock::Bytes RunUploadBlock::Encode() const {
  Bytes bytes{};
  WriteLE16(bytes.data() + 2, blockNumber);
  WriteLE16(bytes.data() + 4, reserved);
  WriteLE16(bytes.data() + 6, static_cast<std::uint16_t>(byteCount));
  // The whole data area is copied, including the bytes past byteCount. The packet ends at 8 + 1026
  // + 2 = 1036 bytes.
  std::copy(data.begin(), data.end(), bytes.begin() + kDataOffset);
  SealPacket(bytes, kType);
  return bytes;
}

std::optional<RunUploadBlock> RunUploadBlock::Decode(std::span<const std::uint8_t> bytes) {
  if (!HoldsPacket(bytes, kType)) return std::nullopt;
  RunUploadBlock b;
  b.blockNumber = ReadLE16(bytes.data() + 2);
  b.reserved = ReadLE16(bytes.data() + 4);
  // The count is read signed and not range-checked here; FileBytes() and Oversized() deal with bad
  // values.
  b.byteCount = ReadLE16s(bytes.data() + 6);
  std::copy_n(bytes.begin() + kDataOffset, kUploadBlockDataSize, b.data.begin());
  return b;
}

}  // namespace qv
