// What the download ledger costs: SHA-256 of 64 MB in memory (the processor's
// SHA instructions and the plain code), and a 64 MB run file read, hashed and
// searched for its summary as the host does when a run arrives or is checked,
// against reading the same file alone. The goal is well under a second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/Sha256.h"
#include "sim/RunGenerator.h"
#include "sim/SimOptions.h"
#include "tests/support/ScratchDir.h"
#include "upload/ledger/RunFileFacts.h"

namespace qv {
namespace {

constexpr std::size_t kRunBytes = 64u << 20;

const std::vector<std::uint8_t>& Run() {
  static const std::vector<std::uint8_t> run =
      GenerateLargeRun(kModelKr7, RunStyle::Multiplexed, kRunBytes, 11, 417);
  return run;
}

const std::string& RunFile() {
  static testing::ScratchDir folder("qvbench-ledger");
  static const std::string path = [] {
    const std::string p = folder / "run.100";
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(Run().data()), static_cast<std::streamsize>(Run().size()));
    return p;
  }();
  return path;
}

void BM_Sha256InMemory(benchmark::State& state, Sha256::Engine engine) {
  if (engine == Sha256::Engine::Fastest && !Sha256::UsesShaInstructions())
    state.SkipWithError("no SHA instructions on this processor");
  const std::vector<std::uint8_t>& run = Run();
  for (auto _ : state) {
    Sha256 hash(engine);
    hash.Update(run);
    benchmark::DoNotOptimize(hash.Finish());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Run().size()));
}
BENCHMARK_CAPTURE(BM_Sha256InMemory, ShaInstructions, Sha256::Engine::Fastest)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sha256InMemory, PlainCode, Sha256::Engine::Portable)->Unit(benchmark::kMillisecond);

// A run file as the ledger reads it: hash and summary in one pass.
void BM_RunFileFacts(benchmark::State& state) {
  const std::string& path = RunFile();
  for (auto _ : state) {
    const auto facts = ReadRunFileFacts(path);
    if (!facts || !facts->summary) state.SkipWithError("the run file was not read whole");
    benchmark::DoNotOptimize(facts);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kRunBytes));
}
BENCHMARK(BM_RunFileFacts)->Unit(benchmark::kMillisecond);

// The peer: the same file read in the same pieces, nothing done with it.
void BM_ReadFileAlone(benchmark::State& state) {
  const std::string& path = RunFile();
  std::vector<char> buffer(1 << 20);
  for (auto _ : state) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) std::abort();
    while (std::fread(buffer.data(), 1, buffer.size(), in) == buffer.size()) {
    }
    std::fclose(in);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kRunBytes));
}
BENCHMARK(BM_ReadFileAlone)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
