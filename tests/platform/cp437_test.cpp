// Code page 437 at the boundary: text in from outside, text out as UTF-8, letter case of names.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"

namespace {

// Holds a label for the failure message, the input bytes and the expected code-page-437 bytes.
struct InCase {
  const char* what;
  std::string bytes;
  std::string cp437;
};

// Well-formed UTF-8 is mapped character by character, and a character with no code-page form
// becomes '?'. Any malformed sequence leaves the whole string as it came, including characters
// before it that could have been mapped; this covers a stray continuation byte, a cut character,
// an overlong form, a surrogate and a value past the last code point.
TEST(Cp437FromExternal, Utf8BecomesCodePage437OtherBytesStay) {
  const InCase cases[] = {
      {"ASCII", "li 2,3,6\t!", "li 2,3,6\t!"},
      {"two-byte characters", "f\xC3\xBCr \xC3\x84pfel", "f\x81r \x8Epfel"},
      {"three-byte characters", "\xE2\x89\xA5\xE2\x89\xA4\xE2\x88\x9A", "\xF2\xF3\xFB"},
      {"a character the code page lacks", "\xE2\x82\xAC", "?"},
      {"a four-byte character", "a\xF0\x9F\x98\x80" "b", "a?b"},
      {"glyph characters of the low codes", "\xE2\x98\xBA", "\x01"},
      {"a stray byte keeps the line as it is", "\xE2\x89\xA5\x84", "\xE2\x89\xA5\x84"},
      {"a cut character", "x\xE2\x89", "x\xE2\x89"},
      {"an overlong form is no UTF-8", "\xC0\xAF", "\xC0\xAF"},
      {"a surrogate is no UTF-8", "\xED\xA0\x80", "\xED\xA0\x80"},
      {"past the last character", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},
  };
  for (const InCase& c : cases) EXPECT_EQ(platform::Cp437FromExternal(c.bytes), c.cp437) << c.what;
}

// Each byte from 0x80 to 0xFF must take at least two UTF-8 bytes, pass Cp437HoldsUtf8, and convert
// back to the same single byte.
TEST(Utf8FromCp437, TheUpperHalfBecomesItsCharactersAndComesBack) {
  for (int b = 0x80; b < 0x100; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const std::string utf8 = platform::Utf8FromCp437(byte);
    EXPECT_GE(utf8.size(), 2u) << b;
    EXPECT_TRUE(platform::Cp437HoldsUtf8(utf8)) << b;
    EXPECT_EQ(platform::Cp437FromExternal(utf8), byte) << b;
  }
  // Control codes are what they are in a name, not the glyphs they show.
  EXPECT_EQ(platform::Utf8FromCp437("a\x01\x7F"), "a\x01\x7F");
}

// capitals[i] and smalls[i] form a pair. FoldCase maps the capital to the small letter and leaves
// the small letter as it is, so folding twice gives the same result as folding once.
TEST(FoldCase, LettersAndTheCodePagesPairs) {
  const std::string capitals = "AZ\x8E\x99\x9A\x90\x80\x8F\x92\xA5";
  const std::string smalls = "az\x84\x94\x81\x82\x87\x86\x91\xA4";
  for (std::size_t i = 0; i < capitals.size(); ++i) {
    EXPECT_EQ(platform::FoldCase(static_cast<std::uint8_t>(capitals[i])),
              static_cast<std::uint8_t>(smalls[i])) << i;
    EXPECT_EQ(platform::FoldCase(static_cast<std::uint8_t>(smalls[i])),
              static_cast<std::uint8_t>(smalls[i])) << i;
  }
  // '@' and '[' lie on either side of 'A'..'Z', and '`' and '{' on either side of 'a'..'z'; these
  // bytes and the upper bytes listed must come back unchanged.
  for (const char other : std::string("@[`{\xE1\xE2\xFF")) {   // ß, Γ and the rest stay
    EXPECT_EQ(platform::FoldCase(static_cast<std::uint8_t>(other)), static_cast<std::uint8_t>(other));
  }
}

}  // namespace
