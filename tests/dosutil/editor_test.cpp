// The text-mode line editor and the abort question, typed in-process on the emulated text
// screen.
#include <gtest/gtest.h>

#include <string>

#include "dosutil/dosutil.h"
#include "dosutil/test_keyboard.h"
#include "platform/crt.h"
#include "platform/screen.h"

namespace grapheos {
namespace {

using namespace dosutiltest;

// One editing session: the recall text handed to EDREABLN, the keys typed, the text it must return
// and how many tones the KeyLog must record.
struct EditCase {
  const char* what;
  std::string recall;
  std::string keys;
  std::string text;
  int beeps;
};

// Builds lines at the editor's length limit; Repeat('x', 77) fills the whole editable part of a
// 79-wide line.
std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

TEST(EDREABLN, KeysOfTheEditor) {
  // Width 79 minus the two-character prompt "? " leaves 77 characters, so this line is full and
  // any 78th character only beeps.
  const std::string full = Repeat('x', 77);
  const EditCase cases[] = {
      {"plain typing", "", "abc" + kEnter, "abc", 0},
      {"empty line", "", kEnter, "", 0},
      {"the 78th character only beeps", "", full + "y" + kEnter, full, 1},
      {"the 78th beeps in overwrite mode over a character too", "",
       full + kHome + kIns + "y" + kEnter, full, 1},
      {"insert before the cursor", "", "ac" + kLeft + "b" + kEnter, "abc", 0},
      {"overwrite replaces under the cursor", "", "abc" + kHome + kIns + "X" + kEnter, "Xbc", 0},
      {"overwrite at the end appends", "", "ab" + kIns + "c" + kEnter, "abc", 0},
      {"Ins twice is insert again", "", "ac" + kIns + kIns + kLeft + "b" + kEnter, "abc", 0},
      {"Backspace deletes before the cursor", "", "abc" + kLeft + kBackspace + kEnter, "ac", 0},
      {"Backspace at the start changes nothing", "", "ab" + kHome + kBackspace + kEnter, "ab", 0},
      {"Del deletes under the cursor", "", "abc" + kHome + kDel + kEnter, "bc", 0},
      {"Del at the end changes nothing", "", "abc" + kDel + kEnter, "abc", 0},
      {"Right stops at the end of the text", "", "ab" + kRight + kRight + "c" + kEnter, "abc", 0},
      {"Home and End", "", "bc" + kHome + "a" + kEnd + "d" + kEnter, "abcd", 0},
      {"Left stops at the start", "", "b" + kLeft + kLeft + kLeft + "a" + kEnter, "ab", 0},
      {"Up with nothing to recall beeps", "", kUp + kEnter, "", 1},
      {"Up brings the recall text, cursor at its end", "*.txt", kUp + "x" + kEnter, "*.txtx", 0},
      {"Up keeps only what fits", Repeat('r', 100), kUp + "y" + kEnter, Repeat('r', 77), 1},
      {"Esc clears the line", "", "abc" + kEsc + "d" + kEnter, "d", 0},
      {"abc, Esc, Up brings abc", "", "abc" + kEsc + kUp + kEnter, "abc", 0},
      {"a second Esc empties the recall text", "", "abc" + kEsc + kEsc + kUp + kEnter, "", 1},
      {"Esc before any editing keeps the recall text", "old", kEsc + kUp + kEnter, "old", 0},
      {"Backspace to an empty text leaves nothing edited", "old",
       "a" + kBackspace + kEsc + kUp + kEnter, "old", 0},
      {"Esc after Backspace recalls what was left", "old",
       "ab" + kBackspace + kEsc + kUp + kEnter, "a", 0},
      {"Down, F1, Tab and other control codes beep", "",
       kDown + kF1 + kTab + "\x01" + "\xff" + "a" + kEnter, "a", 5},
  };
  // Each case gets a fresh text screen and key log, so tones and screen rows from one case never
  // leak into the next.
  for (const EditCase& c : cases) {
    KeyLog keys;
    StartTextScreen(c.keys, keys);
    // Starting at row 4 lets the checks below see that Enter leaves the line on row 4 and moves
    // the cursor to row 5, column 1.
    crt::GotoXY(1, 4);
    const EditResult result = EDREABLN("? ", c.recall, 79);
    EXPECT_EQ(result.text, c.text) << c.what;
    EXPECT_FALSE(result.abortRequest) << c.what;
    EXPECT_EQ(keys.tones, c.beeps) << c.what;
    // The line as edited stays on the screen; the cursor goes to the next line.
    std::string line = "? " + c.text;
    // The expected row is trimmed of trailing blanks before comparing; for the empty-line case "?
    // " becomes "?".
    line.erase(line.find_last_not_of(' ') + 1);
    EXPECT_EQ(TextRow(4), line) << c.what;
    EXPECT_EQ(crt::WhereY(), 5) << c.what;
    EXPECT_EQ(crt::WhereX(), 1) << c.what;
  }
}

// Ctrl-C returns abortRequest with empty text, even though "ab" was typed and "mask" was offered
// for recall. The edited line stays on row 7 and the cursor is not moved to the next row.
TEST(EDREABLN, AbortKeyLeavesTheLineAndTheCursorOnIt) {
  KeyLog keys;
  StartTextScreen("ab" + kCtrlC, keys);
  crt::GotoXY(1, 7);
  const EditResult result = EDREABLN("? ", "mask", 79);
  EXPECT_TRUE(result.abortRequest);
  EXPECT_EQ(result.text, "");
  EXPECT_EQ(TextRow(7), "? ab");
  EXPECT_EQ(crt::WhereY(), 7);
}

// The test runs once ending with Enter and once with Ctrl-C, so both ways out must restore the
// cursor shape.
TEST(EDREABLN, CursorIsTallInInsertModeAndAsFoundOtherwise) {
  for (const std::string& last : {kEnter, kCtrlC}) {
    KeyLog keys;
    StartTextScreen("a" + kIns + "b" + kIns + last, keys);
    crt::SetCursorShape(6, 7);
    crt::GotoXY(1, 1);
    EDREABLN("? ", "", 79);
    // Before a, Ins, b, Ins and the last key.
    const std::vector<std::pair<int, int>> expected = {{3, 7}, {3, 7}, {6, 7}, {6, 7}, {3, 7}};
    EXPECT_EQ(keys.cursorShapes, expected);
    int start = 0, end = 0;
    // After EDREABLN returns, the shape is 6,7 again, as set before the call.
    crt::GetCursorShape(start, end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 7);
  }
}

// A 17-character prompt in a width of 10 leaves no room to edit. EXPECT_EXIT runs this in a child
// process and requires exit code 0.
TEST(EDREABLN, PromptLeavingNoRoomEndsTheProgram) {
  EXPECT_EXIT(
      {
        KeyLog keys;
        StartTextScreen(kEnter, keys);
        EDREABLN("a-prompt-too-long", "", 10);
      },
      ::testing::ExitedWithCode(0), "");
}

// The tab is not inserted and only beeps. The leading blanks and the trailing blank are kept in
// the remembered text but stripped from the returned mask.
TEST(AskDirectoryMask, HighlightedWordsAndTheMaskAsTyped) {
  KeyLog keys;
  StartTextScreen("  *.TXT \t" + kEnter, keys);
  crt::GotoXY(1, 1);
  Text remembered = "old";
  const Text mask = AskDirectoryMask({15, 0}, {0, 15}, 79, 0, remembered);
  EXPECT_EQ(TextRow(1), "Enter a directory mask, e.g. *.* (Enter 0 to exit directory)");
  EXPECT_EQ(TextRow(2), "?   *.TXT");
  // The tab only beeped; blanks go from the mask and stay in the remembered text.
  EXPECT_EQ(keys.tones, 1);
  EXPECT_EQ(mask, "*.TXT");
  EXPECT_EQ(remembered, "  *.TXT ");
  // "Enter 0 " is black on light grey; the rest white on black.
  const platform::Screen& screen = platform::TheScreen();
  const std::string header = TextRow(1);
  const std::size_t lit = header.find("Enter 0 ");
  // Row 1 starts the cell array, so cell c is column c of the header. The eight cells of "Enter 0
  // " must carry attribute 0x70, and every other cell 0x0F.
  for (std::size_t c = 0; c < header.size(); ++c) {
    const bool inside = c >= lit && c < lit + 8;
    EXPECT_EQ(screen.cells[c].attr, inside ? 0x70 : 0x0F) << "column " << c;
  }
}

// Both an empty line and "0" come back exactly as typed, and neither overwrites the remembered
// mask.
TEST(AskDirectoryMask, EmptyAndZeroLeaveTheRememberedMask) {
  for (const std::string& typed : {std::string(), std::string("0")}) {
    KeyLog keys;
    StartTextScreen(typed + kEnter, keys);
    Text remembered = "keep";
    EXPECT_EQ(AskDirectoryMask({15, 0}, {0, 15}, 79, 0, remembered), typed);
    EXPECT_EQ(remembered, "keep");
  }
}

// Ctrl-C shows the two-line confirmation. The Right arrow cancels it without a tone and is not
// applied to the new line. The prompt reappears on row 5, and only "abc" is returned.
TEST(AskDirectoryMask, AbortCancelledByAnArrowLeavesNoStrayCode) {
  KeyLog keys;
  StartTextScreen("zz" + kCtrlC + kRight + "abc" + kEnter, keys);
  crt::GotoXY(1, 1);
  Text remembered;
  EXPECT_EQ(AskDirectoryMask({15, 0}, {0, 15}, 79, 0, remembered), "abc");
  EXPECT_EQ(TextRow(2), "? zz");
  EXPECT_EQ(TextRow(3), "You requested program abort");
  EXPECT_EQ(TextRow(4), "Press TAB to confirm, any other key to cancel");
  EXPECT_EQ(TextRow(5), "? abc");
  EXPECT_EQ(keys.tones, 0);
}

// Tab confirms the abort and the process exits with code 0 inside AskDirectoryMask. If control
// ever reached std::exit(9), the exit-code check would fail.
TEST(AskDirectoryMask, AbortConfirmedWithTabEndsWithCodeZero) {
  EXPECT_EXIT(
      {
        KeyLog keys;
        StartTextScreen("a" + kCtrlC + kTab, keys);
        Text remembered;
        AskDirectoryMask({15, 0}, {0, 15}, 79, 0, remembered);
        std::exit(9);   // never reached
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace grapheos
