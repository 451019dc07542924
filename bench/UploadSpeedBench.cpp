// How fast a run file comes home over a real line: qvsim on a pseudo-terminal
// at 115200 baud serves a run of the given size, the headless host uploads it
// with its five timers fired in real time at their intervals (as the window's
// QTimers fire them), and the file bytes a second are set against the line's
// 11,520 bytes a second. Real time: each run takes as long as the upload.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/HostProgram.h"
#include "platform/ComPortTable.h"
#include "platform/PosixSerialBackend.h"
#include "platform/SystemClock.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/QvsimProcess.h"
#include "tests/support/ScriptedPrompter.h"

namespace qv {
namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr double kLineBytesPerSecond = 11520.0;
constexpr int k115200 = 11;  // the host's line setting item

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

// The headless host on the real serial backend, its timers fired in real time.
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
      std::this_thread::sleep_until(next);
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

void BM_UploadOverPseudoTerminal(benchmark::State& state) {
  const auto kilobytes = state.range(0);
  for (auto _ : state) {
    Qvsim qvsim({"--baud", "115200", "--quiet", "--large-run", std::to_string(kilobytes)});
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
    host.Link().hostPortForm.HostSetupCB.UserSelect(k115200);
    if (!h.RunUntil([&] { return host.Logger().operationState == OperationState::Standby; }, 5000)) {
      state.SkipWithError("no status from qvsim");
      return;
    }
    UploadTab& tab = host.Upload();
    tab.BTGetDirectory.UserClick();
    h.RunUntil([&] { return tab.LBProfiles.Lines().size() == 1; }, 5000);
    tab.LBProfiles.UserSetSelected(0, true);
    h.prompter.files.push_back(dir / "run.001");
    tab.BTUpload.UserClick();
    const auto clicked = SteadyClock::now();
    h.RunUntil([&] { return upload.BytesReceived() > 0; }, 5000);
    const auto first = SteadyClock::now();
    const bool done = h.RunUntil([&] { return !host.RunFiles().State().InProgress(); }, 600000);
    const auto end = SteadyClock::now();
    if (!done) {
      state.SkipWithError("the upload did not finish");
      return;
    }
    const double bytes = static_cast<double>(std::filesystem::file_size(dir / "run.001"));
    const double transfer = std::chrono::duration<double>(end - first).count();
    const double whole = std::chrono::duration<double>(end - clicked).count();
    state.SetIterationTime(transfer);
    state.counters["file_bytes"] = bytes;
    state.counters["file_bytes_per_s"] = bytes / transfer;
    state.counters["line_rate_percent"] = 100.0 * bytes / transfer / kLineBytesPerSecond;
    state.counters["from_click_percent"] = 100.0 * bytes / whole / kLineBytesPerSecond;
    state.counters["duplicates"] = upload.DuplicateBlocks();
  }
}
BENCHMARK(BM_UploadOverPseudoTerminal)
    ->Arg(256)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace qv
