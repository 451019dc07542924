// Whether every instrument recorded the whole time: the figures of a file of
// archive records per logger ID and port, and per logger whether its
// sequence ran unbroken, with each port's bytes per record along the run so
// that a silent instrument or a gap shows at a glance.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "datatable/CsvRows.h"

namespace qv {

struct PortCoverage {
  std::uint8_t loggerId = 0;
  int port = 0;                 // 1..9, 9 the analog port (or the PC Logger's notes)
  bool expected = false;        // the run's summary names an instrument on it
  std::uint64_t records = 0;    // records of its logger that carry bytes of it
  std::uint64_t bytes = 0;
  std::uint64_t lines = 0;      // lines of text (and notes), as the CSV has them
  std::uint32_t firstStamp = 0;
  std::uint32_t lastStamp = 0;
  std::uint32_t gaps = 0;       // breaks in its logger's sequence between its first and last record
  std::uint64_t lost = 0;       // records those breaks lost
  std::uint32_t longestInterval = 0;  // between the stamps of two of its records in a row
  // Mean bytes per record, lost records counted as empty, over the logger's
  // records (lost ones included) in bins of its binWidth, from its first.
  std::vector<double> bytesPerRecord;
};

struct LoggerCoverage {
  std::uint8_t loggerId = 0;
  std::uint64_t records = 0;
  std::uint32_t gaps = 0;
  std::uint64_t lost = 0;
  std::uint32_t repeats = 0;     // a record with its predecessor's sequence
  std::uint64_t binWidth = 1;    // records per bin of the ports' bytesPerRecord
  bool Unbroken() const { return gaps == 0 && repeats == 0; }
};

struct Coverage {
  std::vector<LoggerCoverage> loggers;  // by logger ID
  std::vector<PortCoverage> ports;      // by logger ID, then port
};

class CoverageCounter : private CsvRowSink {
 public:
  static constexpr std::size_t kBins = 512;

  CoverageCounter();
  // The next archive record of the file, header in archive order.
  void AddRecord(std::span<const std::uint8_t> record);
  // A port that should have recorded, whether or not it did.
  void ExpectPort(std::uint8_t loggerId, int port);
  Coverage Finish();

 private:
  struct PortState {
    PortCoverage figures;
    std::uint32_t baseGaps = 0;  // the logger's count at the port's first record
    std::uint64_t baseLost = 0;
    std::vector<std::uint64_t> binBytes;
  };
  struct LoggerState {
    LoggerCoverage figures;
    bool seen = false;
    std::uint8_t lastSequence = 0;
    std::uint64_t position = 0;  // records so far, lost ones included
    std::vector<std::uint32_t> binRecords;
    std::array<int, kDataPorts> ports;  // index into ports_, or -1
  };
  void Row(const CsvRow& row) override;
  LoggerState& Logger(std::uint8_t loggerId);
  PortState& Port(LoggerState& logger, int port);
  void Sequence(LoggerState& logger, std::uint8_t sequence);
  // The bin of the logger's next record, widening the bins when they are full.
  std::size_t Bin(LoggerState& logger);
  void CountPort(LoggerState& logger, int port, std::uint32_t stamp, std::size_t count, std::size_t bin);

  std::vector<LoggerState> loggers_;
  std::array<int, 256> loggerIndex_;
  std::vector<PortState> ports_;
  CsvRows rows_;
};

// The figures as the text table both qvextract and the host show: a heading,
// a line per logger ID and port, then a line per logger ID.
std::vector<std::string> CoverageTable(const Coverage& coverage);

}  // namespace qv
