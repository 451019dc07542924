/*
 * Measures one UTF-8 character at a time from its lead byte and the ranges its following bytes
 * must fall in. It builds a prefix of a string by stepping over characters with that measure.
 */
#include "common/Utf8.h"

namespace qv {

namespace {

bool InRange(unsigned char b, unsigned char low, unsigned char high) { return b >= low && b <= high; }

}  // namespace

// Well-formed as Unicode defines it: no overlong forms, no surrogates,
// nothing beyond U+10FFFF.
std::size_t Utf8CharacterBytes(std::string_view text) {
  if (text.empty()) return 0;
  const auto at = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = at(0);
  std::size_t length = 0;
  // The lead bytes E0, ED, F0 and F4 narrow the second byte's range; for example E0 80 80, an
  // overlong form, fails the check below and gives 1.
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead < 0x80) return 1;
  if (InRange(lead, 0xC2, 0xDF)) {
    length = 2;
  } else if (InRange(lead, 0xE0, 0xEF)) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (InRange(lead, 0xF0, 0xF4)) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 1;
  }
  // Too few bytes left, or a following byte out of range, makes the lead byte a character of its
  // own.
  if (text.size() < length || !InRange(at(1), low, high)) return 1;
  for (std::size_t i = 2; i < length; ++i)
    if (!InRange(at(i), 0x80, 0xBF)) return 1;
  return length;
}

std::string FirstCharacters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  // Each step takes at least one byte of nonempty text, so the loop ends; a count of 0 gives an
  // empty string.
  for (std::size_t n = 0; n < count && end < text.size(); ++n)
    end += Utf8CharacterBytes(text.substr(end));
  return std::string(text.substr(0, end));
}

}  // namespace qv
