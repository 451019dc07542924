// What the headless host costs while its logger is away: a second of its
// timers (40 fast ticks, the display and one-second ticks, a supervision
// check every fifth second) on the real serial backend, the logger port's
// device gone and tried again every two seconds, the statistics window open.
// The CPU time of one iteration is what the program's own work takes of a
// second (percent_of_a_core); the window's drawing is not in it.
#include <benchmark/benchmark.h>
#include <time.h>

#include "app/HostProgram.h"
#include "platform/ComPortTable.h"
#include "platform/PosixSerialBackend.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScriptedPrompter.h"

namespace qv {
namespace {

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void BM_SecondWithTheLoggerAway(benchmark::State& state) {
  ComPortTable table;
  table.Set(1, "/nonexistent/qv-bench-logger");
  PosixSerialBackend backend(table);
  FakeClock clock(1800032400);
  ScriptedPrompter prompter;
  HostProgram host(clock, prompter, backend);
  MainForm& m = host.Main();
  m.Timer55ms.Fire();  // start-up
  host.Link().hostPortForm.HostPortCB.UserSelect(1);  // told once, then waited for
  m.MenuAdvanced.UserClick();
  host.Link().HostPortStatsClick();
  int second = 0;
  const double cpuBefore = ThreadCpuSeconds();
  for (auto _ : state) {
    for (int tick = 0; tick < 40; ++tick) {
      clock.AdvanceMs(25);
      m.Timer55ms.Fire();
    }
    m.Timer475ms.Fire();
    m.Timer1000ms.Fire();
    if (++second % 5 == 0) m.RTTimeout.Fire();
    prompter.Clear();
  }
  // CPU seconds per second of the program, as a percentage of one core.
  state.counters["percent_of_a_core"] =
      100.0 * (ThreadCpuSeconds() - cpuBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SecondWithTheLoggerAway)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv
