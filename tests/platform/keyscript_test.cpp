// Key scripts: what each notation types, and how the headless keyboard hands the keys out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crt.h"
#include "platform/display.h"
#include "platform/keyscript.h"
#include "support/run.h"

namespace {

using platform::KeyStroke;

// All codes of a script in typing order, with 'P' marking a {Prefix} and 'S' a shot.
std::string Flatten(const std::vector<KeyStroke>& strokes, const std::vector<std::string>& paths) {
  std::string out;
  for (const KeyStroke& s : strokes) {
    // A shot stroke has no codes, only an index into paths; at() throws for an index outside it,
    // which fails the test.
    if (s.kind == KeyStroke::Kind::Shot) { out += "S[" + paths.at(s.shot) + "]"; continue; }
    // A prefix stroke still lists its codes after the P, so {Prefix}x flattens to "P(0)(120)": the
    // prefix's lone 0, then x as a stroke of its own.
    if (s.kind == KeyStroke::Kind::Prefix) out += "P";
    out += "(";
    // Codes of one stroke are joined by commas, so the two codes typed by an extended key stay
    // visibly together, as in "(0,59)" for {F1}.
    for (std::size_t i = 0; i < s.codes.size(); ++i) {
      if (i) out += ",";
      out += std::to_string(s.codes[i]);
    }
    out += ")";
  }
  return out;
}

// One script with the flattened text it must type.
struct ScriptCase {
  const char* script;
  const char* typed;
};

// Named keys type one code each, while cursor, paging and function keys type a 0 followed by a
// scan code, so {Up} gives "(0,72)". {Ctrl-C} and {Ctrl-Break} both type 3, and key names match in
// any letter case. A line feed or a CR LF pair types one Enter (13). UTF-8 characters become their
// code page 437 bytes. An empty script parses to no strokes.
TEST(KeyScript, NotationsTypeTheirCodes) {
  const ScriptCase cases[] = {
      {"ab", "(97)(98)"},
      {"{Enter}{Esc}{Tab}{Backspace}", "(13)(27)(9)(8)"},
      {"{Up}{Down}{Left}{Right}", "(0,72)(0,80)(0,75)(0,77)"},
      {"{Home}{End}{PgUp}{PgDn}{Ins}{Del}", "(0,71)(0,79)(0,73)(0,81)(0,82)(0,83)"},
      {"{F1}{F10}", "(0,59)(0,68)"},
      {"{Ctrl-C}{Ctrl-Break}", "(3)(3)"},
      {"{Prefix}x", "P(0)(120)"},
      {"{Code 0}{Code 255}{Code 65}", "(0)(255)(65)"},
      {"{{}", "(123)(125)"},
      {"a\nb", "(97)(13)(98)"},
      {"a\r\nb\r", "(97)(13)(98)(13)"},
      {"\xC3\xA9\xE2\x96\x91\xCF\x80", "(130)(176)(227)"},   // é ░ π
      {"\xE2\x98\xBA", "(1)"},                                // ☺ is byte 1
      {"{Shot out/a.png}q", "S[out/a.png](113)"},
      {"{Shot a.png}{Shot b.png}", "S[a.png]S[b.png]"},
      {"{enter}{f5}", "(13)(0,63)"},
      {"", ""},
  };
  // Every case must parse; on a failure the script and the parser's own error text are printed.
  for (const ScriptCase& c : cases) {
    std::vector<KeyStroke> strokes;
    std::vector<std::string> paths;
    std::string error;
    ASSERT_TRUE(platform::ParseKeyScript(c.script, strokes, paths, error))
        << c.script << ": " << error;
    EXPECT_EQ(Flatten(strokes, paths), c.typed) << c.script;
  }
}

// Each refused script must say why, and the check needs only a fragment: the unknown name, the
// unclosed brace, the 0 to 255 range for {Code}, a character outside code page 437, or a cut-off
// UTF-8 sequence.
TEST(KeyScript, MalformedScriptsAreRefusedWithTheReason) {
  const struct {
    const char* script;
    const char* mentions;
  } cases[] = {
      {"ab{Bogus}", "{Bogus}"},
      {"{Enter", "{"},
      {"{Code 256}", "0 to 255"},
      {"{Code x}", "0 to 255"},
      {"\xE2\x82\xAC", "code page 437"},   // the euro sign is not in the code page
      {"\xC3", "UTF-8"},
  };
  for (const auto& c : cases) {
    std::vector<KeyStroke> strokes;
    std::vector<std::string> paths;
    std::string error;
    // The wording around the fragment may change freely; only the fragment itself has to appear.
    EXPECT_FALSE(platform::ParseKeyScript(c.script, strokes, paths, error)) << c.script;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.script << " gave: " << error;
  }
}

// Each test gets a fresh headless display built from its script. Flushing in Use drops any codes
// typed before the test starts. TearDown flushes before removing the display, so no key reaches
// the next test.
class HeadlessKeyboard : public ::testing::Test {
 protected:
  void Use(const std::string& script) {
    platform::InstallDisplay(platform::MakeHeadlessDisplay(script, false, {}));
    crt::FlushKeyboard();
  }
  void TearDown() override {
    crt::FlushKeyboard();
    platform::InstallDisplay(nullptr);
  }
};

// An extended key puts both of its codes into the buffer at once, so after its 0 has been read the
// scan code 72 is already waiting, before 'a'.
TEST_F(HeadlessKeyboard, ExtendedKeyIsWaitingAfterItsZero) {
  Use("{Up}a");
  EXPECT_EQ(crt::ReadKey(), 0);
  EXPECT_TRUE(crt::KeyPressed());
  EXPECT_EQ(crt::ReadKey(), 72);
  EXPECT_EQ(crt::ReadKey(), 'a');
}

// The false answer after a prefix is given once only; the next poll types x normally.
TEST_F(HeadlessKeyboard, PrefixReportsNothingWaitingOnce) {
  Use("{Prefix}xy");
  EXPECT_EQ(crt::ReadKey(), 0);
  EXPECT_FALSE(crt::KeyPressed());   // the lone 0 has no second code
  EXPECT_TRUE(crt::KeyPressed());    // the next poll types the next key
  EXPECT_EQ(crt::ReadKey(), 'x');
  EXPECT_EQ(crt::ReadKey(), 'y');
}

// A poll types at most one stroke, and only into an empty buffer. Two polls therefore leave just
// 'a' waiting, and 'b' is typed only when ReadKey finds the buffer empty again.
TEST_F(HeadlessKeyboard, KeysAreTypedOnlyWhenTheBufferIsEmpty) {
  Use("abc");
  EXPECT_TRUE(crt::KeyPressed());    // types "a" only
  EXPECT_TRUE(crt::KeyPressed());    // still "a": nothing more is typed
  EXPECT_EQ(crt::ReadKey(), 'a');
  EXPECT_EQ(crt::ReadKey(), 'b');
}

// Flushing empties only the buffer of typed codes. Strokes still in the script stay queued, so 'x'
// comes next.
TEST_F(HeadlessKeyboard, FlushingKeepsTheRestOfTheScript) {
  Use("{F1}xyz");
  EXPECT_TRUE(crt::KeyPressed());    // both codes of F1 are typed
  crt::FlushKeyboard();              // and both are thrown away
  EXPECT_EQ(crt::ReadKey(), 'x');
  crt::FlushKeyboard();
  EXPECT_EQ(crt::ReadKey(), 'y');
  EXPECT_EQ(crt::ReadKey(), 'z');
}

TEST_F(HeadlessKeyboard, ShotIsWrittenWhenTheSystemNextWaits) {
  const std::string dir = testsupport::MakeTempDir();
  Use("a{Shot " + dir + "/s.txt}b");
  EXPECT_EQ(crt::ReadKey(), 'a');
  EXPECT_EQ(testsupport::ReadFile(dir + "/s.txt"), "");   // not yet: no wait since
  EXPECT_EQ(crt::ReadKey(), 'b');
  EXPECT_FALSE(testsupport::ReadFile(dir + "/s.txt").empty());
}

// A misspelt key name is refused before the program starts, with exit code 2 and the bad notation
// quoted on standard error.
TEST(HeadlessRun, MalformedScriptStopsTheStartWithCode2) {
  const auto r = testsupport::RunGrapheos({"--headless", "--keys", "li 1,1,1{Entr}"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("{Entr}"), std::string::npos) << r.err;
}

// With an empty script the first wait finds no key: the run ends with code 3 and a message. The
// --screenshot picture is still written, at the full 640 by 350.
TEST(HeadlessRun, ExhaustedScriptEndsWithCode3AndTheEndShot) {
  const std::string dir = testsupport::MakeTempDir();
  const auto r = testsupport::RunGrapheos(
      {"--headless", "--keys", "", "--screenshot", dir + "/end.png"}, dir);
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.err.find("key script exhausted"), std::string::npos) << r.err;
  testsupport::Picture picture;
  ASSERT_TRUE(testsupport::ReadPng(dir + "/end.png", picture));
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 350);
}

// Without --keys the script comes from standard input, and its line feed works as Enter, so "quit"
// ends the run normally with code 0.
TEST(HeadlessRun, ScriptFromStandardInputWithLineFeedsAsEnter) {
  const std::string dir = testsupport::MakeTempDir();
  const auto r = testsupport::RunGrapheos({"--headless", "--screenshot", dir + "/end.txt"},
                                          dir, {}, "quit\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("key script exhausted"), std::string::npos) << r.err;
}

// Both CR LF and LF line ends in the file count as Enter. A keys file that cannot be opened stops
// the start with code 2, and the error names the file.
TEST(HeadlessRun, KeysFileLinesEndWithEnter) {
  const std::string dir = testsupport::MakeTempDir();
  testsupport::WriteFile(dir + "/keys.txt", "li 1,1,1\r\nquit\n");
  const auto r = testsupport::RunGrapheos({"--headless", "--keys-file", dir + "/keys.txt"}, dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const auto missing =
      testsupport::RunGrapheos({"--headless", "--keys-file", dir + "/none.txt"}, dir);
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("none.txt"), std::string::npos) << missing.err;
}

}  // namespace
