// The command line's way through normalising, splitting and number conversion.
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command/command.h"
#include "support/run.h"

namespace grapheos {
namespace {

// The text of an unused token entry: 32 blanks, as PURASANA leaves them.
const Text kBlanks(32, ' ');

// ok is PURASANA's result, count is the number of tokens found, and tokens holds all kMaxTokens
// entries.
struct Split {
  bool ok = false;
  int count = 0;
  TokenArray tokens;
};

// Calls PURASANA with comma, blank and tab as separators, allowing at most kMaxTokens tokens.
Split SplitLine(std::string_view line) {
  Split s;
  s.ok = PURASANA(line, kMaxTokens, ", \t", s.count, s.tokens);
  return s;
}

// Only the first count entries are real tokens; the rest hold blanks.
std::vector<Text> Tokens(const Split& s) {
  return std::vector<Text>(s.tokens.begin(), s.tokens.begin() + s.count);
}

// A command with `arguments` arguments "1", each after `separator`.
Text CommandWith(int arguments, std::string_view separator = ",") {
  // CommandWith(2) gives "ad,1,1", three tokens; in general n arguments give n + 1 tokens.
  Text line = "ad";
  for (int i = 0; i < arguments; ++i) line += Text(separator) + "1";
  return line;
}

// Label text after "lb " or "label " keeps its case, and everything else is lowercased. The
// exception needs the keyword at the very start followed by a blank, and "lbx" is not a label
// keyword. Bytes outside A to Z, such as those of "Ä", are left unchanged.
TEST(Normalise, LowerCasesAllButTheLabelText) {
  struct Case { std::string_view in, out; };
  const Case cases[] = {
      {"LI 2,3,6", "li 2,3,6"},
      {"LB 1,2,Hello World", "lb 1,2,Hello World"},
      {"Label 1,2,Hello", "label 1,2,Hello"},
      {"LB,1,2,Hello", "lb,1,2,hello"},       // a comma after the keyword: no exception
      {"lb\t1,2,Hello", "lb\t1,2,hello"},     // nor a tab
      {" lb 1,2,Hello", " lb 1,2,hello"},     // nor a blank before it
      {"LBX 1,2,Hello", "lbx 1,2,hello"},
      {"lb ", "lb "},
      {"ÄB\x8E", "Äb\x8E"},                   // only A to Z change
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NormaliseCommandLine(c.in), c.out) << c.in;
}

// Any run of commas, blanks and tabs acts as one separator, leading and trailing runs yield no
// empty tokens, and byte 0xFF ends the line, keeping the tokens before it.
TEST(Purasana, SplitsAtRunsOfSeparators) {
  struct Case { std::string_view line; bool ok; std::vector<Text> tokens; };
  const std::vector<Case> cases = {
      {"li 2,3,6", true, {"li", "2", "3", "6"}},
      {"li,, 2 ,\t 3 , , 6  ", true, {"li", "2", "3", "6"}},
      {"  ,\t, ", true, {}},
      {"", true, {}},
      {"ax", true, {"ax"}},
      {"ax 5\xFF 7,8", true, {"ax", "5"}},   // the end mark inside a line ends it
      {"\xFF li", true, {}},
      {"ax 5 \xFF" "7", true, {"ax", "5"}},
      {"lb 1,2,Hello World", true, {"lb", "1", "2", "Hello", "World"}},
  };
  for (const Case& c : cases) {
    const Split s = SplitLine(c.line);
    EXPECT_EQ(s.ok, c.ok) << c.line;
    EXPECT_EQ(Tokens(s), c.tokens) << c.line;
  }
}

// After "ik" only entry 0 is a token, and every later entry must hold 32 blanks.
TEST(Purasana, UnusedEntriesHold32Blanks) {
  const Split s = SplitLine("ik");
  ASSERT_TRUE(s.ok);
  ASSERT_EQ(s.count, 1);
  for (int i = 1; i < kMaxTokens; ++i) EXPECT_EQ(s.tokens[i], kBlanks);
}

// The limit is 25 tokens: CommandWith(24) makes exactly 25, while a 26th token, or even a
// separator after the 25th, fails with count 25. A 255 after the 25th ends the line first and
// passes. A line of 247 bytes passes and one of 248 fails with count 0, even when it holds only
// blanks.
TEST(Purasana, LimitsOfTokensAndLength) {
  struct Case { Text line; bool ok; int count; };
  // "ad 1," is 5 bytes plus 242 digits, 247 in all, as the last check confirms.
  const Text long247 = "ad 1," + Text(242, '2');
  const Case cases[] = {
      {CommandWith(24), true, 25},
      {CommandWith(24, " ,  "), true, 25},
      {CommandWith(25), false, 25},
      {CommandWith(26), false, 25},
      {CommandWith(24) + " ", false, 25},     // 25 tokens and a separator
      {CommandWith(24) + "\xFF", true, 25},    // a 255 ends the line
      {long247, true, 3},
      {long247 + "2", false, 0},
      {Text(247, ' '), true, 0},
      {Text(248, ' '), false, 0},
      {Text(100000, 'x'), false, 0},
  };
  for (const Case& c : cases) {
    const Split s = SplitLine(c.line);
    EXPECT_EQ(s.ok, c.ok) << c.line.size() << " bytes: " << c.line.substr(0, 80);
    EXPECT_EQ(s.count, c.count) << c.line.substr(0, 80);
  }
  EXPECT_EQ(long247.size(), 247u);
}

// Slides a 200-byte window over all 256 byte values in steps of 8, from start 0 to 56, and the
// window from 56 holds byte 255. Whatever PURASANA returns, no token may contain a separator or
// 0xFF.
TEST(Purasana, EveryByteIsSafe) {
  Text line;
  for (int c = 0; c < 256; ++c) line.push_back(static_cast<char>(c));
  for (std::size_t start = 0; start + 200 <= line.size(); start += 8) {
    const Split s = SplitLine(line.substr(start, 200));
    for (int i = 0; i < s.count; ++i) {
      EXPECT_EQ(s.tokens[i].find_first_of(Text(", \t\xFF", 4)), Text::npos);
    }
  }
}

// Plain decimal numbers with an optional sign, point and e or E exponent are accepted, while
// hexadecimal, nan, inf, blanks and a decimal comma are not. 1.7e38 passes and 1.8e38 fails, and
// 1e-39 becomes 0 while 2.9e-39 is kept.
TEST(TextToReal, NumbersOfTheSystem) {
  struct Case { std::string_view text; bool ok; Real value; };
  const Case cases[] = {
      {"2", true, 2},          {"-3.5", true, -3.5},    {"+4", true, 4},
      {"1e3", true, 1000},     {"1E3", true, 1000},     {"2.5e-2", true, 0.025},
      {"1e+2", true, 100},     {"007", true, 7},        {"0.5", true, 0.5},
      {".5", true, 0.5},       {"5.", true, 5},         {"-0", true, 0},
      {"-0.0e5", true, 0},     {"1.7e38", true, 1.7e38}, {"-1.7e38", true, -1.7e38},
      {"1e-39", true, 0},      {"-1e-39", true, 0},     {"2.9e-39", true, 2.9e-39},
      {"1e-99999999999999999999", true, 0},
      {"1.8e38", false, 0},    {"1e39", false, 0},      {"-1e39", false, 0},
      {"1e99999999999999999999", false, 0},
      {"1e", false, 0},        {".", false, 0},         {"+", false, 0},
      {"-", false, 0},         {"--1", false, 0},       {"1..2", false, 0},
      {"0x10", false, 0},      {"nan", false, 0},       {"inf", false, 0},
      {"-inf", false, 0},      {"infinity", false, 0},  {"", false, 0},
      {"1a", false, 0},        {"a1", false, 0},        {"2,5", false, 0},
      {" 1", false, 0},        {"1 ", false, 0},        {"1e2.5", false, 0},
      {"e5", false, 0},        {".e1", false, 0},       {"1e+", false, 0},
      {"1d3", false, 0},       {"1.2.3", false, 0},     {"\xFF", false, 0},
      {kBlanks, false, 0},
  };
  for (const Case& c : cases) {
    // value starts at 12345, so a case expecting 0 shows that the result was actually written.
    Real value = 12345;
    const bool ok = TextToReal(c.text, value);
    EXPECT_EQ(ok, c.ok) << c.text;
    if (ok && c.ok) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.text;
      // Zero never comes back negative: "-0", "-0.0e5" and "-1e-39" must all give +0.
      EXPECT_FALSE(std::signbit(value) && value == 0) << c.text << " gives -0";
    }
  }
}

// Digit count alone does not fail a number: 400 leading zeros before 1.25 pass. "1" and 399 zeros
// is 1e399, too large, as are 400 nines.
TEST(TextToReal, LongNumbers) {
  Real value = 0;
  EXPECT_TRUE(TextToReal(Text(400, '0') + "1.25", value));
  EXPECT_DOUBLE_EQ(value, 1.25);
  EXPECT_TRUE(TextToReal("1" + Text(37, '0'), value));
  EXPECT_DOUBLE_EQ(value, 1e37);
  // "0." with 398 zeros and a 1 is 1e-399, and the exponent 398 lifts it to 0.1.
  EXPECT_TRUE(TextToReal("0." + Text(398, '0') + "1e398", value));   // 400 digits, 0.1
  EXPECT_DOUBLE_EQ(value, 0.1);
  // "1" and 399 zeros is 1e399, and the exponent -399 brings it back to 1.
  EXPECT_TRUE(TextToReal("1" + Text(399, '0') + "e-399", value));    // 400 digits, 1
  EXPECT_DOUBLE_EQ(value, 1);
  EXPECT_TRUE(TextToReal("0." + Text(398, '0') + "1", value));
  // Without an exponent 1e-399 is far below the smallest kept magnitude and gives 0.
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(TextToReal("1" + Text(399, '0'), value));
  EXPECT_FALSE(TextToReal(Text(400, '9'), value));
}

// Switches LC_NUMERIC to a German locale, where the decimal mark is a comma, and checks that
// TextToReal still reads "2.5" and refuses "2,5".
TEST(TextToReal, IndependentOfTheLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const Text saved = previous ? previous : "C";
  const char* german = nullptr;
  // Tries the usual spellings of the German locale name in turn, stopping at the first that
  // setlocale accepts.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "de_DE@euro"}) {
    if ((german = std::setlocale(LC_NUMERIC, name)) != nullptr) break;
  }
  if (!german) {
    // Most test machines carry no German locale: build one where the tools allow.
    const std::string dir = testsupport::MakeTempDir();
    // localedef builds the locale into the temporary directory, and LOCPATH then points setlocale
    // there.
    const std::string make = "localedef -i de_DE -f UTF-8 " + dir + "/de_DE.UTF-8 >/dev/null 2>&1";
    if (!dir.empty() && std::system(make.c_str()) == 0) {
      setenv("LOCPATH", dir.c_str(), 1);
      german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    }
  }
  if (!german) GTEST_SKIP() << "no German locale on this machine";
  char shown[16];
  // Printing 2.5 as "2,5" proves the locale really governs number formatting before TextToReal is
  // tested.
  std::snprintf(shown, sizeof shown, "%.1f", 2.5);
  ASSERT_STREQ(shown, "2,5") << "the German locale is not in force";
  Real value = 0;
  EXPECT_TRUE(TextToReal("2.5", value));
  EXPECT_DOUBLE_EQ(value, 2.5);
  EXPECT_FALSE(TextToReal("2,5", value));
  EXPECT_TRUE(TextToReal("-1.5e3", value));
  EXPECT_DOUBLE_EQ(value, -1500);
  // Restores the locale saved at the start so later tests run under it.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

// One line and the values ConvertArguments must leave.
struct Conversion {
  std::string_view line;
  bool ok;
  std::vector<Real> values;   // the first values; all later ones are 0
};

// Only arguments that must be numbers are converted: ik's colour, ld's file name and label text
// stay text and leave 0 in their slot. For lb the first two arguments must be numbers, "lb 1,2"
// without text fails, and a bare "lb" passes here. For fi the first three are numbers and the
// fourth a colour, so "fi 1,2,red" fails with red in the third place.
TEST(ConvertArguments, WhichTokensAreNumbers) {
  const std::vector<Conversion> cases = {
      {"li 2,3,6", true, {2, 3, 6}},
      {"li 2,x,6", false, {}},
      {"li 2e1,3,6", true, {20, 3, 6}},
      {"li 2a,3,6", false, {}},
      {"ax", true, {}},
      {"ax 5", true, {5}},
      {"help me", false, {}},
      {"ik 3", true, {0}},           // a colour stays text
      {"ik red", true, {0}},
      {"ld 12345", true, {0}},       // so does a file name
      {"load x.drw", true, {0}},
      {"lb 1,2,Hello", true, {1, 2, 0}},
      {"lb 1,2,3 4", true, {1, 2, 0, 0}},
      {"lb 1,2", false, {}},
      {"lb 1", false, {}},
      {"lb", true, {}},
      {"label x,2,Hi", false, {}},
      {"fi 1,2,3", true, {1, 2, 3}},
      {"fi 1,2,3,red", true, {1, 2, 3, 0}},
      {"fi 1,2,3,red,5", true, {1, 2, 3, 0}},
      {"fill 1,2", true, {1, 2}},
      {"fi 1,2,red", false, {}},
      {"ad 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24", true,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
  };
  for (const Conversion& c : cases) {
    // Each line is normalised before splitting, so "load x.drw" and "label x,2,Hi" are read in
    // lower case.
    const Split s = SplitLine(NormaliseCommandLine(c.line));
    ASSERT_TRUE(s.ok) << c.line;
    ValueArray values;
    // Filling with 99 shows that every entry is written: those past the converted values must read
    // 0.
    values.fill(99);
    const bool ok = ConvertArguments(s.tokens, s.count, values);
    EXPECT_EQ(ok, c.ok) << c.line;
    if (!c.ok) continue;
    for (int k = 0; k < kMaxTokens; ++k) {
      const Real want = k < static_cast<int>(c.values.size()) ? c.values[k] : 0;
      EXPECT_DOUBLE_EQ(values[k], want) << c.line << " value " << k + 1;
    }
  }
}

// "x" fails at the second value. The first entry already holds 1, and the third holds 0, not 3, so
// conversion ends at the failing token.
TEST(ConvertArguments, StopsAtTheFirstFailure) {
  const Split s = SplitLine("ad 1,x,3");
  ValueArray values;
  EXPECT_FALSE(ConvertArguments(s.tokens, s.count, values));
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[2], 0);
}

}  // namespace
}  // namespace grapheos
