// Text from today's editors and file systems: command-file lines in UTF-8 or in code page 437,
// file names in UTF-8 on disk and in code page 437 inside the system, the recording in code
// page 437.
#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/run.h"

namespace {

using testsupport::Lower;
using testsupport::MessageRow;
using testsupport::DifferingPixels;
using testsupport::MakeTempDir;
using testsupport::Picture;
using testsupport::ReadFile;
using testsupport::ReadPng;
using testsupport::RunGrapheos;
using testsupport::RunResult;
using testsupport::WriteFile;

// The drawing window inside its frame: what a label changes.
constexpr int kDrawingTop = 9;
constexpr int kDrawingBottom = 331;

// A label line of a command file draws what the same label typed key by key draws.
struct LabelCase {
  std::string name;
  std::string text;    // the label's bytes in the file
  std::string typed;   // the same label in key-script notation ({Code N} for code page 437)
};

TEST(CommandFileText, LabelsInUtf8OrCodePage437) {
  const std::vector<LabelCase> cases = {
      {"UTF-8 greater or equal", "x \xE2\x89\xA5 0", "x {Code 242} 0"},
      {"UTF-8 less or equal", "3x+4y \xE2\x89\xA4 17", "3x+4y {Code 243} 17"},
      {"UTF-8 umlauts", "Kosten f\xC3\xBCr \xC3\x84pfel", "Kosten f{Code 129}r {Code 142}pfel"},
      {"UTF-8 Greek and degree", "\xCE\xB1 = 30\xC2\xB0", "{Code 224} = 30{Code 248}"},
      {"UTF-8 the code page lacks", "5 \xE2\x82\xAC a\xF0\x9F\x98\x80", "5 ? a?"},
      {"code page 437 bytes", "\x84pfel \x94l \xF2", "{Code 132}pfel {Code 148}l {Code 242}"},
      // Code page 437 bytes that form UTF-8 (the glyphs of 0xC3 0xA4) read as UTF-8: a rare
      // ambiguity the system accepts.
      {"code page 437 bytes that are UTF-8", "\xC3\xA4", "{Code 132}"},
      // One invalid sequence makes the whole line code page 437, its UTF-8 included.
      {"UTF-8 and a stray byte", "\xE2\x89\xA5 \x84", "{Code 226}{Code 137}{Code 165} {Code 132}"},
  };
  const std::string dir = MakeTempDir();
  std::string keys;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string n = std::to_string(i);
    WriteFile(dir + "/c" + n + ".drw", "lb 1,1," + cases[i].text + "\r\n");
    keys += "nw{Enter}ld c" + n + "{Enter}{Shot f" + n + ".png}nw{Enter}lb 1,1," + cases[i].typed +
            "{Enter}{Shot t" + n + ".png}";
  }
  const RunResult run = RunGrapheos({"--headless", "--keys", keys + "nw{Enter}{Shot empty.png}quit{Enter}"}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Picture empty;
  ASSERT_TRUE(ReadPng(dir + "/empty.png", empty));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const std::string n = std::to_string(i);
    Picture fromFile, typed;
    ASSERT_TRUE(ReadPng(dir + "/f" + n + ".png", fromFile));
    ASSERT_TRUE(ReadPng(dir + "/t" + n + ".png", typed));
    std::string first;
    EXPECT_EQ(DifferingPixels(fromFile, typed, &first, kDrawingTop, kDrawingBottom), 0) << first;
    EXPECT_GT(DifferingPixels(typed, empty, nullptr, kDrawingTop, kDrawingBottom), 0) << "nothing drawn";
  }
}

// A label typed with symbols is recorded as code page 437 bytes, and the recording draws it
// again as typed.
TEST(CommandFileText, RecordingStaysCodePage437) {
  const std::string dir = MakeTempDir();
  const RunResult typed = RunGrapheos(
      {"--headless", "--keys", "lb 1,1,x≥0 für{Enter}{Shot typed.png}quit{Enter}", "/rrec.drw"}, dir);
  ASSERT_EQ(typed.exitCode, 0) << typed.err;
  EXPECT_EQ(ReadFile(dir + "/rec.drw"), "lb 1 1 x\xF2" "0 f\x81r\r\n");
  const RunResult loaded = RunGrapheos({"--headless", "--run", "rec.drw", "--screenshot", "loaded.png"}, dir);
  ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
  Picture a, b;
  ASSERT_TRUE(ReadPng(dir + "/typed.png", a));
  ASSERT_TRUE(ReadPng(dir + "/loaded.png", b));
  EXPECT_EQ(DifferingPixels(a, b, nullptr, kDrawingTop, kDrawingBottom), 0);
}

// File names: UTF-8 on disk, code page 437 inside. Each name is loaded typed as a user types
// it (also in the other letter case), listed with its glyphs, found by a mask, recorded into
// from the command line and then refused to ld as the file in use.
struct NameCase {
  std::string onDisk;   // the file's name, UTF-8
  std::string typed;    // what the user types to ld it (key-script notation)
  std::string shown;    // the name as the listing shows it (the shot's UTF-8 of code page 437)
  bool loads;           // ld finds it
};

std::vector<NameCase> NameCases() {
  return {
      {"äpfel.drw", "äpfel", "äpfel.drw", true},
      {"äpfel.drw", "ÄPFEL", "äpfel.drw", true},
      {"été.drw", "ÉTÉ", "été.drw", true},
      {"straße.drw", "STRAßE", "straße.drw", true},
      {"año.drw", "AÑO", "año.drw", true},
      // A character code page 437 lacks shows as '?', and no name typed can reach it.
      {"€uro.drw", "?uro", "?uro.drw", false},
  };
}

TEST(FileNameText, LoadAndList) {
  const std::string dir = MakeTempDir();
  const std::vector<NameCase> cases = NameCases();
  std::string keys;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    WriteFile(dir + "/" + cases[i].onDisk, "li 2,3,6\r\nlb 1,1,loaded\r\n");
    keys += "ld " + cases[i].typed + "{Enter}{Shot m" + std::to_string(i) + ".txt}";
  }
  keys += "di{Enter}*.drw{Enter}{Shot list.txt}Ä*{Enter}{Shot masked.txt}0{Enter}quit{Enter}";
  const RunResult run = RunGrapheos({"--headless", "--keys", keys}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string list = ReadFile(dir + "/list.txt");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].onDisk + " typed " + cases[i].typed);
    const std::string message = MessageRow(dir + "/m" + std::to_string(i) + ".txt");
    if (cases[i].loads) {
      EXPECT_EQ(message, "");
    } else {
      EXPECT_EQ(message, "No file " + Lower(dir) + "/" + cases[i].shown);
    }
    const std::size_t at = list.find(cases[i].shown);
    ASSERT_NE(at, std::string::npos) << list;
    EXPECT_TRUE(list[at + cases[i].shown.size()] == ' ' || list[at + cases[i].shown.size()] == '\n');
  }
  const std::string masked = ReadFile(dir + "/masked.txt");
  EXPECT_NE(masked.find("\näpfel.drw\n   1 files, 0 directories"), std::string::npos) << masked;
}

TEST(FileNameText, RecordFromTheCommandLine) {
  for (const NameCase& c : NameCases()) {
    SCOPED_TRACE(c.onDisk + " typed " + c.typed);
    const std::string dir = MakeTempDir();
    // The command line gives the name in UTF-8, as the file system shows it.
    const RunResult run = RunGrapheos(
        {"--headless", "--keys", "li 1,1,1{Enter}ld " + c.typed + "{Enter}{Shot m.txt}quit{Enter}", "/r" + c.onDisk},
        dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // On disk under its UTF-8 name; a character the code page lacks became '?'.
    const std::string stored = c.loads ? c.onDisk : c.shown;
    EXPECT_EQ(ReadFile(dir + "/" + stored), "li 1 1 1\r\n");
    // Standard output is UTF-8 as well.
    EXPECT_NE(run.out.find(Lower(dir) + "/" + c.shown + " ready"), std::string::npos) << run.out;
    // Typed in either letter case, the name is the recording file's.
    EXPECT_EQ(MessageRow(dir + "/m.txt"), Lower(dir) + "/" + c.shown + " in use");
  }
}

}  // namespace
