// The rows of the one CSV layout a scientist loads, made from archive records
// as they come: a row per line of a port's text, a row per record's worth of
// a port's bytes that are not text, a row per annotation the PC Logger
// carried. Recording and extraction share it, so a live CSV and one written
// later from its archive hold the same rows.
//
// A line ends at LF, CR LF or a lone CR, also when the CR and the LF come in
// two records of the same logger and port; a line split across such records
// is joined and takes the stamp and sequence of the record where it began,
// and the PC time of the record that completed it (so the PC times of a live
// CSV's rows follow one another in the file); empty lines give no row. A port's bytes in a record that hold a control byte other
// than tab, CR and LF are not text: they go into one "hex" row, after any
// unfinished line of that port. Text keeps every other byte: valid UTF-8 as
// it is, any other byte above 0x7F read as Latin-1, all written as UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/DataPacket.h"

namespace qv {

inline constexpr const char* kCsvHeader = "pc_time_utc,stamp,logger_id,sequence,port,kind,text";

// No PC time: a row written from an archive file, which does not carry it.
inline constexpr std::int64_t kNoPcTime = INT64_MIN;

enum class RowKind { Text, Hex, Note };

// Where a row comes from: the record it began in, and the PC time of the one
// that completed it.
struct RowOrigin {
  std::int64_t pcTimeMs = kNoPcTime;  // the PC's UTC time at acceptance, ms since 1970
  std::uint32_t stamp = 0;
  std::uint8_t loggerId = 0;
  std::uint8_t sequence = 0;
};

struct CsvRow {
  RowOrigin origin;
  int port = 0;  // 1..9
  RowKind kind = RowKind::Text;
  std::string_view text;  // UTF-8, no CR or LF
};

class CsvRowSink {
 public:
  virtual ~CsvRowSink() = default;
  virtual void Row(const CsvRow& row) = 0;
};

class CsvRows {
 public:
  // A line that never ends still gets rows of at most this many bytes.
  static constexpr std::size_t kLongestLine = 65536;

  explicit CsvRows(CsvRowSink& sink);

  // One archive record, header in archive order: its ports' bytes as far
  // as the record holds them; `pcTimeMs` when it was accepted.
  void AddRecord(std::span<const std::uint8_t> record, std::int64_t pcTimeMs = kNoPcTime);
  // Ends every unfinished line, in order of logger ID and port: the file
  // ends, at the PC time of its last record.
  void Finish();

 private:
  struct Line {
    std::string bytes;
    RowOrigin origin;
    bool afterCr = false;
  };
  Line& LineOf(std::uint8_t loggerId, int port);
  void PortBytes(const RowOrigin& origin, int port, const std::uint8_t* bytes, std::size_t count);
  void HexRow(const RowOrigin& origin, int port, const std::uint8_t* bytes, std::size_t count);
  void Append(Line& line, const RowOrigin& origin, int port, const std::uint8_t* bytes,
              std::size_t count);
  void EndLine(Line& line, int port);
  void Emit(const RowOrigin& origin, int port, std::string_view bytes);

  CsvRowSink& sink_;
  std::vector<Line> lines_;
  std::array<std::int16_t, 256 * kDataPorts> index_;  // by logger ID and port; -1 none yet
  std::string text_;  // scratch: a row's text as UTF-8
  std::int64_t pcTimeMs_ = kNoPcTime;  // of the record in hand
};

// Whether a PC Logger port 9 line is an annotation: the PC time text
// ("DD-MM-YY", a tab, "HH:MM:SS.mmm"), a blank and a note.
bool IsAnnotationLine(std::string_view line);
// The bytes as UTF-8: valid sequences as they are, other bytes as Latin-1.
void AppendUtf8(std::string_view bytes, std::string& out);
// One CSV field as RFC 4180 writes it: quoted when it holds a comma, a
// quote, CR or LF, with quotes doubled.
void AppendCsvField(std::string_view text, std::string& out);
// ISO 8601 in UTC with milliseconds, "2026-12-09T13:40:05.120Z".
void AppendUtcMillis(std::int64_t ms, std::string& out);
// Rows in CSV form, CR LF included.
class CsvRowWriter {
 public:
  void Append(const CsvRow& row, std::string& out);

 private:
  std::int64_t pcTimeMs_ = kNoPcTime;
  std::string pcTime_;
};
const char* RowKindName(RowKind kind);

}  // namespace qv
