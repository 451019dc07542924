/*
 * Paces a serial line with credit. Credit builds at baud/10 bytes per second and is capped at
 * kBurstMs worth, but never below one byte. Spend uses it up, and DueUs predicts when there will
 * be enough. The stored time only moves forward.
 */
#include "sim/LinePacer.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {
// Credit a hair below a whole byte counts as the byte: sums of fractions
// must not hold a packet's last byte back by a step.
constexpr double kRounding = 1e-6;
}  // namespace

// At 9600 baud (960 B/s), 100 bytes take ceil(104166.7) = 104167 µs; a baud of zero gives 0.
std::int64_t LinePacer::LineTimeUs(std::size_t bytes, std::int32_t baud) {
  const std::int32_t perSecond = BytesPerSecond(baud);
  if (perSecond <= 0) return 0;
  return static_cast<std::int64_t>(
      std::ceil(static_cast<double>(bytes) * 1e6 / static_cast<double>(perSecond)));
}

double LinePacer::CreditLimit(std::int32_t baud) {
  // At 9600 baud the cap is 96 bytes; at 50 baud, 0.5 is raised to 1 so a byte can still go out.
  return std::max(1.0, PerUs(baud) * static_cast<double>(kBurstMs * 1000));
}

// The first call, with lastUs_ at -1, only records the time; an earlier nowUs adds nothing and
// never winds the time back.
std::size_t LinePacer::AllowanceUs(std::int64_t nowUs, std::int32_t baud) {
  if (lastUs_ >= 0 && nowUs > lastUs_)
    credit_ = std::min(CreditLimit(baud),
                       credit_ + PerUs(baud) * static_cast<double>(nowUs - lastUs_));
  lastUs_ = std::max(lastUs_, nowUs);
  return static_cast<std::size_t>(credit_ + kRounding);
}

void LinePacer::RestartUs(std::int64_t nowUs) {
  credit_ = 0.0;
  lastUs_ = std::max(lastUs_, nowUs);
}

void LinePacer::Spend(std::size_t bytes) {
  credit_ = std::max(0.0, credit_ - static_cast<double>(bytes));
}

std::int64_t LinePacer::DueUs(std::size_t bytes, std::int32_t baud) const {
  const double perUs = PerUs(baud);
  // Capped at the whole-byte limit, since credit never rises above the cap and a larger packet
  // would otherwise never be due.
  const double wanted = std::min(static_cast<double>(bytes), std::floor(CreditLimit(baud)));
  const double missing = wanted - credit_ - kRounding;
  // lastUs_ is -1 before any call, so the start is held at 0.
  const std::int64_t from = std::max<std::int64_t>(lastUs_, 0);
  if (missing <= 0 || perUs <= 0) return from;
  return from + static_cast<std::int64_t>(std::ceil(missing / perUs));
}

}  // namespace qv
