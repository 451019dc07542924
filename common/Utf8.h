// Cutting text to a number of characters rather than bytes, so that a limit
// never splits a character of several bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// The bytes of the UTF-8 character at the start of `text`: 1 to 4 for a
// well-formed one, 1 for a byte that starts none (it counts as a character
// of its own), 0 for empty text.
std::size_t Utf8CharacterBytes(std::string_view text);

// The first `count` characters of `text`, whole.
std::string FirstCharacters(std::string_view text, std::size_t count);

}  // namespace qv
