// The first N characters of UTF-8 text: whole characters only, and a byte
// that starts no character counts as one.
#include <gtest/gtest.h>

#include <string>

#include "common/Utf8.h"

namespace qv {
namespace {

// The name becomes the test's name through NameOf, so it must be unique and made only of letters,
// digits and underscores.
struct CutCase {
  const char* name;
  std::string text;
  std::size_t count;
  std::string expected;
};

const std::string kE = "\xC3\xA9";             // é, two bytes
const std::string kEuro = "\xE2\x82\xAC";      // €, three bytes
const std::string kWave = "\xF0\x9F\x8C\x8A";  // 🌊, four bytes

// Repeats s n times; a count of zero or less gives empty text.
std::string Times(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class FirstCharactersTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(FirstCharactersTest, KeepsWholeCharacters) {
  const CutCase& c = GetParam();
  EXPECT_EQ(FirstCharacters(c.text, c.count), c.expected);
}

// A worked case, the last row: "°C" is two characters in three bytes, so twelve units are 24
// characters, and 19 of them are nine whole units plus the degree sign alone. E0 must be followed
// by A0 to BF, so E0 80 is two characters of one byte each.
const CutCase kCutCases[] = {
    {"AsciiIsCutByCount", std::string(250, 'a'), 199, std::string(199, 'a')},
    {"ShorterTextStaysWhole", "abc", 199, "abc"},
    {"NothingFromNothing", "", 5, ""},
    {"ZeroCharactersIsEmpty", kE, 0, ""},
    {"OneHundredFiftyAccentsGoWhole", Times(kE, 150), 199, Times(kE, 150)},
    {"TwoByteCharactersCountOnce", Times(kE, 250), 199, Times(kE, 199)},
    {"ThreeAndFourByteCharactersCountOnce", "x" + kEuro + kWave + "y" + kWave, 4,
     "x" + kEuro + kWave + "y"},
    {"ACharacterCutByTheTextsEndCountsByteByByte", "ab\xE2\x82", 3, "ab\xE2"},
    {"ALoneContinuationByteIsOneCharacter", "\x80\x80z", 2, "\x80\x80"},
    {"AnInvalidLeadIsOneCharacter", "\xFF" + kE + "\xC0\xAF", 3, "\xFF" + kE + "\xC0"},
    {"AnOverlongFormIsNotOneCharacter", "\xE0\x80\xAF" + kE, 2, "\xE0\x80"},
    {"ASurrogateIsNotOneCharacter", "\xED\xA0\x80", 1, "\xED"},
    {"BeyondTheLastCodePointIsNotOneCharacter", "\xF4\x90\x80\x80", 2, "\xF4\x90"},
    {"TheLastCodePointIsOne", "\xF4\x8F\xBF\xBF" "a", 1, "\xF4\x8F\xBF\xBF"},
    {"ALabelOfThirtyNineAccents", Times(kE, 40), 39, Times(kE, 39)},
    {"UnitsOfNineteenCharacters", Times("\xC2\xB0" "C", 12), 19,
     Times("\xC2\xB0" "C", 9) + "\xC2\xB0"},
};

// Names each instance after its case, so a failure reports the case by name rather than by index.
std::string NameOf(const ::testing::TestParamInfo<CutCase>& c) { return c.param.name; }

INSTANTIATE_TEST_SUITE_P(Cuts, FirstCharactersTest, ::testing::ValuesIn(kCutCases), NameOf);

TEST(Utf8CharacterBytes, TellsTheLengthOfEachWellFormedCharacterAndOneForAnythingElse) {
  // Empty text has no character and gives 0; any other text gives at least 1.
  EXPECT_EQ(Utf8CharacterBytes(""), 0u);
  EXPECT_EQ(Utf8CharacterBytes("a"), 1u);
  EXPECT_EQ(Utf8CharacterBytes(kE), 2u);
  EXPECT_EQ(Utf8CharacterBytes(kEuro), 3u);
  EXPECT_EQ(Utf8CharacterBytes(kWave), 4u);
  EXPECT_EQ(Utf8CharacterBytes("\xC3" "a"), 1u);  // a continuation missing
  EXPECT_EQ(Utf8CharacterBytes("\xC1\xBF"), 1u);  // overlong
}

}  // namespace
}  // namespace qv
