/*
 * Turns ledger lines into text and back. FormatLedgerLine writes the tag and nine tab-separated
 * fields. ParseLedgerLine checks each field strictly and refuses the whole line on any deviation,
 * accepting only what the formatter writes, so one line has one spelling. ParseLedger numbers the
 * lines from 1, skips blank and '#' lines, and collects the numbers of lines that do not parse.
 * Times are seconds since 1970, turned into dates by whole-day arithmetic, and paths are escaped
 * so a tab or newline cannot break a line.
 */
#include "upload/ledger/LedgerLine.h"

#include <filesystem>

#include "common/Format.h"

namespace qv {

namespace {

// Written for a missing serial or start and for any model without a name, and read back the same
// way.
constexpr char kUnknown[] = "unknown";
// The tag and nine fields.
constexpr int kFields = 10;
// The highest serial and run number a line may give.
constexpr int kHighestNumber = 32767;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // The year is counted from March, so a leap day falls at its end. A 400-year era is 146097 days,
  // and 719468 shifts the count so that the epoch's own date gives 0.
  y -= m <= 2;
  // Floor division, so a year before 0 falls in the era before.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
  // The inverse of DaysFromCivil: the same shift, then the era, the year of the era and the day of
  // the March-based year, from which the month and day follow.
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

// Decimal digits alone, without a needless leading zero, up to `max`.
std::optional<std::uint64_t> ParseNumber(std::string_view text, std::uint64_t max) {
  // Twenty digits is the length of UINT64_MAX. A leading zero is refused except for "0" alone.
  if (text.empty() || text.size() > 20 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // value*10+digit stays at most max exactly when value is at most (max-digit)/10. With max
    // 32767 and value 3276, digit 7 passes (32760/10 is 3276), but digit 8 fails (32759/10 is
    // 3275).
    if (value > (max - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// Backslash, tab, newline and CR get letter escapes. Other control bytes and 0x7f become \x with
// two lower-case hex digits, and every other byte, non-ASCII ones included, is written as it is.
std::string EscapePath(const std::string& path) {
  std::string out;
  for (char c : path) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
          out += Format("\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
        else
          out += c;
    }
  }
  return out;
}

std::optional<std::string> UnescapePath(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A raw control byte never comes from EscapePath.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 'x': {
        // Two characters must follow the 'x'.
        if (i + 2 >= text.size()) return std::nullopt;
        const auto code = std::string(text.substr(i + 1, 2));
        // Lower case only, as the writer's %02x gives.
        if (code.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
        const char byte = static_cast<char>(std::stoi(code, nullptr, 16));
        // Only what the writer escapes; a NUL is in no path.
        if (byte == 0 || byte == '\t' || byte == '\n' || byte == '\r' ||
            (static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7f))
          return std::nullopt;
        out += byte;
        // Skips the two hex digits; the loop's ++i moves past the second.
        i += 2;
        break;
      }
      default: return std::nullopt;
    }
  }
  return out;
}

// n tabs give n+1 fields, with empty fields kept, so empty text gives one empty field.
std::vector<std::string_view> SplitTabs(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t from = 0;
  for (;;) {
    const std::size_t tab = text.find('\t', from);
    fields.push_back(text.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
    if (tab == std::string_view::npos) return fields;
    from = tab + 1;
  }
}

}  // namespace

// Model 0 and any unnamed number give "unknown". LedgerModelOfName scans 0..3, so it reads
// "unknown" back as 0.
std::string LedgerModelName(int model) {
  switch (model) {
    case 1: return "px5Plus";
    case 2: return "KR7";
    case 3: return "Zed Plus";
    default: return kUnknown;
  }
}

std::optional<int> LedgerModelOfName(std::string_view name) {
  for (int model = 0; model <= 3; ++model)
    if (name == LedgerModelName(model)) return model;
  return std::nullopt;
}

std::string IsoDateTime(std::int64_t seconds) {
  // Floor division for negative seconds: -1 gives days -1 and rest 86399, the last second of the
  // day before the epoch.
  std::int64_t days = seconds / 86400, rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  std::int64_t y = 0;
  int m = 0, d = 0;
  CivilFromDays(days, y, m, d);
  return Format("%04lld-%02d-%02dT%02d:%02d:%02d", static_cast<long long>(y), m, d,
                static_cast<int>(rest / 3600), static_cast<int>(rest % 3600 / 60),
                static_cast<int>(rest % 60));
}

std::optional<std::int64_t> ParseIsoDateTime(std::string_view text) {
  // Exactly 19 characters with the separators in place. A year of more than four digits therefore
  // does not parse.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  auto part = [&](std::size_t at, std::size_t length) -> int {
    int value = 0;
    for (std::size_t i = at; i < at + length; ++i) {
      // A non-digit makes the part -1, which the range checks below refuse.
      if (text[i] < '0' || text[i] > '9') return -1;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const int y = part(0, 4), mo = part(5, 2), d = part(8, 2), h = part(11, 2), mi = part(14, 2),
            s = part(17, 2);
  if (y < 0 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
      s > 59)
    return std::nullopt;
  const std::int64_t seconds = DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
  // A day the month does not have would come back as another date.
  if (IsoDateTime(seconds) != text) return std::nullopt;
  return seconds;
}

std::string FormatLedgerLine(const LedgerLine& l) {
  std::string text = kLedgerTag;
  auto field = [&text](const std::string& value) {
    text += '\t';
    text += value;
  };
  // The fields follow the heading's order, and the arrival gets a trailing 'Z'.
  field(LedgerModelName(l.model));
  field(l.serial ? std::to_string(*l.serial) : kUnknown);
  field(std::to_string(l.run));
  field(l.start ? IsoDateTime(*l.start) : kUnknown);
  field(std::to_string(l.size));
  field(std::to_string(l.bytes));
  field(DigestHex(l.sha256));
  field(IsoDateTime(l.arrived) + "Z");
  field(EscapePath(l.path));
  return text;
}

std::optional<LedgerLine> ParseLedgerLine(std::string_view text) {
  // A CRLF line end is accepted.
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  const std::vector<std::string_view> f = SplitTabs(text);
  // An escaped path holds no raw tab, so a good line has exactly ten fields.
  if (f.size() != kFields || f[0] != kLedgerTag) return std::nullopt;
  LedgerLine l;
  const auto model = LedgerModelOfName(f[1]);
  if (!model) return std::nullopt;
  l.model = *model;
  if (f[2] != kUnknown) {
    const auto serial = ParseNumber(f[2], kHighestNumber);
    // A serial of 0 is refused, since a missing serial is spelled "unknown".
    if (!serial || *serial == 0) return std::nullopt;
    l.serial = static_cast<int>(*serial);
  }
  const auto run = ParseNumber(f[3], kHighestNumber);
  if (!run) return std::nullopt;
  l.run = static_cast<int>(*run);
  if (f[4] != kUnknown) {
    const auto start = ParseIsoDateTime(f[4]);
    // The start must fit in 32 bits unsigned.
    if (!start || *start < 0 || *start > UINT32_MAX) return std::nullopt;
    l.start = static_cast<std::uint32_t>(*start);
  }
  const auto size = ParseNumber(f[5], UINT64_MAX);
  const auto bytes = ParseNumber(f[6], UINT64_MAX);
  // Lower case only, as written: one line, one spelling.
  const auto sha = f[7].find_first_of("ABCDEF") == std::string_view::npos ? DigestFromHex(f[7])
                                                                           : std::nullopt;
  if (!size || !bytes || !sha) return std::nullopt;
  l.size = *size;
  l.bytes = *bytes;
  l.sha256 = *sha;
  // The arrival is the 19-character form plus 'Z'.
  if (f[8].size() != 20 || f[8].back() != 'Z') return std::nullopt;
  const auto arrived = ParseIsoDateTime(f[8].substr(0, 19));
  if (!arrived) return std::nullopt;
  l.arrived = *arrived;
  auto path = UnescapePath(f[9]);
  // Only a non-empty, absolute path is accepted.
  if (!path || path->empty() || !std::filesystem::path(*path).is_absolute()) return std::nullopt;
  l.path = std::move(*path);
  return l;
}

LedgerContents ParseLedger(std::string_view text) {
  LedgerContents contents;
  // Blank and comment lines are counted too, so the damaged numbers match the file's own lines
  // counted from 1. A final newline adds no empty line, because the loop ends when the text is
  // empty.
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++number;
    std::string_view bare = line;
    if (!bare.empty() && bare.back() == '\r') bare.remove_suffix(1);
    if (bare.empty() || bare[0] == '#') continue;
    // The line is passed with any CR, which ParseLedgerLine strips itself.
    if (auto parsed = ParseLedgerLine(line))
      contents.lines.push_back(std::move(*parsed));
    else
      contents.damaged.push_back(number);
  }
  return contents;
}

}  // namespace qv
