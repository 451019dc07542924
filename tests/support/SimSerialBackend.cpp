/*
 * Simulates serial ports for tests: one logger end on a single COM number, plus other COM numbers
 * that carry a meter end or a silent listener. AdvanceTo moves simulated time, steps each end and
 * delivers its output into per-port receive queues, but only while a handle is open on that port.
 * Read and Write find the port by handle and log the bytes per COM number. What the host writes to
 * the logger is held until the next AdvanceTo, which feeds it in at the time of the first write.
 * Handles cut off by unplugging are kept in dead_, so the host's later Close still succeeds.
 */
#include "tests/support/SimSerialBackend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace qv::testing {

void SimSerialBackend::Connect(const SimOptions& options, int comNumber) {
  // QV_SIM_LOG=1 in the environment shows the logger's log while a test runs.
  LoggerEnd::LogSink log;
  if (std::getenv("QV_SIM_LOG") != nullptr)
    log = [](const std::string& line) { std::fprintf(stderr, "qvsim: %s\n", line.c_str()); };
  // Replaces any previous logger end; its time counts from now, and any bytes still queued either
  // way are dropped.
  end_ = std::make_unique<LoggerEnd>(options, clock_, std::move(log));
  com_ = comNumber;
  originMs_ = nowMs_;
  hostLine_ = options.line;
  toLogger_.clear();
  toHost_.clear();
}

void SimSerialBackend::Unplug() {
  plugged_ = false;
  // The unplugged handle goes to dead_, so Read and Write on it return -1, while a later Close on
  // it still returns true.
  if (live_ != kInvalidHandle) dead_.insert(live_);
  live_ = kInvalidHandle;
  toLogger_.clear();
  toHost_.clear();
}

void SimSerialBackend::PowerCycle() {
  if (end_) end_->PowerCycle();
}

void SimSerialBackend::ConnectMeter(const MeterOptions& options, int comNumber) {
  Device& d = devices_[comNumber];
  if (d.live != kInvalidHandle) dead_.insert(d.live);
  // Any device already on this COM number is replaced, and its open handle is retired to dead_.
  d = Device{};
  d.end = std::make_unique<MeterEnd>(options, clock_);
  d.hostLine = options.line;
  d.originMs = nowMs_;
}

void SimSerialBackend::ConnectListener(int comNumber) {
  Device& d = devices_[comNumber];
  if (d.live != kInvalidHandle) dead_.insert(d.live);
  // A device with no end: it can be opened and written to, and AdvanceTo never gives it anything
  // to read.
  d = Device{};
}

void SimSerialBackend::UnplugDevice(int comNumber) {
  auto it = devices_.find(comNumber);
  if (it == devices_.end()) return;
  Device& d = it->second;
  d.plugged = false;
  if (d.live != kInvalidHandle) dead_.insert(d.live);
  d.live = kInvalidHandle;
  d.toHost.clear();
}

void SimSerialBackend::PlugDevice(int comNumber) {
  auto it = devices_.find(comNumber);
  if (it != devices_.end()) it->second.plugged = true;
}

const std::vector<std::uint8_t>& SimSerialBackend::ReadFrom(int comNumber) const {
  // A port never read from gives this empty log.
  static const std::vector<std::uint8_t> kNone;
  auto it = readFrom_.find(comNumber);
  return it == readFrom_.end() ? kNone : it->second;
}

const std::vector<std::uint8_t>& SimSerialBackend::WrittenTo(int comNumber) const {
  static const std::vector<std::uint8_t> kNone;
  auto it = writtenTo_.find(comNumber);
  return it == writtenTo_.end() ? kNone : it->second;
}

SimSerialBackend::Device* SimSerialBackend::DeviceOf(Handle h) {
  if (h == kInvalidHandle) return nullptr;
  for (auto& [com, d] : devices_)
    if (d.live == h) return &d;
  return nullptr;
}

void SimSerialBackend::AdvanceTo(std::int64_t nowMs) {
  // Time never goes backwards; an earlier nowMs is ignored.
  nowMs_ = std::max(nowMs_, nowMs);
  for (auto& entry : devices_) {
    Device& d = entry.second;
    if (!d.end) continue;
    const std::int64_t meterMs = nowMs_ - d.originMs;
    d.end->Step(meterMs, d.hostLine);
    // An instrument keeps sending whether or not a port is open to hear it.
    d.end->Deliver(meterMs, [&d](const std::uint8_t* bytes, std::size_t count) -> long {
      if (d.live == kInvalidHandle) return static_cast<long>(count);
      // The min keeps room at zero if the queue is already at the limit; the callback returns how
      // many bytes it took.
      const std::size_t room = kReceiveBuffer - std::min(kReceiveBuffer, d.toHost.size());
      const std::size_t n = std::min(room, count);
      d.toHost.insert(d.toHost.end(), bytes, bytes + n);
      return static_cast<long>(n);
    });
  }
  if (!end_) return;
  // What the host wrote entered the line when it was written.
  if (!toLogger_.empty()) end_->Step((writtenAtMs_ - originMs_) * 1000, hostLine_, toLogger_);
  toLogger_.clear();
  const std::int64_t loggerUs = (nowMs_ - originMs_) * 1000;
  end_->Step(loggerUs, hostLine_);
  // A line that reaches no open port keeps nothing, as a serial port does.
  end_->Deliver(loggerUs, [this](const std::uint8_t* bytes, std::size_t count) -> long {
    if (live_ == kInvalidHandle) return static_cast<long>(count);
    const std::size_t room = kReceiveBuffer - std::min(kReceiveBuffer, toHost_.size());
    const std::size_t n = std::min(room, count);
    toHost_.insert(toHost_.end(), bytes, bytes + n);
    return static_cast<long>(n);
  });
}

SerialBackend::Handle SimSerialBackend::Open(int comNumber, const LineSetting& setting) {
  ++openCalls_;
  if (auto it = devices_.find(comNumber); it != devices_.end()) {
    Device& d = it->second;
    // One handle at a time: an unplugged or already open port refuses; a device's COM number never
    // falls through to the logger.
    if (!d.plugged || d.live != kInvalidHandle) return kInvalidHandle;
    d.live = nextHandle_++;
    d.hostLine = setting;
    d.toHost.clear();
    return d.live;
  }
  if (!end_ || comNumber != com_ || !plugged_ || live_ != kInvalidHandle) return kInvalidHandle;
  // Handles only grow, so a stale handle never matches a newer one; stale received bytes are
  // dropped on opening.
  live_ = nextHandle_++;
  hostLine_ = setting;
  toHost_.clear();
  return live_;
}

bool SimSerialBackend::Close(Handle h) {
  if (Device* d = DeviceOf(h)) {
    d->live = kInvalidHandle;
    d->toHost.clear();
    return true;
  }
  if (h == live_ && h != kInvalidHandle) {
    live_ = kInvalidHandle;
    toHost_.clear();
    return true;
  }
  // Device handles are checked first, then the logger's, then retired ones; a retired handle
  // closes once, and closing it again returns false.
  return dead_.erase(h) > 0;
}

namespace {

// Moves up to `max` bytes from the line to the host's buffer and the log.
long TakeFromLine(std::deque<std::uint8_t>& line, std::uint8_t* buffer, std::size_t max,
                  std::vector<std::uint8_t>& log) {
  // Copies what is waiting, at most max bytes, into the host's buffer and the per-port log, then
  // drops it from the line; nothing waiting gives 0.
  const std::size_t n = std::min(max, line.size());
  std::copy_n(line.begin(), n, buffer);
  log.insert(log.end(), buffer, buffer + n);
  line.erase(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(n));
  return static_cast<long>(n);
}

}  // namespace

long SimSerialBackend::Read(Handle h, std::uint8_t* buffer, std::size_t max) {
  for (auto& [com, d] : devices_)
    if (h != kInvalidHandle && d.live == h) return TakeFromLine(d.toHost, buffer, max, readFrom_[com]);
  // An unknown or invalid handle reads -1.
  if (h != live_ || h == kInvalidHandle) return -1;
  return TakeFromLine(toHost_, buffer, max, readFrom_[com_]);
}

long SimSerialBackend::Write(Handle h, const std::uint8_t* bytes, std::size_t count) {
  for (auto& [com, d] : devices_) {
    if (h == kInvalidHandle || d.live != h) continue;
    // Bytes written to a device are only logged; they never reach its end.
    writtenTo_[com].insert(writtenTo_[com].end(), bytes, bytes + count);
    return static_cast<long>(count);
  }
  if (h != live_ || h == kInvalidHandle) return -1;
  writtenTo_[com_].insert(writtenTo_[com_].end(), bytes, bytes + count);
  // Only the first write of a batch sets the time at which the batch enters the line.
  if (toLogger_.empty()) writtenAtMs_ = nowMs_;
  toLogger_.insert(toLogger_.end(), bytes, bytes + count);
  return static_cast<long>(count);
}

std::optional<std::int64_t> SimSerialBackend::NextLineEventMs() const {
  if (!end_) return std::nullopt;
  std::optional<std::int64_t> us = end_->NextEventUs();
  // What the host wrote since the last step enters the line at the next one.
  if (!toLogger_.empty()) us = us ? std::min(*us, (writtenAtMs_ - originMs_) * 1000) : 0;
  if (!us) return std::nullopt;
  // Rounds up, so that advancing to the returned time reaches the event: 1500 us after the origin
  // gives origin + 2 ms.
  return originMs_ + (*us + 999) / 1000;
}

std::string SimSerialBackend::DeviceName(int comNumber) const {
  // A number in the device map names a meter or a listener; otherwise it names the logger only if
  // the number is the logger's, and gives "" for anything else.
  if (auto it = devices_.find(comNumber); it != devices_.end())
    return it->second.end ? "simulated instrument" : "simulated listener";
  return end_ && comNumber == com_ ? "simulated logger" : "";
}

}  // namespace qv::testing
