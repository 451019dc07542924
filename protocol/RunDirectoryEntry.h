// One entry of the logger's run directory (packet type 5, 64 bytes): a run
// file's number, mode, the ports it used, when it began, its size and the
// supply voltage at its start and end. Every field least significant byte first.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "protocol/PacketTypes.h"

namespace qv {

struct RunDirectoryEntry {
  static constexpr PacketType kType = PacketType::DirectoryEntry;
  static constexpr int kSize = kDirectoryEntryPacketSize;
  using Bytes = std::array<std::uint8_t, kSize>;

  std::int16_t runNumber = 0;  // 0..511; the logger's file is "run." and three digits
  std::int16_t runMode = 0;    // the setup's Mode: 0 profile, 1 moored, 3 analog, 4..11 one port
  std::array<std::int16_t, 9> serialPortUse{};  // meter type codes; 1..8 the serial ports
  std::array<std::int16_t, 8> analogPortUse{};  // 1..7: 1 recorded, 2 drives a pump
  std::array<std::int16_t, 4> pumpUse{};        // pump ports 1..4: 1 active
  std::uint32_t startTime = 0;                  // logger time
  std::uint32_t runSize = 0;                    // bytes of the run file
  std::int16_t startVoltage = 0;                // millivolts
  std::int16_t endVoltage = 0;
  std::uint16_t reserved = 0;  // carried, never read

  Bytes Encode() const;
  // The entry of the packet at the start of `bytes`; nothing unless they hold
  // a whole directory entry packet with a right byte sum.
  static std::optional<RunDirectoryEntry> Decode(std::span<const std::uint8_t> bytes);

  bool operator==(const RunDirectoryEntry&) const = default;
};

}  // namespace qv
