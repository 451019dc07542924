// How fast a run file comes home over a real line: qvsim on a pseudo-terminal
// serves a run, the headless host uploads it with its five timers fired in
// real time at their intervals and input on the port waking it in between
// (as the window's QTimers and event loop do). File bytes a second are set
// against the stop-and-wait limit of the line: a block of 1036 bytes carries
// at most 1026 file bytes and the host's 12-byte acknowledge must cross
// before the next, so the line's tenth of the baud times 1026 / 1048. Real
// time: each run takes as long as the upload.
//   bench_upload                                   # 115200 (a 2.5 MB run) and 9600 (83 KB)
//   bench_upload --benchmark_filter=/115200
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/HostProgram.h"
#include "common/Format.h"
#include "platform/ComPortTable.h"
#include "platform/PosixSerialBackend.h"
#include "platform/SystemClock.h"
#include "protocol/CommandFrame.h"
#include "protocol/RunUploadBlock.h"
#include "tests/support/LoggerInputWait.h"
#include "tests/support/QvsimProcess.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ScriptedPrompter.h"

namespace qv {
namespace {

using SteadyClock = std::chrono::steady_clock;

// The host's line setting item of a baud.
int SettingItem(int baud) { return baud == 115200 ? 11 : 6; }

// qvsim started with the arguments, until this goes; the device it opened.
class Qvsim : public testing::QvsimProcess {
 public:
  explicit Qvsim(const std::vector<std::string>& args) : QvsimProcess(QV_QVSIM, args) {
    const std::string mark = "qvsim: logger on ";
    for (std::string line = Line(); !line.empty(); line = Line()) {
      if (line.rfind(mark, 0) != 0) continue;
      device_ = line.substr(mark.size());
      device_.erase(device_.find_last_not_of("\r") + 1);
      break;
    }
  }
  const std::string& Device() const { return device_; }

 private:
  std::string device_;
};

// The headless host on the real serial backend, its timers fired in real time
// and the logger port's input waking it between them.
class RealTimeHost {
 public:
  explicit RealTimeHost(const std::string& device) : backend_(Table(device)) {
    MainForm& m = host.Main();
    for (forms::Timer* t : {&m.Timer55ms, &m.Timer475ms, &m.Timer1000ms, &m.TTimeout, &m.RTTimeout})
      timers_.push_back({t, SteadyClock::time_point::max()});
  }

  // Fires each enabled timer once per interval until `done` holds or `ms` pass.
  bool RunUntil(const std::function<bool()>& done, int ms) {
    const auto end = SteadyClock::now() + std::chrono::milliseconds(ms);
    while (SteadyClock::now() < end) {
      auto next = end;
      for (Due& d : timers_) {
        if (!d.timer->Enabled()) {
          d.at = SteadyClock::time_point::max();
          continue;
        }
        if (d.at == SteadyClock::time_point::max())
          d.at = SteadyClock::now() + std::chrono::milliseconds(d.timer->Interval());
        next = std::min(next, d.at);
      }
      for (auto now = SteadyClock::now(); now < next; now = SteadyClock::now()) {
        const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(next - now);
        if (testing::WaitForLoggerInput(host, wait) && done()) return true;
      }
      for (Due& d : timers_) {
        if (d.at > SteadyClock::now()) continue;
        d.at += std::chrono::milliseconds(d.timer->Interval());
        d.timer->Fire();
        if (done()) return true;
      }
    }
    return done();
  }

  SystemClock clock;
  ScriptedPrompter prompter;

 private:
  static ComPortTable Table(const std::string& device) {
    ComPortTable t;
    t.Set(1, device);
    return t;
  }
  struct Due {
    forms::Timer* timer;
    SteadyClock::time_point at;
  };
  PosixSerialBackend backend_;
  std::vector<Due> timers_;

 public:
  HostProgram host{clock, prompter, backend_};
};

// Arguments: the baud, and the size of a large run in kilobytes (0: the
// larger of two ordinary runs, for a slow line).
void BM_UploadOverPseudoTerminal(benchmark::State& state) {
  const int baud = static_cast<int>(state.range(0));
  const auto kilobytes = state.range(1);
  std::vector<std::string> args{"--baud", std::to_string(baud), "--quiet"};
  if (kilobytes > 0) {
    args.insert(args.end(), {"--runs", "0", "--large-run", std::to_string(kilobytes)});
  } else {
    args.insert(args.end(), {"--runs", "2"});
  }
  for (auto _ : state) {
    Qvsim qvsim(args);
    if (qvsim.Device().empty()) {
      state.SkipWithError("qvsim did not start");
      return;
    }
    testing::ScratchDir dir("qvspeed");
    RealTimeHost h(qvsim.Device());
    HostProgram& host = h.host;
    const RunUpload& upload = host.RunFiles().upload;
    h.RunUntil([&] { return true; }, 100);  // the first tick starts the program
    host.Link().hostPortForm.HostPortCB.UserSelect(1);
    host.Link().hostPortForm.HostSetupCB.UserSelect(SettingItem(baud));
    if (!h.RunUntil([&] { return host.Logger().operationState == OperationState::Standby; }, 5000)) {
      state.SkipWithError("no status from qvsim");
      return;
    }
    UploadTab& tab = host.Upload();
    const RunDirectoryTable& table = host.RunFiles().Table();
    tab.BTGetDirectory.UserClick();
    const int runs = kilobytes > 0 ? 1 : 2;
    h.RunUntil([&] { return static_cast<int>(tab.LBProfiles.Lines().size()) == runs; }, 10000);
    int pick = 0;
    for (int i = 1; i < runs; ++i)
      if (table.rows[i].RunSize > table.rows[pick].RunSize) pick = i;
    const std::uint64_t size = table.rows[pick].RunSize;
    const std::string name = Format("run.%03d", table.rows[pick].RunNumber);
    tab.LBProfiles.UserSetSelected(pick, true);
    h.prompter.files.push_back(dir / name);
    tab.BTUpload.UserClick();
    const auto clicked = SteadyClock::now();

    // From the first block in to the last: every acknowledge and every
    // further block crossed the line in between.
    h.RunUntil([&] { return upload.BytesReceived() > 0; }, 10000);
    const auto first = SteadyClock::now();
    const std::uint64_t firstBytes = upload.BytesReceived();
    const std::uint64_t inputBefore = host.Pump().Counters().totalInputBytes;
    const std::uint64_t statusesBefore = host.Records().statusArrivals;
    h.RunUntil([&] { return upload.BytesReceived() >= size; }, 3600000);
    const auto last = SteadyClock::now();
    const std::uint64_t statuses = host.Records().statusArrivals - statusesBefore;
    const std::uint64_t input = host.Pump().Counters().totalInputBytes - inputBefore;
    const bool done = h.RunUntil([&] { return !host.RunFiles().State().InProgress(); }, 60000);
    const auto end = SteadyClock::now();
    if (!done || std::filesystem::file_size(dir / name) != size) {
      state.SkipWithError("the upload did not finish");
      return;
    }
    const double perSecond = baud / 10.0;
    const double limit = perSecond * kUploadBlockDataSize / (kUploadBlockPacketSize + kCommandFrameSize);
    const double transfer = std::chrono::duration<double>(last - first).count();
    const double rate = static_cast<double>(size - firstBytes) / transfer;
    const double blocks = static_cast<double>(input - statuses * kStatusPacketSize) / kUploadBlockPacketSize;
    // What the line carried meanwhile, the host's acknowledges included,
    // against what it could have.
    const double busy = (static_cast<double>(input) + blocks * kCommandFrameSize) / perSecond;
    state.SetIterationTime(transfer);
    state.counters["file_bytes"] = static_cast<double>(size);
    state.counters["file_bytes_per_s"] = rate;
    state.counters["limit_bytes_per_s"] = limit;
    state.counters["of_limit_percent"] = 100.0 * rate / limit;
    // The logger's status records take their share of the line.
    state.counters["status_share_percent"] = 100.0 * static_cast<double>(statuses * kStatusPacketSize) /
                                             perSecond / transfer;
    state.counters["line_busy_percent"] = 100.0 * busy / transfer;
    state.counters["from_click_percent"] =
        100.0 * static_cast<double>(size) / std::chrono::duration<double>(end - clicked).count() / limit;
    state.counters["duplicates"] = upload.DuplicateBlocks();
  }
}
BENCHMARK(BM_UploadOverPseudoTerminal)
    ->ArgNames({"baud", "large_run_kb"})
    ->Args({115200, 256})
    ->Args({9600, 0})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace qv
