// The command language as a user meets it: the program run headless with key scripts,
// judged by the command window's text, the beeps on standard output and the screen's pixels.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "calculator/calculator.h"
#include "command/command.h"
#include "platform/screen.h"
#include "program/shared.h"
#include "support/run.h"

namespace grapheos {
namespace {

using testsupport::MakeTempDir;
using testsupport::Picture;
using testsupport::ReadFile;
using testsupport::ReadPng;
using testsupport::RunGrapheos;
using testsupport::WriteFile;

// Counts the BEL bytes in the captured standard output. Each beep of the run shows up there as one
// '\a', so the count is the number of beeps.
int Beeps(const std::string& out) { return static_cast<int>(std::count(out.begin(), out.end(), '\a')); }

// The two rows of a text shot of the command window.
struct Rows {
  // prompt is the first row of the shot and message the second. Either is empty when the shot has
  // no such text.
  std::string prompt, message;
};
// Splits the shot at its first newline. Without a newline the whole text is the prompt and the
// message stays empty. One trailing newline is dropped from the message, so ">\nNo file\n" gives
// prompt ">" and message "No file", ready to compare with a case's expected text.
Rows ReadRows(const std::string& path) {
  const std::string text = ReadFile(path);
  Rows rows;
  const std::size_t nl = text.find('\n');
  rows.prompt = text.substr(0, nl);
  if (nl != std::string::npos) {
    rows.message = text.substr(nl + 1);
    if (!rows.message.empty() && rows.message.back() == '\n') rows.message.pop_back();
  }
  return rows;
}

// Types each case's line at the prompt and shots the command window after it as <i>.txt in
// `dir`, then quits.
template <typename Case>
testsupport::RunResult TypeEachWithShot(const std::string& dir, const std::vector<Case>& cases) {
  std::string keys;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Shot i is taken right after line i, so file i.txt belongs to cases[i]. For the lines "xx"
    // and "ax" the script is "xx{Enter}{Shot 0.txt}ax{Enter}{Shot 1.txt}quit{Enter}".
    keys += cases[i].line + "{Enter}{Shot " + std::to_string(i) + ".txt}";
  }
  // The closing quit lets the run end normally, which the tests check through an exit code of 0.
  keys += "quit{Enter}";
  return RunGrapheos({"--headless", "--keys", keys}, dir);
}

// Builds the message an ad command is expected to show with SumText, so the expectation follows
// the calculator's own number format. The vector is taken by value so its data() can be passed on.
std::string Sum(std::vector<Real> values) {
  return SumText(values.data(), static_cast<int>(values.size()));
}

// The lower-case full path that messages show for a name in `dir`.
std::string Shown(const std::string& dir, const std::string& name) {
  // Messages print paths in lower case, so the expected text lowercases the whole path, the
  // directory included.
  return LowerCase(dir + "/" + name);
}

// Does the 8 x 8 cell at screen (x, y) show `text` in `color` on black, glyph for glyph?
bool ShowsText(const Picture& p, int x, int y, std::string_view text, int color) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto& glyph = platform::kFont8x8[static_cast<unsigned char>(text[i])];
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) {
        // Bit 7 of each glyph row is the leftmost column: c 0 tests 0x80 and c 7 tests 0x01. A set
        // bit wants the ink colour, a clear one black.
        const int want = (glyph[r] & (0x80 >> c)) ? color : 0;
        const int px = x + 8 * static_cast<int>(i) + c;
        if (px >= 639) continue;   // clipped at the window's edge
        if (p.at(px, y + r) != want) return false;
      }
    }
  }
  return true;
}

// Row r of the drawing window as the help writes it (column 0 at x 2, row 0 at y 9).
bool HelpRowShows(const Picture& p, int row, std::string_view text) {
  // Row r of the help is drawn in colour 14 from x 2 at y 9 + 8r, so row 0 sits at y 9 and row 39
  // at y 321.
  return ShowsText(p, 2, 9 + 8 * row, text, 14);
}

// One line typed at the prompt and the exact message row it must leave.
struct Rejection {
  std::string line;
  std::string message;
};

// Every case must beep exactly once and leave an empty prompt. Pairs mark the edges: "li
// 0.0009,-0.0009,6" counts as division by zero while "li 0.001,0,1" among the accepted cases
// draws. Likewise sc refuses 0.0009 and 100001 but accepts 0.001 and 100000. "ad" with 25 numbers
// makes 26 tokens, one past the 25 the tokenizer takes, so it is a syntax error and not a
// parameter error. "ld nothere" gets .drw added, while "ld nothere." keeps its trailing dot.
TEST(Interpreter, EveryRejectionShowsItsMessageAndBeeps) {
  const std::string dir = MakeTempDir();
  const std::vector<Rejection> cases = {
      {"xx", "Unknown command (? for help)"},
      {"axe", "Unknown command (? for help)"},
      {"lin 1,2,3", "Unknown command (? for help)"},
      {"ad 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25",
       "Syntax error in command"},
      {"help me", "Error in parameter(s)"},
      {"li 2,3x,6", "Error in parameter(s)"},
      {"lb 1,2", "Error in parameter(s)"},
      {"l2 1", "Syntax for y=a+kx: l2 a,k"},
      {"li 2,3", "Syntax for ax+by=c: li a,b,c"},
      {"li 0,0,6", "Division by zero"},
      {"li 0.0009,-0.0009,6", "Division by zero"},
      {"br 1,2", "Syntax for bar: br x,y,n"},
      {"po 1", "Syntax for point: po x,y"},
      {"pi 1,2,3", "Syntax for pixel: pi x,y"},
      {"ci 1,2", "Syntax for circle: ci x,y,r"},
      {"tr 1,2", "Syntax for triangle: tr x,y,r"},
      {"ar 1,2,3,4", "Syntax for arc: ar x,y,angl1,angl2,r"},
      {"fi 1", "Syntax for fill: fi x,y [,p] [,c]"},
      {"fi 1,1,1,xx", "Unknown color xx in fill: fi x,y [,p] [,c]"},
      {"fi 1,1,1,red,5", "Syntax for fill: fi x,y [,p] [,c]"},
      {"lb", "Syntax for label: lb x,y,text"},
      {"sg 1,2,3", "Syntax for segment: sg x1,y1,x2,y2"},
      {"ik", "Unknown color"},   // then 32 blanks, which the shot trims
      {"ik purple", "Unknown color purple"},
      {"sc 1", "Syntax for scaling factors: sc fx,fy"},
      {"sc 0.0009,1", "Scaling out of range"},
      {"sc 1,100001", "Scaling out of range"},
      {"or 1,2,3", "Syntax for origin: or xp,yp"},
      {"or -1,0", "Origin out of bounds [0,0]..[1500,1000]"},
      {"or 0,1000.5", "Origin out of bounds [0,0]..[1500,1000]"},
      {"no 1", "Syntax for notching: no xp,yp"},
      {"no 0,5", "Notching out of bounds [0,0]..[500,500]"},
      {"no 5,501", "Notching out of bounds [0,0]..[500,500]"},
      {"ld a,b", "Syntax for loading: ld filename"},
      {"ld", "No filename"},
      {"ld CON", "con not acceptable"},
      {"ld nothere", "No file " + Shown(dir, "nothere.drw")},
      {"ld nothere.", "No file " + Shown(dir, "nothere.")},
      {"eq 1,2,3", "Syntax for equation: eq x1,y1,x2,y2"},
      {"es 1,2,3,4", "Syntax for equation: eq x1,y1,x2,y2,sc"},
      {"sv 1,2,3,4,5", "Syntax: sv a1,b1,c1,a2,b2,c2"},
      {"ic 1,2", "Syntax for intercept: ic a,b,c"},
      {"ad 1", "Syntax for addition: ad a,b,..."},
      {"sb 1", "Syntax for subtraction: sb a,b"},
      {"ml 1", "Syntax for multiplication: ml a,b"},
      {"dv 1,2,3", "Syntax for division: dv a,b"},
      {"cr 1,2,3", "Syntax for cross product: cr a,b,c,d"},
      {"di 1", "Syntax for directory: di"},
      {"sh 1", "Syntax for msdos shell: sh"},
      {"rt", "No recording, use grapheon /r"},
  };
  const auto run = TypeEachWithShot(dir, cases);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // One beep per case in total, so no rejection may stay silent or beep twice.
  EXPECT_EQ(Beeps(run.out), static_cast<int>(cases.size()));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Rows rows = ReadRows(dir + "/" + std::to_string(i) + ".txt");
    // The rejected line is gone from the prompt, and only ">" remains.
    EXPECT_EQ(rows.prompt, ">") << cases[i].line;
    EXPECT_EQ(rows.message, cases[i].message) << cases[i].line;
  }
}

// A line the interpreter takes, and the message row it leaves.
struct Accepted {
  std::string line;
  std::string message;   // the message row afterwards
};

// None of these lines may beep. An empty line, or one of separators only, leaves the previous sum
// on the message row, drawing commands clear it, and sc reports its factors. The scaling, origin
// and notching cases sit on the limits that the rejection test crosses, and "SC" shows the keyword
// is read without regard to case.
TEST(Interpreter, AcceptedCommandsAndTheirEndings) {
  const std::string dir = MakeTempDir();
  const std::vector<Accepted> cases = {
      {"ad 1,2", Sum({1, 2})},
      {"", Sum({1, 2})},                  // an empty line keeps the message row
      {" ,, , ", Sum({1, 2})},            // so does a line of separators
      {"ad 1,2,3", Sum({1, 2, 3})},
      {"li 0.001,0,1", ""},               // draws, and clears the row
      {"ad 2,2", Sum({2, 2})},
      {"st", ""},
      {"ax 5", ""},                       // the plain axes with an ignored argument
      {"sc 0.001,100000", "Scaling factors set to 0.001,100000"},
      {"SC 1,1", "Scaling factors set to 1,1"},
      {"or 1500,1000", ""},
      {"or 0,0", ""},
      {"no 1,1", ""},
      {"no 500,500", ""},
      {"nw", ""},
      {"fi 1,1,1,red", ""},
      {"lb 1,1,Hi", ""},
      {"ad 1e1,2.5", Sum({10, 2.5})},
  };
  const auto run = TypeEachWithShot(dir, cases);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Beeps(run.out), 0);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Rows rows = ReadRows(dir + "/" + std::to_string(i) + ".txt");
    // Only the message row is compared here; the prompt is not checked.
    EXPECT_EQ(rows.message, cases[i].message) << i << ": " << cases[i].line;
  }
}

// One editing case. Each case runs in its own process and directory, so the recall line and the
// beep count start fresh.
struct EditCase {
  std::string name;
  std::string keys;      // typed at the first prompt; a shot and "{Esc}quit{Enter}" follow
  std::string prompt;    // the prompt row at the shot
  std::string message;   // the message row at the shot
  int beeps;             // over the whole run, the Esc that ends it included
};

TEST(Editor, KeysOfTheCommandWindow) {
  // Here 77 characters after ">" fill the line; the next case shows a 78th refused with one beep.
  const std::string a77(77, 'a');
  // The beep counts include the closing Esc, which beeps on an empty line and is silent on a line
  // with text. So "{Up}" with nothing to recall counts 2, for Up and Esc, and "{Left}{Right}"
  // counts 3. "{Home}{End}" counts 1, only the Esc, as Home and End are silent there.
  const std::vector<EditCase> cases = {
      {"77 characters fit", a77, ">" + a77, "", 0},
      {"the 78th beeps", a77 + "b", ">" + a77, "", 1},
      {"Up with an empty recall line", "{Up}", ">", "", 2},
      {"Up after Enter on an empty line", "{Enter}{Up}", ">", "", 2},
      {"Esc then Up brings the line back", "abc{Esc}{Up}", ">abc", "", 0},
      {"Up after Enter recalls the line", "ad 1,2{Enter}{Up}", ">ad 1,2", Sum({1, 2}), 0},
      {"Esc on an empty line", "{Esc}x", ">x", "", 1},
      {"Home and End on an empty line", "{Home}{End}", ">", "", 1},
      {"Left and Right on an empty line", "{Left}{Right}", ">", "", 3},
      {"Right at the end", "ab{Right}", ">ab", "", 1},
      {"Del at the end is silent", "ab{Del}", ">ab", "", 0},
      {"Del under the cursor", "abc{Left}{Left}{Del}", ">ac", "", 0},
      {"Backspace", "abc{Left}{Backspace}", ">ac", "", 0},
      {"Backspace at the start", "ab{Home}{Backspace}", ">ab", "", 1},
      {"insert at Home", "ab{Home}c", ">cab", "", 0},
      {"insert in the middle", "ac{Left}b", ">abc", "", 0},
      {"Tab beeps", "a{Tab}b", ">ab", "", 1},
      {"other control codes beep", "a{Code 1}{Code 255}b", ">ab", "", 2},
      {"a lone prefix is ignored", "a{Prefix}b", ">ab", "", 0},
      {"other extended keys beep", "a{F1}{PgUp}{Ins}b", ">ab", "", 3},
      {"Ctrl-C", "ab{Ctrl-C}", ">ab", "Use quit or exit to leave the program", 1},
      {"Ctrl-Break", "{Ctrl-Break}x", ">x", "Use quit or exit to leave the program", 1},
  };
  for (const EditCase& c : cases) {
    const std::string dir = MakeTempDir();
    // The case's keys are followed by a shot, then Esc to empty the line and quit to end the run.
    const auto run = RunGrapheos(
        {"--headless", "--keys", c.keys + "{Shot s.txt}{Esc}quit{Enter}"}, dir);
    ASSERT_EQ(run.exitCode, 0) << c.name << run.err;
    const Rows rows = ReadRows(dir + "/s.txt");
    EXPECT_EQ(rows.prompt, c.prompt) << c.name;
    EXPECT_EQ(rows.message, c.message) << c.name;
    EXPECT_EQ(Beeps(run.out), c.beeps) << c.name;
  }
}

TEST(Editor, SilentSwitchSilencesTheEditor) {
  // On an empty line Up, Tab and Left would each beep, and "xx" is an unknown command, which beeps
  // too. Under /s the whole run must stay silent.
  const auto run = RunGrapheos({"--headless", "--keys", "{Up}{Tab}{Left}xx{Enter}quit{Enter}", "/s"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Beeps(run.out), 0);
}

// After "abc" and Left the cursor is on 'c', column 3 of ">abc", at x 8 * 3 + 2 = 26. After End it
// is on the empty column 4 at x 34.
TEST(Editor, CharacterUnderTheCursorIsBlackInTheBlock) {
  const std::string dir = MakeTempDir();
  const auto run = RunGrapheos(
      {"--headless", "--keys", "abc{Left}{Shot on.png}{End}{Shot after.png}{Esc}quit{Enter}"},
      dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Picture on, after;
  ASSERT_TRUE(ReadPng(dir + "/on.png", on));
  ASSERT_TRUE(ReadPng(dir + "/after.png", after));
  // Column c of the command window starts at screen x = 8c + 2; row 0 at y = 333.
  const int y = 333;
  const auto& glyph = platform::kFont8x8[static_cast<unsigned char>('c')];
  for (int r = 0; r < 8; ++r) {
    for (int col = 0; col < 8; ++col) {
      const bool ink = glyph[r] & (0x80 >> col);
      // The block covers glyph rows 1 to 6. Rows 0 and 7 stay black, ink included.
      const bool inBlock = r >= 1 && r <= 6;
      const int want = inBlock && !ink ? 14 : 0;   // the character itself is black throughout
      EXPECT_EQ(on.at(26 + col, y + r), want) << "row " << r << " column " << col;
    }
  }
  // With the cursor moved on, "abc" is drawn normally again in colour 14.
  EXPECT_TRUE(ShowsText(after, 2, y, ">abc", 14));
  for (int r = 0; r < 8; ++r) {
    for (int col = 0; col < 8; ++col) {
      EXPECT_EQ(after.at(34 + col, y + r), (r >= 1 && r <= 6) ? 14 : 0);   // empty block
    }
  }
}

// Processing stops at "st", at "stop" in any case, at Ctrl-Z and at the first rejected line, so a
// later "ad 9,9" must never show. "st 1", " st" and "st " are not stops, and the file goes on past
// them.
TEST(CommandFiles, FormatOfTheFile) {
  const std::string dir = MakeTempDir();
  struct FileCase {
    std::string name;
    std::string contents;
    std::string message;   // the message row when the file has run
  };
  // 3 << 20 is 3145728 bytes, far longer than the 255-byte line the cases below show being cut.
  const std::string big(3 << 20, 'x');
  // In "255-byte cut", "ad 3,4 !" and 247 x make 255 bytes, and the "ad 9,9" after them on the
  // same line is not run as a new line. In "megabyte line" the rest is skipped up to the line end,
  // and the "ad 4,8" on the next line runs. "ad 3,5," with 240 blanks is 247 bytes and runs, while
  // one blank more is a syntax error: the same 247-byte limit the tokenizer tests show. The Ctrl-Z
  // literal is split so "ad" is not read as hex digits of the escape. The zero-byte case gives its
  // length so the string keeps the embedded zero.
  const std::vector<FileCase> cases = {
      {"crlf", "ad 1,2\r\nad 2,3\r\n", Sum({2, 3})},
      {"no line end", "ad 1,2\nad 2,4", Sum({2, 4})},
      {"comments", "ad 1,5\n! ad 9,9\nad 1,6 ! ad 9,9\n   \t\n\n", Sum({1, 6})},
      {"blank comment", "ad 1,7\n   ! comment\n", Sum({1, 7})},
      {"stop", "ad 1,8\nST\nad 9,9\n", ""},
      {"stop lower", "ad 1,8\nstop\nad 9,9\n", ""},
      {"not a stop", "ad 1,9\nst 1\n st\nst \nad 2,9\n", Sum({2, 9})},
      {"ctrl-z", "ad 3,1\n\x1A" "ad 9,9\n", Sum({3, 1})},
      {"tabs", "ad\t3,\t2\n", Sum({3, 2})},
      {"label with a bang", "lb 1,1,Hi!there\nad 3,3\n", Sum({3, 3})},
      {"255-byte cut", "ad 3,4 !" + std::string(247, 'x') + "ad 9,9\n", Sum({3, 4})},
      {"247 characters", "ad 3,5," + std::string(240, ' ') + "\n", Sum({3, 5})},
      {"248 characters", "ad 3,5," + std::string(241, ' ') + "\nad 9,9\n",
       "Syntax error in command"},
      {"end mark in a line", "ad 3,6 \xFF x y\n", Sum({3, 6})},
      {"bytes 0 and invalid UTF-8", std::string("ad 3,7\n\x00\x01\xC3\x28\n", 11), "Unknown command (? for help)"},
      {"megabyte line", "ad 3,8 !" + big + "ad 9,9\nad 4,8\n", Sum({4, 8})},
      {"megabyte command", "ad 3,8\n" + big + "\nad 4,8\n", "Syntax error in command"},
      {"ld inside", "ad 4,1\nld other\nad 9,9\n", "Unknown command (? for help)"},
      {"error on line 3", "ad 4,2\nad 4,3\nad 1,x\nad 9,9\n", "Error in parameter(s)"},
      {"syntax error on line 3", "ad 4,2\nad 4,3\nad,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25\nad 9,9\n",
       "Syntax error in command"},
      {"empty", "", ""},
  };
  std::string keys;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string file = "f" + std::to_string(i) + ".drw";
    // The file is written as f<i>.drw but loaded as f<i>, relying on ld adding the extension to a
    // name without a dot.
    WriteFile(dir + "/" + file, cases[i].contents);
    // nw first clears the row, so a file that shows nothing leaves it empty.
    keys += "nw{Enter}ld f" + std::to_string(i) + "{Enter}{Shot " + std::to_string(i) + ".txt}";
  }
  keys += "quit{Enter}";
  const auto run = RunGrapheos({"--headless", "--keys", keys}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Rows rows = ReadRows(dir + "/" + std::to_string(i) + ".txt");
    // Both rows are checked: the message for the file's outcome, and a bare prompt.
    EXPECT_EQ(rows.message, cases[i].message) << cases[i].name;
    EXPECT_EQ(rows.prompt, ">") << cases[i].name;
  }
}

// "ld optima" must find Optima.DRW on disk, so names match regardless of case. A name with a dot,
// even "./plain", gets no extension, a folder named sub.drw counts as no file, and Clock$ is
// refused.
TEST(CommandFiles, NamesAndRefusals) {
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/Optima.DRW", "ad 5,5\n");
  WriteFile(dir + "/plain", "ad 5,6\n");
  // The directory gives "ld sub" an entry named sub.drw that is not a file.
  ASSERT_EQ(mkdir((dir + "/sub.drw").c_str(), 0755), 0);   // a folder named like a command file
  std::string keys =
      "ld optima{Enter}{Shot 0.txt}"
      "ld plain.{Enter}{Shot 1.txt}"    // a dot anywhere: no extension added
      "ld sub{Enter}{Shot 2.txt}"
      "ld ./plain{Enter}{Shot 3.txt}"
      "ld Clock${Enter}{Shot 4.txt}"
      "quit{Enter}";
  const auto run = RunGrapheos({"--headless", "--keys", keys}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadRows(dir + "/0.txt").message, Sum({5, 5}));
  EXPECT_EQ(ReadRows(dir + "/1.txt").message, "No file " + Shown(dir, "plain."));
  EXPECT_EQ(ReadRows(dir + "/2.txt").message, "No file " + Shown(dir, "sub.drw"));
  EXPECT_EQ(ReadRows(dir + "/3.txt").message, Sum({5, 6}));
  EXPECT_EQ(ReadRows(dir + "/4.txt").message, "clock$ not acceptable");
  // There are three beeps: the two missing files and the refused name. The loads of optima and
  // ./plain are silent.
  EXPECT_EQ(Beeps(run.out), 3);
}

TEST(CommandFiles, UnreadableFileIsNoFile) {
  // Root can read a file whose mode is 0, so the case cannot arise there.
  if (geteuid() == 0) GTEST_SKIP() << "every file is readable for root";
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/secret.drw", "ad 1,1\n");
  // Mode 0 leaves the file present but unreadable, and the expected message is the same as for a
  // missing file.
  ASSERT_EQ(chmod((dir + "/secret.drw").c_str(), 0), 0);
  const auto run = RunGrapheos({"--headless", "--keys", "ld secret{Enter}{Shot s.txt}quit{Enter}"}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadRows(dir + "/s.txt").message, "No file " + Shown(dir, "secret.drw"));
}

// With /r and no name the recording goes to tmp.drw in the working directory, as the expected path
// shows. Recorded lines are normalised: the keyword in lower case, runs of separators as one
// blank, label text as typed, and each line ended with CR LF. The calculator commands leave no
// line, nor do the rejected "xx" and "li 0,0,1", the rt toggles or the refused ld, while eq is
// recorded. Loading the recording's own file is refused as in use, whether recording is on or off
// at the time.
TEST(Recording, SessionIsRecordedAndReplaysToTheSamePicture) {
  const std::string dir = MakeTempDir();
  // The command typed while recording is off redraws the axes already there, so the
  // session's picture is what the recording can rebuild.
  const std::string session =
      "rt{Enter}{Shot off.txt}"
      "ax{Enter}"
      "rt{Enter}{Shot on.txt}"
      "li 2 ,, 3 ,6{Enter}"
      "ik   red{Enter}"
      "SG 0,0 ,  3,3{Enter}"
      "tr 2,2,1{Enter}"
      "ad 1,2{Enter}ml 2,3{Enter}dv 1,2{Enter}sb 1,2{Enter}cr 1,2,3,4{Enter}"
      "eq 0,0,1,1{Enter}"
      "lb -1,2,Two Words{Enter}"
      "xx{Enter}li 0,0,1{Enter}"
      "ld tmp{Enter}{Shot inuse.txt}"
      "rt{Enter}ld tmp.drw{Enter}{Shot inuse2.txt}rt{Enter}"
      "li 1,1,2{Enter}ik 3{Enter}po 1,1{Enter}{Shot session.png}quit{Enter}";
  // /r starts the recording before the first key, which is why the first rt reports OFF.
  const auto run = RunGrapheos({"--headless", "--keys", session, "/r"}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string path = Shown(dir, "tmp.drw");
  EXPECT_EQ(ReadRows(dir + "/off.txt").message, "Recording toggled OFF");
  EXPECT_EQ(ReadRows(dir + "/on.txt").message, "Recording toggled ON");
  EXPECT_EQ(ReadRows(dir + "/inuse.txt").message, path + " in use");
  EXPECT_EQ(ReadRows(dir + "/inuse2.txt").message, path + " in use");
  EXPECT_EQ(ReadFile(dir + "/tmp.drw"),
            "li 2 3 6\r\nik red\r\nsg 0 0 3 3\r\ntr 2 2 1\r\neq 0 0 1 1\r\n"
            "lb -1 2 Two Words\r\nli 1 1 2\r\nik 3\r\npo 1 1\r\n");
  // The "ready" line naming the recording appears on standard output by the end of the run.
  EXPECT_NE(run.out.find(path + " ready"), std::string::npos) << run.out;

  // The recording, loaded into a fresh run, draws the session's picture.
  const std::string replayDir = MakeTempDir();
  // The recording is copied into a fresh directory, so the replay starts from a new run with
  // nothing but that file.
  WriteFile(replayDir + "/tmp.drw", ReadFile(dir + "/tmp.drw"));
  const auto replay = RunGrapheos(
      {"--headless", "--keys", "ld tmp{Enter}{Shot replay.png}quit{Enter}"}, replayDir);
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  Picture a, b;
  ASSERT_TRUE(ReadPng(dir + "/session.png", a));
  ASSERT_TRUE(ReadPng(replayDir + "/replay.png", b));
  // The two screens must match pixel for pixel in their colour indexes.
  EXPECT_TRUE(a.index == b.index);
}

// A seven-word label is recorded with its first five words only. The commands run by "ld f", and
// the ld itself, leave no line. "Label,1,2,Lower CASE" has a comma after the keyword, so
// normalising lowercases its label text too. "/rMine.DRW" records into mine.drw.
TEST(Recording, LongLabelKeepsFiveWordsAndFilesAreNotRecorded) {
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/f.drw", "sg 1,1,2,2\n");
  const auto run = RunGrapheos(
      {"--headless", "--keys",
       "lb 1,2,One Two Three Four Five Six Seven{Enter}ld f{Enter}"
       "Label,1,2,Lower CASE{Enter}quit{Enter}",
       "/rMine.DRW"},
      dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadFile(dir + "/mine.drw"),
            "lb 1 2 One Two Three Four Five\r\nlabel 1 2 lower case\r\n");
}

// The first run answers the overwrite question with an empty line. The second types "yes", which
// is refused, and then "y".
TEST(Recording, OverwriteQuestion) {
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/old.drw", "keep\r\n");
  // An empty answer is the default, no: the file is untouched and rt reports no recording.
  auto run = RunGrapheos({"--headless", "--keys", "{Enter}rt{Enter}{Shot rt.txt}ax{Enter}quit{Enter}",
                          "/rold.drw"}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadFile(dir + "/old.drw"), "keep\r\n");
  // The question is written to standard output with the lowercased path and N shown as the
  // default.
  EXPECT_NE(run.out.find(Shown(dir, "old.drw") + " already exists, overwrite (N,y)? "),
            std::string::npos) << run.out;
  EXPECT_EQ(ReadRows(dir + "/rt.txt").message, "No recording, use grapheon /r");
  // No " ready" line appears, since no recording was started.
  EXPECT_EQ(run.out.find(" ready"), std::string::npos);

  // "yes" is refused with a beep even under /s; then y overwrites.
  run = RunGrapheos({"--headless", "--keys", "yes{Enter}y{Enter}ax{Enter}quit{Enter}", "/s",
                     "/rold.drw"}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The single beep is the refusal of "yes", which /s does not silence.
  EXPECT_EQ(Beeps(run.out), 1);
  // Overwriting starts the file empty, and only "ax" was typed after it, so the file holds that
  // one line.
  EXPECT_EQ(ReadFile(dir + "/old.drw"), "ax\r\n");
  EXPECT_NE(run.out.find(Shown(dir, "old.drw") + " ready"), std::string::npos);
}

TEST(Recording, WriteErrorStopsRecordingSilently) {
  // /dev/full takes the file but refuses every line.
  const auto run = RunGrapheos(
      {"--headless", "--keys", "y{Enter}ax{Enter}li 1,2,3{Enter}rt{Enter}{Shot rt.txt}quit{Enter}",
       "/r/dev/full"});
  // The leading "y" answers the overwrite question, since /dev/full already exists.
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Neither the ready line nor a closing error appears: the recording ends without a report.
  EXPECT_EQ(run.out.find(" ready"), std::string::npos);
  EXPECT_EQ(run.out.find("Error closing"), std::string::npos);
  EXPECT_EQ(Beeps(run.out), 1);   // only rt's answer
}

TEST(Recording, DeviceNameIsRefused) {
  // /rCON is refused at the start with one beep, yet the run goes on to quit and exits with 0.
  const auto run = RunGrapheos({"--headless", "--keys", "quit{Enter}", "/rCON"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("\ncon not acceptable for recording"), std::string::npos) << run.out;
  EXPECT_EQ(Beeps(run.out), 1);
}

TEST(Recording, UncreatableFileStopsTheStart) {
  const std::string dir = MakeTempDir();
  // The folder nodir does not exist, so the file cannot be created. The message gives the
  // lowercased full path, and the run still exits with 0.
  const auto run = RunGrapheos({"--headless", "--keys", "quit{Enter}", "/rnodir/x.drw"}, dir);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("Cannot open " + Shown(dir, "nodir/x.drw")), std::string::npos)
      << run.out;
}

// Page 1 as the user reads it: row, text.
const HelpLine kPage1[] = {
    {0, "Graphics commands:"},
    {1, " ax           (redraw AXes)"},
    {2, " ax5          (notch AXes at 5 units)"},
    {3, " cl           (CLear without resetting)"},
    {4, " fi x,y[,p,c] (FIll at seed x,y)"},
    {5, " gr           (draw dotted GRid)"},
    {6, " gr1          (draw pixel GRid)"},
    {7, " ik color     (InK color [0 1 2 .. e])"},
    {8, " lb x,y,text  (LaBel)"},
    {9, " ld name      (LoaD data from file)"},
    {10, " li a,b,c     (draw LIne ax + by = c)"},
    {11, " l2 a,k       (draw Line y = a + kx)"},
    {12, " no xpix,ypix (change NOtching)"},
    {13, " nw           (NeW: clear and reset)"},
    {14, " or xpix,ypix (relocate ORigin)"},
    {15, " po x,y       (indicate POint at x,y)"},
    {16, " quit (exit)  (QUIT the program)"},
    {17, " sg x1,y1,x2,y2 (draw SeGment)"},
    {18, " sc fx,fy     (reset SCaling factors)"},
    {19, " tr x,y,r     (TRiangle)"},
    {20, " ar x,y,a,b,r (ARc at x,y; angl a to b)"},
    {21, " br x,y,n     (BaR at x,y n chars wide)"},
    {22, " ci x,y,r     (CIrcle at x,y radius r)"},
    {23, " pi x,y       (PIxel at x,y)"},
    {24, "Calculator commands:"},
    {25, " eq x1,y1,x2,y2       (make EQuation)"},
    {26, " es x1,y1,x2,y2,sc    (Equation Scaled)"},
    {27, " ic a,b,c             (InterCept)"},
    {28, " sv a1,b1,c1,a2,b2,c2 (SolVe equations)"},
    {29, " ad a,b,...           (ADd a+b+...)"},
    {30, " sb a,b               (SuBtract a-b)"},
    {31, " ml a,b,...           (MuLtiply a*b*..)"},
    {32, " dv a,b               (DiVide a/b)"},
    {33, " cr a,b,c,d           (CProduc a*b+c*d)"},
    {39, "Esc returns; any other key: more help"},
};

// Page 2 as the user reads it: row, text.
const HelpLine kPage2[] = {
    {0, "Other commands:"},
    {1, " di                   (DIrectory)"},
    {2, " rt                   (Recording Toggle)"},
    {3, " sh                   (msdos SHell)"},
    {4, " st                   (stop; files only)"},
    {5, " pa                   (Pause)"},
    {6, "Color codes for ik:"},
    {7, " Black      (also b or 0)"},
    {8, " Blue"},
    {9, " Green"},
    {10, " Cyan"},
    {11, " Red"},
    {12, " Magenta"},
    {13, " Brown"},
    {14, " LightGray"},
    {15, " DarkGray"},
    {16, " LightBlue"},
    {17, " LightGreen (also g or 1)"},
    {18, " LightCyan"},
    {19, " LightRed   (also r or 2)"},
    {20, " LightMagenta"},
    {21, " Yellow     (also y or 3"},
    {22, " White"},
    {38, "Press any key"},
    {39, "Then type your next command as usual"},
};

// A segment and a circle are drawn and shot first. "?" opens page 1, a lone prefix key must leave
// it unchanged, and Esc must restore the drawing exactly. "help" opens the help again, "x" turns
// to page 2, and "y" closes it without being typed at the prompt.
TEST(Help, PagesShowRowForRowAndTheDrawingComesBack) {
  const std::string dir = MakeTempDir();
  const auto run = RunGrapheos(
      {"--headless", "--keys",
       "sg 0,0,3,3{Enter}ci 1,1,1{Enter}{Shot before.png}"
       "?{Enter}{Shot p1.png}{Prefix}{Shot p1b.png}{Esc}{Shot esc.png}"
       "help{Enter}x{Shot p2.png}y{Shot after.png}quit{Enter}"},
      dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Picture before, p1, p1b, esc, p2, after;
  ASSERT_TRUE(ReadPng(dir + "/before.png", before));
  ASSERT_TRUE(ReadPng(dir + "/p1.png", p1));
  ASSERT_TRUE(ReadPng(dir + "/p1b.png", p1b));
  ASSERT_TRUE(ReadPng(dir + "/esc.png", esc));
  ASSERT_TRUE(ReadPng(dir + "/p2.png", p2));
  ASSERT_TRUE(ReadPng(dir + "/after.png", after));
  // Every row of each page: the listed rows show their text, the others are blank.
  for (const auto& [page, shot, name] :
       {std::tuple{std::span<const HelpLine>(kPage1), &p1, "page 1"},
        std::tuple{std::span<const HelpLine>(kPage2), &p2, "page 2"}}) {
    // Rows 0 to 39 are checked. A row not in the table must show 78 blanks, black from x 2 to 625,
    // while a listed row is checked only as far as its text reaches.
    for (int row = 0; row <= 39; ++row) {
      std::string text(78, ' ');
      for (const HelpLine& line : page)
        if (line.row == row) text = line.text;
      EXPECT_TRUE(HelpRowShows(*shot, row, text)) << name << " row " << row;
    }
  }
  // The prefix code alone must not turn the page or redraw it.
  EXPECT_TRUE(p1.index == p1b.index) << "a lone prefix left page 1";
  EXPECT_TRUE(esc.index == before.index) << "the drawing differs after Esc on page 1";
  EXPECT_TRUE(after.index == before.index) << "the drawing differs after page 2, or y was typed";
  // The prompt row shows an empty prompt during the help.
  EXPECT_TRUE(ShowsText(p1, 2, 333, ">", 14));
}

// With GRAPHEOS_MAXAVAIL set to 50000 the help still shows, but the drawing is not brought back.
// Every pixel from x 1 to 638 and y 9 to 331 must be black once Esc has closed the help, the
// segment included.
TEST(Help, LowMemoryShowsTheHelpWithoutSaving) {
  const std::string dir = MakeTempDir();
  const auto run = RunGrapheos(
      {"--headless", "--keys", "sg 0,0,3,3{Enter}?{Enter}{Shot p1.png}{Esc}{Shot after.png}quit{Enter}"},
      dir, {"GRAPHEOS_MAXAVAIL=50000"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Picture p1, after;
  ASSERT_TRUE(ReadPng(dir + "/p1.png", p1));
  ASSERT_TRUE(ReadPng(dir + "/after.png", after));
  EXPECT_TRUE(HelpRowShows(p1, 0, "Graphics commands:"));
  int lit = 0;
  for (int y = 9; y <= 331; ++y) {
    for (int x = 1; x <= 638; ++x) lit += after.at(x, y) != 0;
  }
  EXPECT_EQ(lit, 0) << "the drawing window is blank after the help";
}

// Help run from a command file waits for keys: "x" turns to page 2 and "y" closes it, after which
// the file goes on to "ad 7,7".
TEST(Help, FromACommandFileWaitsForTheKeyboard) {
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/h.drw", "help\nad 7,7\n");
  const auto run = RunGrapheos(
      {"--headless", "--keys", "ld h{Enter}{Shot p1.png}xy{Shot s.txt}quit{Enter}"}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Picture p1;
  ASSERT_TRUE(ReadPng(dir + "/p1.png", p1));
  EXPECT_TRUE(HelpRowShows(p1, 0, "Graphics commands:"));
  EXPECT_EQ(ReadRows(dir + "/s.txt").message, Sum({7, 7}));
  EXPECT_EQ(ReadRows(dir + "/s.txt").prompt, ">");   // y was dropped by the prompt
}

// --run executes the file without typed keys and ends as quit does, printing ELAPSED. The same
// file loaded with ld must then draw the same picture.
TEST(BatchRun, RunsTheFileAndEndsAsQuit) {
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/pic.drw", "sg 0,0,3,3\nik red\nci 1,1,1\n");
  const auto batch = RunGrapheos({"--headless", "--run", "pic.drw", "--screenshot", "batch.png"}, dir);
  ASSERT_EQ(batch.exitCode, 0) << batch.err;
  EXPECT_NE(batch.out.find("ELAPSED"), std::string::npos);   // the orderly end
  const auto typed = RunGrapheos(
      {"--headless", "--keys", "ld pic{Enter}{Shot typed.png}quit{Enter}"}, dir);
  ASSERT_EQ(typed.exitCode, 0) << typed.err;
  Picture a, b;
  ASSERT_TRUE(ReadPng(dir + "/batch.png", a));
  ASSERT_TRUE(ReadPng(dir + "/typed.png", b));
  // The drawing window only: the prompt rows differ (the batch ends without a new prompt).
  for (int y = 0; y <= 332; ++y) {
    // Only rows 0 to 332 are compared, where the drawing window lies.
    for (int x = 0; x < 640; ++x) ASSERT_EQ(a.at(x, y), b.at(x, y)) << x << "," << y;
  }
}

// A rejected line stops the batch with exit code 1 and a message on standard error naming the file
// and line: "bad.drw:2:" for the second line. A missing file also exits with 1.
TEST(BatchRun, RejectedLineEndsWithItsMessage) {
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/bad.drw", "sg 0,0,3,3\nli 0,0,1\nci 1,1,1\n");
  auto run = RunGrapheos({"--headless", "--run", "bad.drw"}, dir);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "bad.drw:2: Division by zero\n");
  run = RunGrapheos({"--headless", "--run", "missing.drw"}, dir);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "No file " + Shown(dir, "missing.drw") + "\n");
}

}  // namespace
}  // namespace grapheos
