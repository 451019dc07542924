// Fuzzes the download ledger's reader: any text is read line by line without
// fault; each line is either one of ours, blank, a comment or counted as
// damaged; a line read writes back as the very same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "upload/ledger/LedgerLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using qv::fuzz::Check;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const qv::LedgerContents contents = qv::ParseLedger(text);

  std::size_t read = 0, damaged = 0;
  int number = 0;
  for (std::string_view rest = text; !rest.empty();) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    ++number;
    std::string_view bare = line;  // without the CR of a CR LF
    if (!bare.empty() && bare.back() == '\r') bare.remove_suffix(1);
    if (bare.empty() || bare[0] == '#') continue;
    if (const auto parsed = qv::ParseLedgerLine(line)) {
      Check(read < contents.lines.size() && contents.lines[read] == *parsed);
      Check(qv::FormatLedgerLine(*parsed) == bare);
      Check(qv::ParseLedgerLine(qv::FormatLedgerLine(*parsed)) == parsed);
      ++read;
    } else {
      Check(damaged < contents.damaged.size() && contents.damaged[damaged] == number);
      ++damaged;
    }
  }
  Check(read == contents.lines.size() && damaged == contents.damaged.size());
  return 0;
}
