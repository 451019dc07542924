/*
 * Turns archive records into CSV rows. AddRecord splits a record's payload into its ports' bytes.
 * PortBytes sends a piece that holds any control byte out whole as one hex row; otherwise it
 * splits the text at CR, LF or CRLF, carrying an unfinished line per logger ID and port into later
 * records. Lines that reach kLongestLine bytes are cut where no valid UTF-8 sequence is split.
 * Emit makes each line valid UTF-8 and marks the PC Logger's notes; CsvRowWriter then formats each
 * row as PC time, stamp, logger ID, sequence, port, kind and text.
 */
#include "datatable/CsvRows.h"

#include <algorithm>
#include <charconv>

namespace qv {

namespace {

// The bytes that make a port's bytes in a record no text: control bytes but tab, CR and LF.
constexpr std::array<bool, 256> kControl = [] {
  std::array<bool, 256> c{};
  // Tab, CR and LF leave a piece as text; any other byte below 0x20, or DEL, turns the whole piece
  // into hex.
  for (int b = 0; b < 0x20; ++b) c[static_cast<std::size_t>(b)] = b != '\t' && b != '\r' && b != '\n';
  c[0x7F] = true;
  return c;
}();

bool IsControl(std::uint8_t b) { return kControl[b]; }

constexpr std::array<bool, 256> kLineEnd = [] {
  std::array<bool, 256> e{};
  e['\r'] = e['\n'] = true;
  return e;
}();

// The length of the valid UTF-8 sequence at `s`, or 0.
std::size_t Utf8Length(const std::uint8_t* s, std::size_t left) {
  const std::uint8_t b = s[0];
  std::size_t n;
  std::uint8_t low = 0x80, high = 0xBF;  // the second byte's range
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) low = 0xA0;   // no overlong form
    if (b == 0xED) high = 0x9F;  // no surrogate
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (left < n || s[1] < low || s[1] > high) return 0;
  for (std::size_t i = 2; i < n; ++i)
    if (s[i] < 0x80 || s[i] > 0xBF) return 0;
  return n;
}

// Where to cut a long line so that no valid UTF-8 sequence is split.
std::size_t CutBefore(std::string_view bytes, std::size_t at) {
  // Only a lead byte whose sequence reaches past `at` moves the cut. With at 100 and a three-byte
  // sequence starting at 98, back is 2 and the cut moves to 98. Continuation bytes keep the search
  // going; an ASCII byte or an invalid sequence leaves the cut at `at`.
  for (std::size_t back = 1; back <= 3 && back <= at; ++back) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data()) + at - back;
    if (*p < 0x80) break;
    if (*p >= 0xC0) return Utf8Length(p, bytes.size() - (at - back)) > back ? at - back : at;
  }
  return at;
}

template <class T>
void AppendNumber(T value, std::string& out) {
  char digits[24];
  const auto r = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, static_cast<std::size_t>(r.ptr - digits));
}

}  // namespace

CsvRows::CsvRows(CsvRowSink& sink) : sink_(sink) { index_.fill(-1); }

CsvRows::Line& CsvRows::LineOf(std::uint8_t loggerId, int port) {
  // One slot per logger ID and port, grouped by logger, holding -1 until the pair first has bytes.
  std::int16_t& at = index_[static_cast<std::size_t>(loggerId) * kDataPorts + static_cast<std::size_t>(port - 1)];
  if (at < 0) {
    at = static_cast<std::int16_t>(lines_.size());
    lines_.emplace_back();
  }
  return lines_[static_cast<std::size_t>(at)];
}

void CsvRows::AddRecord(std::span<const std::uint8_t> record, std::int64_t pcTimeMs) {
  if (record.size() < static_cast<std::size_t>(kArchiveHeaderSize)) return;
  const DataPacketHeader h = DataPacketHeader::DecodeArchive(record.data());
  pcTimeMs_ = pcTimeMs;
  const RowOrigin origin{pcTimeMs, h.timeStamp, h.loggerId, h.sequence};
  const std::size_t held = std::min<std::size_t>(h.payloadLength, record.size() - kArchiveHeaderSize);
  const std::uint8_t* payload = record.data() + kArchiveHeaderSize;
  std::size_t offset = 0;
  for (int port = 1; port <= kDataPorts && offset < held; ++port) {
    const std::size_t take = std::min<std::size_t>(h.portCounts[static_cast<std::size_t>(port - 1)], held - offset);
    if (take > 0) PortBytes(origin, port, payload + offset, take);
    offset += take;
  }
}

void CsvRows::PortBytes(const RowOrigin& origin, int port, const std::uint8_t* bytes, std::size_t count) {
  Line& line = LineOf(origin.loggerId, port);
  // The pending line is sent first so rows keep the byte order, and a CR left over from the last
  // record no longer pairs with an LF.
  if (std::any_of(bytes, bytes + count, IsControl)) {
    EndLine(line, port);
    line.afterCr = false;
    HexRow(origin, port, bytes, count);
    return;
  }
  std::size_t i = 0;
  if (line.afterCr && bytes[0] == '\n') i = 1;  // the LF of a CR that ended the last record
  line.afterCr = false;
  while (i < count) {
    std::size_t end = i;
    while (end < count && !kLineEnd[bytes[end]]) ++end;
    // No line end is left, so the rest waits in the line for the next record of this logger and
    // port.
    if (end == count) {
      Append(line, origin, port, bytes + i, end - i);
      break;
    }
    // A whole line in this record, the usual case, goes out without a copy.
    if (line.bytes.empty() && end - i < kLongestLine) {
      if (end > i) Emit(origin, port, std::string_view(reinterpret_cast<const char*>(bytes) + i, end - i));
    } else {
      Append(line, origin, port, bytes + i, end - i);
      EndLine(line, port);
    }
    i = end + 1;
    // A CR ends a line on its own, and an LF right after it belongs to it. When the CR is the
    // piece's last byte, afterCr lets the next record's leading LF be skipped, so "ab" plus CR,
    // then LF plus "cd" plus LF, gives the rows ab and cd.
    if (bytes[end] == '\r') {
      if (i == count) line.afterCr = true;
      else if (bytes[i] == '\n') ++i;
    }
  }
}

void CsvRows::Append(Line& line, const RowOrigin& origin, int port, const std::uint8_t* bytes,
                     std::size_t count) {
  if (line.bytes.empty()) line.origin = origin;
  line.bytes.append(reinterpret_cast<const char*>(bytes), count);
  // A line of kLongestLine bytes or more goes out in pieces of at most kLongestLine bytes; the
  // remainder takes the current record's origin.
  while (line.bytes.size() >= kLongestLine) {
    const std::size_t cut = CutBefore(line.bytes, kLongestLine);
    Emit(line.origin, port, std::string_view(line.bytes).substr(0, cut));
    line.bytes.erase(0, cut);
    line.origin = origin;
  }
}

void CsvRows::EndLine(Line& line, int port) {
  if (line.bytes.empty()) return;
  Emit(line.origin, port, line.bytes);
  line.bytes.clear();
}

void CsvRows::Emit(const RowOrigin& origin, int port, std::string_view bytes) {
  // Plain ASCII, the usual line, is its own UTF-8.
  std::string_view text = bytes;
  // The row's text view points into text_, the record or the pending line, and the next row can
  // overwrite text_, so the sink must copy what it keeps.
  if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<std::uint8_t>(c) >= 0x80; })) {
    text_.clear();
    AppendUtf8(bytes, text_);
    text = text_;
  }
  // Notes are only lines on the PC Logger's last port that begin with the date and time shape.
  const bool note = origin.loggerId == PcLoggerId && port == kDataPorts && IsAnnotationLine(text);
  CsvRow row{origin, port, note ? RowKind::Note : RowKind::Text, text};
  // The PC time is that of the record being added when the row goes out; stamp, logger ID and
  // sequence stay those of the record where the line began.
  row.origin.pcTimeMs = pcTimeMs_;
  sink_.Row(row);
}

void CsvRows::HexRow(const RowOrigin& origin, int port, const std::uint8_t* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Two digits and a space per byte, with no trailing space: two bytes give "1B 41", which is 2 *
  // 3 - 1 = 5 characters. Count is at least 1 here.
  text_.assign(count * 3 - 1, ' ');
  for (std::size_t i = 0; i < count; ++i) {
    text_[3 * i] = kDigits[bytes[i] >> 4];
    text_[3 * i + 1] = kDigits[bytes[i] & 0x0F];
  }
  sink_.Row({origin, port, RowKind::Hex, text_});
}

void CsvRows::Finish() {
  // Pending lines go out ordered by logger ID, then port, and afterCr is cleared so later records
  // start afresh.
  for (std::size_t k = 0; k < index_.size(); ++k) {
    if (index_[k] < 0) continue;
    Line& line = lines_[static_cast<std::size_t>(index_[k])];
    EndLine(line, static_cast<int>(k % kDataPorts) + 1);
    line.afterCr = false;
  }
}

bool IsAnnotationLine(std::string_view line) {
  static constexpr std::string_view kShape = "00-00-00\t00:00:00.000 ";
  // Something must follow the shape, and each 0 in kShape stands for any digit; for example
  // "11-22-33", a tab, "11:22:33.444 ", then text.
  if (line.size() <= kShape.size()) return false;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    const bool digit = line[i] >= '0' && line[i] <= '9';
    if (kShape[i] == '0' ? !digit : line[i] != kShape[i]) return false;
  }
  return true;
}

void AppendUtf8(std::string_view bytes, std::string& out) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    std::size_t plain = i;
    while (plain < n && s[plain] < 0x80) ++plain;
    out.append(bytes.data() + i, plain - i);
    i = plain;
    if (i == n) break;
    if (const std::size_t len = Utf8Length(s + i, n - i)) {
      out.append(bytes.data() + i, len);
      i += len;
    } else {
      // A byte that starts no valid sequence becomes the two-byte UTF-8 of the code point with its
      // value, so a lone 0xE9 becomes C3 A9 and the output is always valid UTF-8.
      out += static_cast<char>(0xC0 | (s[i] >> 6));
      out += static_cast<char>(0x80 | (s[i] & 0x3F));
      ++i;
    }
  }
}

void AppendCsvField(std::string_view text, std::string& out) {
  static constexpr std::array<bool, 256> kQuoted = [] {
    std::array<bool, 256> q{};
    q[','] = q['"'] = q['\r'] = q['\n'] = true;
    return q;
  }();
  if (std::none_of(text.begin(), text.end(), [](char c) { return kQuoted[static_cast<std::uint8_t>(c)]; })) {
    out += text;
    return;
  }
  out += '"';
  // Each quote is doubled, so a"b becomes "a""b".
  for (std::size_t quote; (quote = text.find('"')) != std::string_view::npos; text.remove_prefix(quote + 1)) {
    out.append(text.data(), quote + 1);
    out += '"';
  }
  out += text;
  out += '"';
}

// Days since 1970 to a civil date (the proleptic Gregorian calendar).
void AppendUtcMillis(std::int64_t ms, std::string& out) {
  constexpr std::int64_t kDay = 86'400'000;
  std::int64_t days = ms / kDay;
  std::int64_t rest = ms % kDay;
  // This is floor division, so ms -1 gives the day before the epoch at 23:59:59.999.
  if (rest < 0) {
    rest += kDay;
    --days;
  }
  // Years are counted from March so a leap day falls last: mp 0 to 9 are March to December, 10 and
  // 11 are January and February, and those two take the next year. The era is floored so that days
  // before the start fall in the right cycle.
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  if (year < 0 || year > 9999) {  // no four-digit year: as a number, whatever it is
    AppendNumber(year, out);
    out += '-';
  }
  const int inDay = static_cast<int>(rest);
  // "YYYY-MM-DDTHH:MM:SS.mmmZ" into place, one append.
  char t[] = "0000-00-00T00:00:00.000Z";
  auto put = [&t](int at, int value, int digits) {
    for (int i = digits - 1; i >= 0; --i, value /= 10) t[at + i] = static_cast<char>('0' + value % 10);
  };
  put(0, static_cast<int>(year >= 0 && year <= 9999 ? year : 0), 4);
  put(5, month, 2);
  put(8, day, 2);
  put(11, inDay / 3'600'000, 2);
  put(14, inDay / 60'000 % 60, 2);
  put(17, inDay / 1000 % 60, 2);
  put(20, inDay % 1000, 3);
  out.append(year >= 0 && year <= 9999 ? t : t + 5, year >= 0 && year <= 9999 ? sizeof t - 1 : sizeof t - 6);
}

const char* RowKindName(RowKind kind) {
  switch (kind) {
    case RowKind::Hex:
      return "hex";
    case RowKind::Note:
      return "note";
    case RowKind::Text:
      break;
  }
  return "text";
}

void CsvRowWriter::Append(const CsvRow& row, std::string& out) {
  // The rows of one record share its PC time, and those of one second its
  // date and time: each is worked out once.
  const std::int64_t ms = row.origin.pcTimeMs;
  // Within one second only the three millisecond digits change, so going from 1250 to 1999 patches
  // the cached ".250" to ".999". Negative times are excluded because / and % truncate toward zero
  // there. kNoPcTime gives an empty field.
  if (ms != pcTimeMs_) {
    constexpr std::size_t kMillis = 4;  // "mmmZ" at the end
    if (ms != kNoPcTime && pcTimeMs_ != kNoPcTime && ms / 1000 == pcTimeMs_ / 1000 && ms >= 0 && pcTimeMs_ >= 0 &&
        pcTime_.size() > kMillis) {
      const auto m = static_cast<int>(ms % 1000);
      char* at = pcTime_.data() + pcTime_.size() - kMillis;
      at[0] = static_cast<char>('0' + m / 100);
      at[1] = static_cast<char>('0' + m / 10 % 10);
      at[2] = static_cast<char>('0' + m % 10);
    } else {
      pcTime_.clear();
      if (ms != kNoPcTime) AppendUtcMillis(ms, pcTime_);
    }
    pcTimeMs_ = ms;
  }
  out += pcTime_;
  // The numbers into place, then one append: a row is made some hundred
  // times a second and this is most of its cost.
  char fields[48];
  std::size_t n = 0;
  for (const unsigned value : {row.origin.stamp, unsigned{row.origin.loggerId}, unsigned{row.origin.sequence},
                               static_cast<unsigned>(row.port)}) {
    fields[n] = ',';
    // Each value gets room for ten digits after its comma, enough for a 32-bit unsigned, so all
    // four fit in fields.
    n = static_cast<std::size_t>(std::to_chars(fields + n + 1, fields + n + 11, value).ptr - fields);
  }
  out.append(fields, n);
  out += ',';
  out += RowKindName(row.kind);
  out += ',';
  AppendCsvField(row.text, out);
  out += "\r\n";
}

}  // namespace qv
