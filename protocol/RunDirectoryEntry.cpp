/*
 * Packs and unpacks a run directory entry packet. Each field sits little-endian at a fixed offset
 * after the two type bytes. SealPacket writes the type bytes and the byte sum. Signed fields pass
 * through 16-bit unsigned casts, so negative values survive the round trip.
 */
#include "protocol/RunDirectoryEntry.h"

#include "common/ByteOrder.h"

namespace qv {

// Offsets: 2 run number, 4 mode, 6..23 nine serial ports, 24..39 eight analog ports, 40..47 four
// pumps, 48 start time, 52 size, 56 and 58 voltages, 60 reserved. Nothing is written past offset
// 61 before sealing.
RunDirectoryEntry::Bytes RunDirectoryEntry::Encode() const {
  Bytes bytes{};
  std::uint8_t* b = bytes.data();
  auto w16 = [b](int off, std::int16_t v) { WriteLE16(b + off, static_cast<std::uint16_t>(v)); };
  w16(2, runNumber);
  w16(4, runMode);
  for (int i = 0; i < 9; ++i) w16(6 + 2 * i, serialPortUse[i]);
  for (int i = 0; i < 8; ++i) w16(24 + 2 * i, analogPortUse[i]);
  for (int i = 0; i < 4; ++i) w16(40 + 2 * i, pumpUse[i]);
  WriteLE32(b + 48, startTime);
  WriteLE32(b + 52, runSize);
  w16(56, startVoltage);
  w16(58, endVoltage);
  WriteLE16(b + 60, reserved);
  SealPacket(bytes, kType);
  return bytes;
}

std::optional<RunDirectoryEntry> RunDirectoryEntry::Decode(std::span<const std::uint8_t> bytes) {
  // HoldsPacket rejects a short span, a wrong type or a bad sum before any field is read, so the
  // fixed offsets below stay inside the span.
  if (!HoldsPacket(bytes, kType)) return std::nullopt;
  const std::uint8_t* b = bytes.data();
  RunDirectoryEntry e;
  e.runNumber = ReadLE16s(b + 2);
  e.runMode = ReadLE16s(b + 4);
  for (int i = 0; i < 9; ++i) e.serialPortUse[i] = ReadLE16s(b + 6 + 2 * i);
  for (int i = 0; i < 8; ++i) e.analogPortUse[i] = ReadLE16s(b + 24 + 2 * i);
  for (int i = 0; i < 4; ++i) e.pumpUse[i] = ReadLE16s(b + 40 + 2 * i);
  e.startTime = ReadLE32(b + 48);
  e.runSize = ReadLE32(b + 52);
  e.startVoltage = ReadLE16s(b + 56);
  e.endVoltage = ReadLE16s(b + 58);
  e.reserved = ReadLE16(b + 60);
  return e;
}

}  // namespace qv
