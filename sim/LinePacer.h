// The pace of a serial line: a byte takes ten bit times (start, eight data or
// seven and parity, stop), so a line carries a tenth of its baud each second.
// Kept in microseconds, so a packet is due when its last byte has crossed and
// not at the next whole millisecond.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv {

class LinePacer {
 public:
  // Credit a line with bytes waiting may have saved up: a late pass catches up this much.
  static constexpr std::int64_t kBurstMs = 100;

  static std::int32_t BytesPerSecond(std::int32_t baud) { return baud > 0 ? baud / 10 : 0; }
  // How long `bytes` take to cross a line of `baud`.
  static std::int64_t LineTimeUs(std::size_t bytes, std::int32_t baud);

  // How many bytes the line has had time for by `nowMs` (a steady count).
  std::size_t Allowance(std::int64_t nowMs, std::int32_t baud) { return AllowanceUs(nowMs * 1000, baud); }
  std::size_t AllowanceUs(std::int64_t nowUs, std::int32_t baud);
  // Bytes that went out.
  void Spend(std::size_t bytes);
  // The line was idle and has bytes to send from `nowMs` on: an idle line
  // saves nothing, the first byte cannot leave before it was queued.
  void Restart(std::int64_t nowMs) { RestartUs(nowMs * 1000); }
  void RestartUs(std::int64_t nowUs);
  // When the line will have had time for `bytes` more than it has sent, or
  // for as much as its credit can hold when that is less.
  std::int64_t DueUs(std::size_t bytes, std::int32_t baud) const;

 private:
  static double PerUs(std::int32_t baud) { return BytesPerSecond(baud) / 1e6; }
  static double CreditLimit(std::int32_t baud);

  std::int64_t lastUs_ = -1;
  double credit_ = 0.0;
};

}  // namespace qv
