/*
 * Models how the logger's flash fills. Record grows the present run's port, analog and other file
 * sizes by rate times elapsed milliseconds. KeepRun adds a finished run file to the kept total,
 * and Free subtracts both. StartRun clears the present files between runs; Erase clears
 * everything.
 */
#include "sim/FlashMemory.h"

#include <algorithm>

#include "sim/LoggerModel.h"
#include "sim/MeterActivity.h"
#include "sim/PortUse.h"

namespace qv {

namespace {

constexpr int kOtherBytesPerSecond = 4;  // a time stamp a second into the run file

}  // namespace

// Fractions of a byte carry over in rest. At 3 bytes/s, 500 ms gives rest 1500, so one byte with
// 500 left; the next 500 ms makes another byte.
void FlashMemory::File::Grow(std::int64_t perSecond, std::int64_t ms) {
  rest += perSecond * ms;
  bytes += rest / 1000;
  rest %= 1000;
}

void FlashMemory::Record(const SetupBytes& setup, int model, std::int64_t ms) {
  if (ms <= 0) return;
  const SetupView s(setup);
  const ModelPorts hw = PortsOfModel(model);
  // The rate is at least 1, so a zero setup rate still counts a scan per second.
  const int rate = std::max<int>(1, s.AnalogRate());
  // Port index 0 is unused; only ports the model has are counted.
  for (int p = 1; p <= 8; ++p) {
    if (PortPresent(hw.serialMask, p))
      ports_[p].Grow(ActivityOfMeter(s.PortMeterType(p), s.PortBaud(p), rate).bytesPerSecond, ms);
  }
  // Each analog reading is two bytes, each scan four bytes of time.
  const int analogOn = AnalogPortsOn(setup, model);
  // For example, rate 10 with 3 analog ports gives 10*(6+4) = 100 bytes/s.
  if (analogOn > 0) analog_.Grow(rate * (2 * analogOn + 4), ms);
  other_.Grow(kOtherBytesPerSecond, ms);
}

void FlashMemory::StartRun() {
  ports_.fill(File{});
  analog_ = File{};
  other_ = File{};
}

// The present run's files are not reset here; StartRun does that.
void FlashMemory::KeepRun(std::int16_t runNumber, std::vector<std::uint8_t> file) {
  kept_ += static_cast<std::int64_t>(file.size());
  runs_.push_back(StoreRun(runNumber, std::move(file)));
}

void FlashMemory::Erase() {
  kept_ = 0;
  runs_.clear();
  StartRun();
}

const StoredRun* FlashMemory::FindRun(int runNumber) const {
  for (const StoredRun& r : runs_)
    if (r.runNumber == runNumber) return &r;
  return nullptr;
}

std::int64_t FlashMemory::RunBytes() const {
  std::int64_t sum = analog_.bytes + other_.bytes;
  for (const File& f : ports_) sum += f.bytes;
  return sum;
}

}  // namespace qv
