// Fuzzes the scientist's tables with arbitrary archive bytes: the input is
// cut into records by their own length fields and fed to the CSV rows and the
// coverage counter, whose every row must be well-formed UTF-8 CSV of seven
// columns; and, written to a file, it is read as an archive for its CSV and
// its coverage, which refuse it whole or read it whole.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "common/ByteOrder.h"
#include "datatable/ArchiveTables.h"
#include "datatable/Coverage.h"
#include "datatable/CsvRows.h"
#include "fuzz/FuzzSupport.h"
#include "protocol/DataPacket.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ScriptedPrompter.h"

namespace {

namespace fs = std::filesystem;
using qv::fuzz::Check;

bool ValidUtf8(std::string_view s) {
  std::string again;
  qv::AppendUtf8(s, again);
  return again == s;  // anything else would have been turned from Latin-1
}

// Every row as the CSV file has it: seven fields, CR LF at its end only
// (outside quotes), its text UTF-8, a hex row pairs of hex digits.
struct CheckedRows : qv::CsvRowSink {
  std::uint64_t rows = 0;
  qv::CsvRowWriter writer;
  void Row(const qv::CsvRow& row) override {
    ++rows;
    Check(row.port >= 1 && row.port <= qv::kDataPorts);
    Check(!row.text.empty() && ValidUtf8(row.text));
    Check(row.text.find_first_of("\r\n") == std::string_view::npos);
    if (row.kind == qv::RowKind::Hex)
      for (std::size_t i = 0; i < row.text.size(); ++i) Check(i % 3 == 2 ? row.text[i] == ' ' : std::isxdigit(static_cast<unsigned char>(row.text[i])) != 0);
    std::string line;
    writer.Append(row, line);
    Check(line.size() >= 2 && line.substr(line.size() - 2) == "\r\n");
    int fields = 1;
    bool quoted = false;
    for (std::size_t i = 0; i + 2 < line.size(); ++i) {
      if (line[i] == '"') quoted = !quoted;
      else if (!quoted && line[i] == ',') ++fields;
      else if (!quoted) Check(line[i] != '\r' && line[i] != '\n');
    }
    Check(!quoted && fields == 7);
  }
};

fs::path Base() {
  std::error_code ec;
  return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static qv::ScriptedPrompter prompter;
  const std::span<const std::uint8_t> bytes(data, size);

  CheckedRows sink;
  qv::CsvRows rows(sink);
  qv::CoverageCounter counter;
  std::uint64_t records = 0;
  for (std::size_t at = 0; at < size;) {
    const std::size_t length = size - at >= static_cast<std::size_t>(qv::kArchiveHeaderSize)
                                   ? qv::kArchiveHeaderSize + qv::ReadLE16(data + at + 4) + qv::kTrailerSize
                                   : size - at;
    const auto record = bytes.subspan(at, std::min(length, size - at));
    rows.AddRecord(record, static_cast<std::int64_t>(at) * 10);
    counter.AddRecord(record);
    records += record.size() >= static_cast<std::size_t>(qv::kArchiveHeaderSize);
    at += record.size();
  }
  rows.Finish();
  const qv::Coverage coverage = counter.Finish();
  std::uint64_t counted = 0;
  for (const auto& l : coverage.loggers) {
    counted += l.records;
    Check(l.binWidth >= 1);
  }
  Check(counted == records);
  for (const auto& p : coverage.ports) Check(p.bytesPerRecord.size() <= qv::CoverageCounter::kBins && p.bytes <= size);
  Check(!qv::CoverageTable(coverage).empty());

  // The same bytes as a file: refused with one notice, or read whole.
  const qv::testing::ScratchDir folder("qvfuzz-tables", Base());
  const std::string archive = folder / "archive.arc";
  std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  prompter.Clear();
  const bool written = qv::WriteArchiveCsv(archive, archive + ".csv", prompter);
  Check(prompter.Notices().size() <= 1 && written == prompter.Notices().empty());
  Check(!fs::exists(archive + ".csv.part"));
  qv::CoverageCounter fromFile;
  const bool whole = !qv::CountArchiveCoverage(archive, fromFile);
  // A refused file gets no CSV; a file read whole gets one.
  Check(whole == fs::exists(archive + ".csv"));
  return 0;
}
