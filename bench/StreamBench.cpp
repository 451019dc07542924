// Packet acceptance with and without archive recording (and the live CSV
// beside the archive), for typical logger packets handed over as the receive
// pump does (header converted in place).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "link/SerialPortService.h"
#include "stream/DataStream.h"
#include "tests/support/PacketBuilder.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/SinkBackend.h"

namespace qv {
namespace {

using testing::Bytes;

// A logger unit with a CTD line on port 1, a meter's line on port 2 and
// analog values on port 9: three CSV rows a packet, two of text, one of hex.
Bytes TypicalRecord() {
  const std::string ctd = "  12.5034,  35.1021,   102.337,  1498.25,  7.981,  0.0031\r\n";
  const std::string meter = "$PX5,0001,23.456,+0.012,-0.034,OK*5C\r\n";
  testing::PortBytes p;
  p[0] = Bytes(ctd.begin(), ctd.end());
  p[1] = Bytes(meter.begin(), meter.end());
  for (int i = 0; i < 12; ++i) p[8].push_back(static_cast<std::uint8_t>(i % 2 ? 0xA0 + i : 0x0F));
  const Bytes packet = testing::MakeDataPacket(1, 0, 123456, p);
  return Bytes(packet.begin() + 2, packet.end() - 2);
}

class StreamRig {
 public:
  StreamRig() {
    ports.OpenPortSlot(1, 2);
    slots[1] = {kPortKindLoggerOutput, 1, 1, 0, 0};  // port 1 passed on to a PC port
    std::string pattern = (std::filesystem::temp_directory_path() / "qvbench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir = pattern;
  }
  ~StreamRig() {
    StopRecording();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void StartRecording() {
    prompter.files.push_back((dir / "bench.arc").string());
    stream.recordTab.BTRecordArchive.UserClick();
    if (stream.RecordingMode() != RecordingMode::Archive) std::abort();
  }
  void StopRecording() { stream.recordTab.BTStopRecord.UserClick(); }
  // One packet as the pump hands it: fresh big-endian header, next sequence.
  void Accept() {
    std::memcpy(work.data(), pristine.data(), pristine.size());
    work[3] = sequence++;
    benchmark::DoNotOptimize(stream.AcceptDataPacket(work.data(), static_cast<int>(work.size())));
  }

  // Opens everything and swallows writes, so routing costs the call and nothing more.
  testing::SinkBackend backend;
  ScriptedPrompter prompter;
  SerialPortService ports{backend, prompter};
  PcPortSlots slots;
  forms::TabSheet page{nullptr, "TSRecord", ""};
  FakeClock clock;
  DataStream stream{{ports, prompter, slots, page, clock}};
  std::filesystem::path dir;
  const Bytes pristine = TypicalRecord();
  Bytes work = pristine;
  std::uint8_t sequence = 0;
};

void Report(benchmark::State& state, std::size_t recordLength) {
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(recordLength));
  state.counters["record_bytes"] = static_cast<double>(recordLength);
}

// Sequence check, counting, the parsed display test and routing to one PC port.
void BM_AcceptDataPacket(benchmark::State& state) {
  StreamRig rig;
  for (auto _ : state) rig.Accept();
  Report(state, rig.pristine.size());
}
BENCHMARK(BM_AcceptDataPacket);

// The same plus one archive write per packet; with a flush every `range(0)`
// packets (40: the once-a-second flush at the host's top packet rate), or
// never (0); with the live CSV beside the archive when `range(1)` is 1.
void BM_AcceptAndRecordArchive(benchmark::State& state) {
  StreamRig rig;
  rig.stream.Recording().KeepLiveCsv(state.range(1) != 0);
  rig.StartRecording();
  const auto flushEvery = state.range(0);
  std::int64_t n = 0;
  for (auto _ : state) {
    rig.Accept();
    ++n;
    if (flushEvery > 0 && n % flushEvery == 0) rig.stream.RecordingStatusTick();
    if (n % (1 << 16) == 0) {  // keeps the file small: a fresh recording now and then
      state.PauseTiming();
      rig.StopRecording();
      rig.StartRecording();
      state.ResumeTiming();
    }
  }
  if (rig.stream.Recording().BytesWritten() == 0 && n > 0) state.SkipWithError("nothing recorded");
  if (state.range(1) != 0 && !rig.stream.Recording().ArchiveCsv().IsOpen()) state.SkipWithError("no live CSV");
  Report(state, rig.pristine.size());
}
// Wall time: the write and the flush wait for the system, not the processor.
BENCHMARK(BM_AcceptAndRecordArchive)
    ->ArgNames({"flush_every", "csv"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({40, 0})
    ->Args({40, 1})
    ->UseRealTime();

}  // namespace
}  // namespace qv
