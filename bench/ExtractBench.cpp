// Extraction of a 64 MB run file, as a logger's flash holds at most, against
// copying the same file with a plain read/write loop and with cp, both timed
// in the same run on the same file: the goal is extraction within three times
// the plain copy. Wall-clock time, as the operator waits it, output written
// to the same disk.
//   bench_extract       # each record style: a KR7's packets, multiplexed, headers
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "sim/RunGenerator.h"
#include "sim/SimOptions.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ScriptedPrompter.h"
#include "upload/extraction/RunFileExtractor.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
constexpr std::size_t kRunBytes = 64u << 20;

testing::ScratchDir& Folder() {
  static testing::ScratchDir folder("qvbench-extract");
  return folder;
}

// The run file of a KR7 with every serial port busy, written once.
const std::string& RunFile(RunStyle style) {
  static std::string paths[3];
  std::string& path = paths[static_cast<int>(style)];
  if (path.empty()) {
    const std::vector<std::uint8_t> run = GenerateLargeRun(kModelKr7, style, kRunBytes, 11, 417);
    path = (Folder().Path() / ("run." + std::to_string(100 + static_cast<int>(style)))).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(run.data()), static_cast<std::streamsize>(run.size()));
  }
  return path;
}

// The plain copy: read and write in 64 KiB pieces.
void CopyLoop(const std::string& from, const std::string& to) {
  static std::vector<char> buffer(64 * 1024);
  std::FILE* in = std::fopen(from.c_str(), "rb");
  std::FILE* out = std::fopen(to.c_str(), "wb");
  if (!in || !out) std::abort();
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) std::fwrite(buffer.data(), 1, n, out);
  std::fclose(in);
  std::fclose(out);
}

void Cp(const std::string& from, const std::string& to) {
  if (std::system(("cp '" + from + "' '" + to + "'").c_str()) != 0) std::abort();
}

// Processor time of this process and the children it waited for, in seconds.
double CpuSeconds() {
  double total = 0;
  for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage u{};
    getrusage(who, &u);
    for (const timeval& t : {u.ru_utime, u.ru_stime})
      total += static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  }
  return total;
}

struct Timing {
  double wall = 1e9;  // the fastest run
  double cpu = 0;     // processor time a run, on average
};

Timing Time(const std::function<void()>& work, int runs = 5) {
  Timing t;
  const double cpuBefore = CpuSeconds();
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    t.wall = std::min(t.wall, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  t.cpu = (CpuSeconds() - cpuBefore) / runs;
  return t;
}

void Extract(benchmark::State& state, RunStyle style, int choice) {
  const std::string& run = RunFile(style);
  ScriptedPrompter prompter;
  RunFileExtractor extractor(prompter);
  const fs::path out = Folder().Path() / "out";
  fs::create_directories(out);
  extractor.SetOutputFolder(out.string());
  const std::string copy = (out / "copy").string();
  Timing extract;
  const double cpuBefore = CpuSeconds();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    extractor.ExtractRunFile(run, choice);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    extract.wall = std::min(extract.wall, seconds);
  }
  extract.cpu = (CpuSeconds() - cpuBefore) / static_cast<double>(state.iterations());
  if (!prompter.boxes.empty()) state.SkipWithError("the extraction told something");
  // The limits, timed now on the same file and disk, best of five like the extraction.
  const Timing loop = Time([&] { CopyLoop(run, copy); });
  const Timing cp = Time([&] { Cp(run, copy); });
  std::uintmax_t written = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(out))
    if (e.path() != copy) written += e.file_size();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(run)));
  state.counters["run_mb"] = static_cast<double>(fs::file_size(run)) / (1 << 20);
  state.counters["written_mb"] = static_cast<double>(written) / (1 << 20);
  state.counters["fastest_ms"] = extract.wall * 1000;
  state.counters["copy_ms"] = loop.wall * 1000;
  state.counters["cp_ms"] = cp.wall * 1000;
  state.counters["x_copy"] = extract.wall / loop.wall;
  state.counters["x_cp"] = extract.wall / cp.wall;
  state.counters["cpu_x_copy"] = extract.cpu / loop.cpu;
  state.counters["cpu_x_cp"] = extract.cpu / cp.cpu;
  fs::remove_all(out);
}

void BM_ExtractPacketsArchive(benchmark::State& state) { Extract(state, RunStyle::Packets, kExtractArchive); }
void BM_ExtractPacketsWithRaw(benchmark::State& state) {
  Extract(state, RunStyle::Packets, kExtractArchiveAndRaw);
}
void BM_ExtractMultiplexedArchive(benchmark::State& state) {
  Extract(state, RunStyle::Multiplexed, kExtractArchive);
}
void BM_ExtractMultiplexedWithRaw(benchmark::State& state) {
  Extract(state, RunStyle::Multiplexed, kExtractArchiveAndRaw);
}
void BM_ExtractHeadersWithRaw(benchmark::State& state) {
  Extract(state, RunStyle::Headers, kExtractArchiveAndRaw);
}

BENCHMARK(BM_ExtractPacketsArchive)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_ExtractPacketsWithRaw)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_ExtractMultiplexedArchive)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_ExtractMultiplexedWithRaw)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_ExtractHeadersWithRaw)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
}  // namespace qv
