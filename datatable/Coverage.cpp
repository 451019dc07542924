/*
 * Counts a file of archive records per logger ID and per port in one pass. Loggers and ports are
 * created on first sight and found through index tables holding -1 for none, so they stay in order
 * of first appearance until Finish sorts the copies. Each record first updates its logger's
 * sequence figures, then takes a bin on the logger's record axis, then credits each port's bytes
 * to that bin. The record also passes to a CsvRows, whose Row callback counts text lines per port.
 */
#include "datatable/Coverage.h"

#include <algorithm>

#include "common/Format.h"

namespace qv {

CoverageCounter::CoverageCounter() : rows_(*this) { loggerIndex_.fill(-1); }

// A new logger is appended to loggers_, which can move LoggerState references taken earlier.
CoverageCounter::LoggerState& CoverageCounter::Logger(std::uint8_t loggerId) {
  int& at = loggerIndex_[loggerId];
  if (at < 0) {
    at = static_cast<int>(loggers_.size());
    LoggerState& l = loggers_.emplace_back();
    l.figures.loggerId = loggerId;
    l.ports.fill(-1);
  }
  return loggers_[static_cast<std::size_t>(at)];
}

CoverageCounter::PortState& CoverageCounter::Port(LoggerState& logger, int port) {
  int& at = logger.ports[static_cast<std::size_t>(port - 1)];
  if (at < 0) {
    at = static_cast<int>(ports_.size());
    PortState& p = ports_.emplace_back();
    p.figures.loggerId = logger.figures.loggerId;
    p.figures.port = port;
  }
  return ports_[static_cast<std::size_t>(at)];
}

void CoverageCounter::ExpectPort(std::uint8_t loggerId, int port) {
  if (port < 1 || port > kDataPorts) return;
  Port(Logger(loggerId), port).figures.expected = true;
}

std::size_t CoverageCounter::Bin(LoggerState& logger) {
  std::uint64_t& width = logger.figures.binWidth;
  // With kBins 512 and width 1, position 512 finds the bins full: pairs merge, width becomes 2 and
  // the record lands in bin 256. The ports' binBytes are halved too, so every series keeps the
  // same bin boundaries.
  while (logger.position / width >= kBins) {
    // Twice as wide: each pair of bins becomes one, for the logger and its ports.
    auto halve = [](auto& bins) {
      // In place: an even index copies into slot i/2 and the odd one after it adds to that slot,
      // so [3,4,5] becomes [7,5].
      for (std::size_t i = 0; i < bins.size(); ++i) bins[i / 2] = i % 2 ? bins[i / 2] + bins[i] : bins[i];
      bins.resize((bins.size() + 1) / 2);
    };
    halve(logger.binRecords);
    for (int at : logger.ports)
      if (at >= 0) halve(ports_[static_cast<std::size_t>(at)].binBytes);
    width *= 2;
  }
  const auto bin = static_cast<std::size_t>(logger.position / width);
  if (logger.binRecords.size() <= bin) logger.binRecords.resize(bin + 1, 0);
  ++logger.binRecords[bin];
  ++logger.position;
  return bin;
}

void CoverageCounter::Sequence(LoggerState& logger, std::uint8_t sequence) {
  LoggerCoverage& f = logger.figures;
  if (logger.seen && sequence == logger.lastSequence) {
    ++f.repeats;
  } else if (logger.seen && sequence != static_cast<std::uint8_t>(logger.lastSequence + 1)) {
    // The uint8_t arithmetic wraps, so 255 followed by 0 is no gap, and 250 followed by 3 counts 8
    // lost (251 to 255, then 0, 1 and 2).
    const auto missing = static_cast<std::uint8_t>(sequence - logger.lastSequence - 1);
    ++f.gaps;
    f.lost += missing;
    for (int i = 0; i < missing; ++i) Bin(logger);  // lost records count as empty ones
  }
  logger.seen = true;
  logger.lastSequence = sequence;
  ++f.records;
}

void CoverageCounter::AddRecord(std::span<const std::uint8_t> record) {
  if (record.size() < static_cast<std::size_t>(kArchiveHeaderSize)) return;
  const DataPacketHeader h = DataPacketHeader::DecodeArchive(record.data());
  LoggerState& logger = Logger(h.loggerId);
  // Sequence runs before Bin so the empty bins of lost records come before this record's bin; a
  // repeat still counts as a record and takes a bin.
  Sequence(logger, h.sequence);
  const std::size_t bin = Bin(logger);
  // Ports' bytes follow one another in port order, each count clipped to what is left: with a
  // payload of 10 and counts 5, 0, 7, port 1 gets 5, port 2 none and port 3 only 5.
  const std::size_t held = std::min<std::size_t>(h.payloadLength, record.size() - kArchiveHeaderSize);
  std::size_t offset = 0;
  for (int port = 1; port <= kDataPorts && offset < held; ++port) {
    const std::size_t take = std::min<std::size_t>(h.portCounts[static_cast<std::size_t>(port - 1)], held - offset);
    if (take > 0) CountPort(logger, port, h.timeStamp, take, bin);
    offset += take;
  }
  rows_.AddRecord(record);
}

void CoverageCounter::CountPort(LoggerState& logger, int port, std::uint32_t stamp, std::size_t count,
                                std::size_t bin) {
  PortState& p = Port(logger, port);
  PortCoverage& f = p.figures;
  if (f.records == 0) {
    f.firstStamp = stamp;
    // These are the logger's counts after this record's own gap check, so a break just before the
    // port's first record is not the port's; its gaps are those after it started, up to its latest
    // record.
    p.baseGaps = logger.figures.gaps;
    p.baseLost = logger.figures.lost;
  } else if (stamp > f.lastStamp) {
    f.longestInterval = std::max(f.longestInterval, stamp - f.lastStamp);
  }
  f.lastStamp = stamp;
  ++f.records;
  f.bytes += count;
  f.gaps = logger.figures.gaps - p.baseGaps;
  f.lost = logger.figures.lost - p.baseLost;
  if (p.binBytes.size() <= bin) p.binBytes.resize(bin + 1, 0);
  p.binBytes[bin] += count;
}

void CoverageCounter::Row(const CsvRow& row) {
  if (row.kind == RowKind::Hex) return;
  // Hex rows are binary bytes, not lines.
  ++Port(Logger(row.origin.loggerId), row.port).figures.lines;
}

Coverage CoverageCounter::Finish() {
  // Pending lines are flushed first so their Row callbacks are counted before the figures are
  // copied.
  rows_.Finish();
  Coverage c;
  for (const LoggerState& l : loggers_) {
    c.loggers.push_back(l.figures);
    for (int at : l.ports) {
      if (at < 0) continue;
      const PortState& p = ports_[static_cast<std::size_t>(at)];
      PortCoverage f = p.figures;
      // Every port of a logger gets a series as long as the logger's bins; bins where the port had
      // no bytes stay 0.
      f.bytesPerRecord.assign(l.binRecords.size(), 0.0);
      for (std::size_t i = 0; i < p.binBytes.size() && i < l.binRecords.size(); ++i)
        if (l.binRecords[i] > 0) f.bytesPerRecord[i] = static_cast<double>(p.binBytes[i]) / l.binRecords[i];
      c.ports.push_back(std::move(f));
    }
  }
  std::sort(c.loggers.begin(), c.loggers.end(),
            [](const auto& a, const auto& b) { return a.loggerId < b.loggerId; });
  std::sort(c.ports.begin(), c.ports.end(), [](const auto& a, const auto& b) {
    return a.loggerId != b.loggerId ? a.loggerId < b.loggerId : a.port < b.port;
  });
  return c;
}

namespace {

std::string LoggerLine(const LoggerCoverage& l) {
  if (l.records == 0) return Format("Logger %u: no records", l.loggerId);
  std::string line = Format("Logger %u: %llu records, ", l.loggerId, static_cast<unsigned long long>(l.records));
  if (l.Unbroken()) return line + "sequence unbroken";
  line += "sequence broken";
  if (l.gaps > 0)
    line += Format(": %u gap%s lost %llu record%s", l.gaps, l.gaps == 1 ? "" : "s",
                   static_cast<unsigned long long>(l.lost), l.lost == 1 ? "" : "s");
  // The separator depends on whether a gap part came first, giving ": 2 gaps lost 5 records, 1
  // repeated" or ": 1 repeated".
  if (l.repeats > 0) line += Format("%s %u repeated", l.gaps > 0 ? "," : ":", l.repeats);
  return line;
}

}  // namespace

std::vector<std::string> CoverageTable(const Coverage& coverage) {
  std::vector<std::string> lines;
  lines.push_back("Logger Port    Records        Bytes      Lines  First stamp   Last stamp   Gaps     Lost  "
                  "Longest interval");
  for (const PortCoverage& p : coverage.ports) {
    const auto n = [](std::uint64_t v) { return static_cast<unsigned long long>(v); };
    std::string line = Format("%6u %4d %10llu %12llu %10llu", p.loggerId, p.port, n(p.records), n(p.bytes), n(p.lines));
    // Without records there are no stamps to show, and the longest interval needs at least two
    // records.
    if (p.records == 0)
      line += Format(" %12s %12s %6s %8s %17s", "-", "-", "-", "-", "-");
    else
      line += Format(" %12u %12u %6u %8llu %17s", p.firstStamp, p.lastStamp, p.gaps, n(p.lost),
                     p.records > 1 ? std::to_string(p.longestInterval).c_str() : "-");
    if (p.records == 0 && p.expected) line += "  silent";
    lines.push_back(line);
  }
  for (const LoggerCoverage& l : coverage.loggers) lines.push_back(LoggerLine(l));
  return lines;
}

}  // namespace qv
