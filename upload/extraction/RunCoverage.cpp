/*
 * Works out the coverage of one run: the file is read record by record, each record being a head
 * of kRunRecordHeadSize bytes and then head.length bytes of data. The first summary record it
 * meets names the ports that are expected, and those go into a CoverageCounter.
 * CountArchiveCoverage then adds the archive's figures to the same counter, and Finish gives the
 * result. LooksLikeRunFile walks the same record framing only to judge whether a file has that
 * shape.
 */
#include "upload/extraction/RunCoverage.h"

#include <vector>

#include "datatable/ArchiveTables.h"
#include "upload/extraction/Files.h"

namespace qv {

namespace {

// A port whose meter type is this is not expected, like a port with no meter at all.
constexpr std::int16_t kPumpMeter = 7;
// The analogPortMode value that marks an analog input as on.
constexpr std::int16_t kAnalogOn = 1;

}  // namespace

// Skips records until the first one of type kRecSummary and reuses one buffer for all of them. An
// open failure, a short head, a negative length or a short body ends the search with nothing, so a
// summary that lies behind damage is never reached.
std::optional<RunSummaryRecord> ReadRunSummary(const std::string& runPath) {
  InputFile in;
  if (!in.Open(runPath)) return std::nullopt;
  std::vector<std::uint8_t> data;
  for (;;) {
    std::uint8_t headBytes[kRunRecordHeadSize];
    if (in.Read(headBytes, sizeof headBytes) < sizeof headBytes) return std::nullopt;
    const RunRecordHead head = RunRecordHead::Decode(headBytes);
    // A negative length cast to size_t would ask for an enormous buffer.
    if (head.length < 0) return std::nullopt;
    data.resize(static_cast<std::size_t>(head.length));
    if (in.Read(data.data(), data.size()) < data.size()) return std::nullopt;
    if (head.type == kRecSummary) return RunSummaryRecord::Decode(data);
  }
}

void ExpectPortsOfRun(const RunSummaryRecord& summary, CoverageCounter& counter) {
  const auto loggerId = static_cast<std::uint8_t>(summary.unitId);
  // Ports 1 to 8 index portMeterType directly, so element 0 is never read. A meter type of 0 or
  // below counts as no instrument.
  for (int port = 1; port <= 8; ++port) {
    const std::int16_t meter = summary.portMeterType[static_cast<std::size_t>(port)];
    if (meter > 0 && meter != kPumpMeter) counter.ExpectPort(loggerId, port);
  }
  // Each of inputs 1 to 7 that is on calls ExpectPort for the same port, kDataPorts.
  for (int n = 1; n <= 7; ++n)
    if (summary.analogPortMode[static_cast<std::size_t>(n)] == kAnalogOn) counter.ExpectPort(loggerId, kDataPorts);
}

std::optional<Coverage> CoverageOfRun(const std::string& runPath, const std::string& archivePath,
                                      std::string& problem) {
  CoverageCounter counter;
  // A run file without a readable summary still gives coverage, only with no ports expected.
  if (const auto summary = ReadRunSummary(runPath)) ExpectPortsOfRun(*summary, counter);
  if (!archivePath.empty())
    if (auto fault = CountArchiveCoverage(archivePath, counter)) {
      problem = std::move(*fault);
      return std::nullopt;
    }
  return counter.Finish();
}

// Stricter than ReadRunSummary, because each type must lie in 1..kLastRunRecordType. At least one
// whole record must come before the file ends or is cut short, so an empty file fails. A read
// error also fails.
bool LooksLikeRunFile(const std::string& path) {
  InputFile in;
  if (!in.Open(path)) return false;
  std::vector<std::uint8_t> data;
  for (int records = 0;; ++records) {
    std::uint8_t headBytes[kRunRecordHeadSize];
    const std::size_t got = in.Read(headBytes, sizeof headBytes);
    // A file of exactly one whole record gives got 0 on the second pass, with records at 1, so the
    // result is true.
    if (got < sizeof headBytes) return records > 0 && !in.ReadFailed();
    const RunRecordHead head = RunRecordHead::Decode(headBytes);
    if (head.length < 0 || head.type < 1 || head.type > kLastRunRecordType) return false;
    data.resize(static_cast<std::size_t>(head.length));
    // The last record may be cut short: the extraction tells it.
    if (in.Read(data.data(), data.size()) < data.size()) return records > 0 && !in.ReadFailed();
  }
}

}  // namespace qv
