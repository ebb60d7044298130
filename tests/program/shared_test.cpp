// The small routines every subsystem shares: the two bells, lower-casing, the trimmed length
// and the reserved device names.
#include <gtest/gtest.h>

#include <string>

#include "program/shared.h"
#include "program/state.h"

namespace grapheos {
namespace {

TEST(Beep, SilentModeSilencesOnlyBeep) {
  // Program is shared global state, so SilentMode is saved and restored for the tests that follow.
  const bool saved = Program.SilentMode;
  for (bool silent : {false, true}) {
    Program.SilentMode = silent;
    // Beep writes the bell only when not silent; BeepAlways writes it in both modes.
    testing::internal::CaptureStdout();
    Beep();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), silent ? "" : "\x07") << silent;
    testing::internal::CaptureStdout();
    BeepAlways();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\x07") << silent;
  }
  Program.SilentMode = saved;
}

TEST(LowerCase, OnlyTheLettersAToZChange) {
  EXPECT_EQ(LowerCase("ABC.DRW"), "abc.drw");
  // '@', '[', '`' and '{' sit right next to the letters in ASCII and must not change.
  EXPECT_EQ(LowerCase("Sub/Dir_@[`{Z"), "sub/dir_@[`{z");
  EXPECT_EQ(LowerCase("\x8E\xC4\xFF"), "\x8E\xC4\xFF");   // codes above 127 stay
  EXPECT_EQ(LowerCase(std::string("A\0B", 3)), std::string("a\0b", 3));
  EXPECT_EQ(LowerCase(""), "");
}

// Trailing characters with codes up to 32 are dropped, including NUL, CR, LF and blanks. Codes
// above 127 count as text.
TEST(TrimmedLength, IgnoresTrailingBlanksAndControlCharacters) {
  const struct {
    std::string text;
    int expected;
  } cases[] = {
      {"ab  ", 2},
      {"   ", 0},
      {"", 0},
      {"a\t", 1},
      {std::string("x\0\r\n ", 5), 1},
      {" a b ", 4},
      {"a\xFF", 2},   // codes above 127 count
      {"\x1F\x20", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TrimmedLength(c.text), c.expected) << "[" << c.text << "]";
}

TEST(IsDeviceName, WholeNamesOnlyInAnyCase) {
  // Reserved names match whole and in any case. An extension, drive, surrounding blank, com5/lpt5
  // or a missing digit makes the name an ordinary one.
  for (const char* name : {"con", "Con", "CON", "prn", "nul", "lpt1", "lpt4", "com1", "COM4",
                           "aux", "clock$", "Clock$"}) {
    EXPECT_TRUE(IsDeviceName(name)) << name;
  }
  for (const char* name : {"con.drw", "c:con", " con", "con ", "com5", "lpt", "lpt5", "clock",
                           "", "/dev/null"}) {
    EXPECT_FALSE(IsDeviceName(name)) << "[" << name << "]";
  }
}

}  // namespace
}  // namespace grapheos
