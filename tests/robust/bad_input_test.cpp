// Bad input, table by table: numbers at and past the range of Real, malformed numbers (also
// under a German locale), long lines, odd bytes in command files, files that cannot be loaded,
// recording files that cannot take their lines. Each case must leave the program running with
// the system's own message, and every command typed and accepted must reach the recording.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/run.h"

namespace {

using testsupport::Lower;
using testsupport::MessageRow;
using testsupport::MakeTempDir;
using testsupport::ReadFile;
using testsupport::RunGrapheos;
using testsupport::RunResult;
using testsupport::WriteFile;

constexpr const char* kParameterError = "Error in parameter(s)";
constexpr const char* kSyntaxError = "Syntax error in command";

// A run that ends with quit, recording into tmp.drw: it must end normally, with the closing line.
void ExpectNormalEnd(const RunResult& run, const std::string& dir) {
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find(Lower(dir) + "/tmp.drw ready"), std::string::npos) << run.out;
}

std::string Repeated(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

std::string Digits(char digit, int count) { return std::string(static_cast<std::size_t>(count), digit); }

// The environment of a German locale: the system's own if it has one, else one built for the
// test (LOCPATH); empty when this machine can build none.
std::vector<std::string> GermanEnvironment() {
  static const std::vector<std::string> env = [] {
    std::vector<std::string> e = {"LC_ALL=de_DE.UTF-8", "LANG=de_DE.UTF-8"};
    if (std::system("locale -a 2>/dev/null | grep -qi '^de_DE'") == 0) return e;
    const std::string dir = MakeTempDir();
    const std::string make = "localedef -i de_DE -f UTF-8 " + dir + "/de_DE.UTF-8 >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) return std::vector<std::string>{};
    e.push_back("LOCPATH=" + dir);
    return e;
  }();
  return env;
}

struct NumberCase {
  std::string number;
  std::string typedMessage;   // empty: accepted (and recorded as typed)
  std::string fileMessage;    // the same number in a command file
};

std::vector<NumberCase> NumberCases() {
  return {
      {"1.7e38", "", ""},
      {"1e39", kParameterError, kParameterError},
      {"-1e39", kParameterError, kParameterError},
      {"1e-39", "", ""},   // too small for a Real: becomes zero
      {"1e-50", "", ""},
      {"-0", "", ""},
      // 400 digits: the editor takes the first 77 characters of the line (a number far past
      // the range); a command file cuts the line after 255, longer than the tokenizer takes.
      {Digits('9', 400), kParameterError, kSyntaxError},
      {"1e", kParameterError, kParameterError},
      {".", kParameterError, kParameterError},
      {"+", kParameterError, kParameterError},
      {"--1", kParameterError, kParameterError},
      {"1..2", kParameterError, kParameterError},
      {"0x10", kParameterError, kParameterError},
      {"nan", kParameterError, kParameterError},
      {"inf", kParameterError, kParameterError},
      {"2,5", "Syntax for point: po x,y", "Syntax for point: po x,y"},   // a comma separates
  };
}

// Types "po NUMBER,1" for every case, and loads the same line from a command file of its own;
// judges every message row and the recording of the accepted typed lines.
void RunNumberCases(const std::vector<std::string>& env) {
  const std::string dir = MakeTempDir();
  const std::vector<NumberCase> cases = NumberCases();
  std::string keys;
  std::string recorded;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string line = "po " + cases[i].number + ",1";
    const std::string n = std::to_string(i);
    WriteFile(dir + "/n" + n + ".drw", line + "\r\n");
    keys += line + "{Enter}{Shot t" + n + ".txt}ld n" + n + "{Enter}{Shot f" + n + ".txt}";
    if (cases[i].typedMessage.empty()) recorded += "po " + cases[i].number + " 1\r\n";
  }
  keys += "po 3,3{Enter}quit{Enter}";
  recorded += "po 3 3\r\n";
  const RunResult run = RunGrapheos({"--headless", "--keys", keys, "/r"}, dir, env);
  ExpectNormalEnd(run, dir);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(MessageRow(dir + "/t" + n + ".txt"), cases[i].typedMessage)
        << "typed: " << cases[i].number.substr(0, 20);
    EXPECT_EQ(MessageRow(dir + "/f" + n + ".txt"), cases[i].fileMessage)
        << "in a file: " << cases[i].number.substr(0, 20);
  }
  EXPECT_EQ(ReadFile(dir + "/tmp.drw"), recorded);
}

TEST(BadNumbers, RangeAndMalformedNumbers) { RunNumberCases({}); }

TEST(BadNumbers, SameUnderAGermanLocale) {
  const std::vector<std::string> env = GermanEnvironment();
  if (env.empty()) GTEST_SKIP() << "no German locale on this machine and none can be built";
  RunNumberCases(env);
}

// Command files that hold what an editor should never have written. The typed commands around
// the load are recorded whatever the file does.
struct FileCase {
  std::string name;
  std::string contents;
  std::string message;   // the message row after the load
};

TEST(BadCommandFiles, LinesAndBytes) {
  const std::string padded247 = "po 1,1" + std::string(247 - 6, ' ');
  const std::vector<FileCase> cases = {
      {"line of 247", padded247 + "\r\npo 2,2\r\n", ""},
      {"line of 248", padded247 + " \r\npo 2,2\r\n", kSyntaxError},
      {"line of 100000", "po 1,1" + std::string(100000 - 6, '1') + "\r\npo 2,2\r\n", kSyntaxError},
      {"line of 100000 blanks", std::string(100000, ' ') + "\r\npo 2,2\r\n", ""},
      // A NUL is an ordinary character: it is part of the token.
      {"NUL", std::string("po 1,1\0x\r\n", 10) + "po 2,2\r\n", kParameterError},
      {"NUL line", std::string("\0\r\npo 2,2\r\n", 11), ""},
      // Byte 255 ends the line for the tokenizer.
      {"byte 255", "po 1,1\xFFjunk\r\npo 2,2\r\n", ""},
      // Ctrl-Z ends the file: what follows is never read.
      {"Ctrl-Z", "po 1,1\r\n\x1Axx\r\n", ""},
      {"Ctrl-Z in a line", "po 1,1\x1Axx\r\n", ""},
      // A CR without LF is no line end here: it stays in the line, a character of a token.
      {"CR without LF", "po 1,1\rpo 2,2\r", kParameterError},
      {"LF only, last line without end", "po 1,1\npo 2,2", ""},
      {"invalid UTF-8 in a label", "lb 1,1,\xC3\x28 \xFE\xC0\xAF\r\n", ""},
      // The limits count a UTF-8 line's code page 437 bytes: 247 fit, 248 do not.
      {"UTF-8 line of 247", "lb 1,1," + Repeated("\xC3\xA4", 240) + "\r\npo 2,2\r\n", ""},
      {"UTF-8 line of 248", "lb 1,1," + Repeated("\xC3\xA4", 241) + "\r\npo 2,2\r\n", kSyntaxError},
      {"invalid UTF-8 as a keyword", "\xC3\x28 1,1\r\n", "Unknown command (? for help)"},
      {"empty file", "", ""},
  };
  const std::string dir = MakeTempDir();
  std::string keys;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string n = std::to_string(i);
    WriteFile(dir + "/c" + n + ".drw", cases[i].contents);
    keys += "ik red{Enter}ld c" + n + "{Enter}{Shot m" + n + ".txt}";
  }
  const RunResult run = RunGrapheos({"--headless", "--keys", keys + "quit{Enter}", "/r"}, dir);
  ExpectNormalEnd(run, dir);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(MessageRow(dir + "/m" + std::to_string(i) + ".txt"), cases[i].message) << cases[i].name;
  }
  std::string recorded;
  for (std::size_t i = 0; i < cases.size(); ++i) recorded += "ik red\r\n";
  EXPECT_EQ(ReadFile(dir + "/tmp.drw"), recorded);
}

TEST(BadCommandFiles, TypedLineOf100000Bytes) {
  // The editor takes 77 characters and beeps at every other key; the line is accepted as far
  // as it was taken.
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/keys.txt", "po 1,1" + std::string(100000 - 6, ' ') + "\nquit\n");
  const RunResult run = RunGrapheos({"--headless", "--keys-file", "keys.txt", "/r"}, dir);
  ExpectNormalEnd(run, dir);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\a'), 100000 - 77);
  EXPECT_EQ(ReadFile(dir + "/tmp.drw"), "po 1 1\r\n");
}

// Names given to ld that lead to no readable command file: each is "No file" and its path.
TEST(BadCommandFiles, NamesThatAreNoFile) {
  const std::string dir = MakeTempDir();
  ASSERT_EQ(mkdir((dir + "/folder.drw").c_str(), 0755), 0);
  WriteFile(dir + "/secret.drw", "po 1,1\r\n");
  ASSERT_EQ(chmod((dir + "/secret.drw").c_str(), 0), 0);
  const bool root = geteuid() == 0;   // root reads every file
  struct NameCase {
    std::string typed;
    std::string shown;
  };
  std::vector<NameCase> cases = {
      {"folder", dir + "/folder.drw"},
      {"folder.drw", dir + "/folder.drw"},
      {".", dir},
      {"..", dir.substr(0, dir.rfind('/'))},
      {"missing", dir + "/missing.drw"},
      {"missing/x.drw", dir + "/missing/x.drw"},
  };
  if (!root) cases.push_back({"secret", dir + "/secret.drw"});
  std::string keys;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    keys += "po 1,1{Enter}ld " + cases[i].typed + "{Enter}{Shot m" + std::to_string(i) + ".txt}";
  }
  const RunResult run = RunGrapheos({"--headless", "--keys", keys + "quit{Enter}", "/r"}, dir);
  ExpectNormalEnd(run, dir);
  std::string recorded;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(MessageRow(dir + "/m" + std::to_string(i) + ".txt"), "No file " + Lower(cases[i].shown))
        << cases[i].typed;
    recorded += "po 1 1\r\n";
  }
  EXPECT_EQ(ReadFile(dir + "/tmp.drw"), recorded);
}

// A recording file that stops taking lines: the program goes on drawing, recording stops
// without a word, and no " ready" line claims a recording that is not there.
//  - /dev/full refuses every line.
//  - A folder removed while the program runs takes the file's name with it: lines written
//    after that could never be read again, so they count as a failed write. The lines
//    recorded before it were on disk up to that moment (the child that removes the folder
//    copies the file first, to show it).
TEST(BadRecordingFiles, RunGoesOnWithoutTheRecording) {
  const std::string dir = MakeTempDir();
  // The command processor that sh runs: it copies the recording, then removes its folder.
  WriteFile(dir + "/remove.sh", "#!/bin/sh\ncp '" + dir + "/rec/mine.drw' '" + dir +
                                    "/before.drw'\nrm -rf '" + dir + "/rec'\n");
  ASSERT_EQ(chmod((dir + "/remove.sh").c_str(), 0755), 0);
  struct Case {
    std::string name;
    std::string recording;   // the /r parameter
  };
  const Case cases[] = {{"/dev/full", "/r/dev/full"}, {"folder removed", "/rrec/mine.drw"}};
  std::remove((dir + "/before.drw").c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string keys =
        "y{Enter}"   // /dev/full exists: overwrite it
        "ax{Enter}li 1,1,2{Enter}sh{Enter}{Enter}"
        "ik red{Enter}ci 0,0,2{Enter}{Shot after.png}rt{Enter}{Shot rt.txt}quit{Enter}";
    std::remove((dir + "/after.png").c_str());
    ASSERT_EQ(mkdir((dir + "/rec").c_str(), 0755), 0);
    const RunResult run = RunGrapheos({"--headless", "--keys", keys, c.recording}, dir,
                                      {"COMSPEC=" + dir + "/remove.sh"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.find(" ready"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Error closing"), std::string::npos) << run.out;
    // The commands after the loss still draw; rt knows the recording is gone.
    testsupport::Picture after;
    EXPECT_TRUE(testsupport::ReadPng(dir + "/after.png", after));
    EXPECT_EQ(MessageRow(dir + "/rt.txt"), "No recording, use grapheon /r");
  }
  EXPECT_EQ(ReadFile(dir + "/before.drw"), "ax\r\nli 1 1 2\r\n");
  struct stat st{};
  EXPECT_NE(stat((dir + "/rec").c_str(), &st), 0) << "the folder was not removed";
}

}  // namespace
