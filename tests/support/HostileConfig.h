// A host configuration file that is well formed but hostile: every value of
// every line the same extreme number (a window of 32767 x 32767 pixels, list
// indexes and positions far beyond any control's), and the longest texts a
// line may hold.
#pragma once

#include <cstdint>
#include <string>

#include "hostconfig/HostConfigFile.h"

namespace qv::testing {

inline std::string HostileHostConfigText(std::int16_t value) {
  std::string text = "QV Host Version=7.04\n";
  const std::string v = std::to_string(value);
  for (int line = 1; line <= kHostConfigLines; ++line) {
    const int count = kHostConfigCounts[static_cast<std::size_t>(line)];
    std::string l = std::to_string(line) + " " + std::to_string(count);
    for (int i = 0; i < count; ++i) l += " " + v;
    // Texts up to the reader's limit of 499 characters a line.
    if (line == 4 || line == 22) l += " " + std::string(499 - l.size() - 1, 'x');
    text += l + "\n";
  }
  return text;
}

}  // namespace qv::testing
