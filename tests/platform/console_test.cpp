// The emulated 80 x 25 text screen: where text lands, in which colours, and how the cursor
// moves, wraps and scrolls.
#include <gtest/gtest.h>

#include <string>

#include "platform/crt.h"
#include "platform/display.h"
#include "platform/graph.h"
#include "platform/screen.h"

namespace {

using platform::TheScreen;

// Gives a 0-based row's 80 characters with trailing blanks cut; for an all-blank row
// find_last_not_of returns npos, and npos + 1 wraps to 0, so the result is "".
std::string RowText(int row) {
  std::string text;
  for (int c = 0; c < platform::kTextColumns; ++c) {
    text += static_cast<char>(TheScreen().cells[row * platform::kTextColumns + c].ch);
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Takes 1-based column and row like GotoXY and turns them into the cell index; column 3, row 2 is
// (2 - 1) * 80 + (3 - 1) = 82.
std::uint8_t AttrAt(int column, int row) {  // 1-based, as GotoXY
  return TheScreen().cells[(row - 1) * platform::kTextColumns + (column - 1)].attr;
}

// The program's screen in text mode, as the directory listing and the shell use it.
class TextScreen : public ::testing::Test {
 protected:
  // Opens EGA graphics and then goes back to text mode, so text lands in the emulated cells. Light
  // grey on black and ClrScr then give each test a blank screen with attribute 0x07 and the cursor
  // at (1, 1).
  void SetUp() override {
    platform::InstallDisplay(platform::MakeHeadlessDisplay({}, false, {}));
    int driver = gfx::EGA, mode = gfx::EGAHi;
    gfx::InitGraph(driver, mode, "");
    ASSERT_EQ(gfx::GraphResult(), gfx::grOk);
    gfx::RestoreCrtMode();
    crt::TextColor(7);
    crt::TextBackground(0);
    crt::ClrScr();
  }
  // CloseGraph and uninstalling the display matter here: the TextOutside tests assert that
  // graphics is not active.
  void TearDown() override {
    crt::TextColor(7);
    crt::TextBackground(0);
    gfx::CloseGraph();
    platform::InstallDisplay(nullptr);
  }
};

TEST_F(TextScreen, WriteLandsAtTheCursorInTheTextColours) {
  crt::GotoXY(3, 2);
  crt::TextColor(14);
  crt::TextBackground(1 + 8);      // only the low three bits count
  crt::Write("ab");
  EXPECT_EQ(RowText(1), "  ab");
  // The attribute is background * 16 + foreground: 1 * 16 + 14 = 0x1E.
  EXPECT_EQ(AttrAt(3, 2), 0x1E);
  EXPECT_EQ(AttrAt(4, 2), 0x1E);
  EXPECT_EQ(AttrAt(5, 2), 0x07);   // untouched cell
  EXPECT_EQ(crt::WhereX(), 5);
  EXPECT_EQ(crt::WhereY(), 2);
}

TEST_F(TextScreen, ClrScrBlanksInTheCurrentColoursAndHomesTheCursor) {
  crt::Write("xyz");
  crt::TextBackground(4);
  crt::ClrScr();
  EXPECT_EQ(RowText(0), "");
  // Background 4 and foreground 7 give 0x47, on the first cell and on the last.
  EXPECT_EQ(AttrAt(1, 1), 0x47);
  EXPECT_EQ(AttrAt(80, 25), 0x47);
  EXPECT_EQ(crt::WhereX(), 1);
  EXPECT_EQ(crt::WhereY(), 1);
}

TEST_F(TextScreen, WriteLnEndsTheLineAndCarriageReturnGoesToColumnOne) {
  crt::WriteLn("first");
  // The carriage return goes back to column 1, so 'S' overwrites the 's' of the line above's
  // successor row and leaves the cursor at column 2.
  crt::Write("second\rS");
  EXPECT_EQ(RowText(0), "first");
  EXPECT_EQ(RowText(1), "Second");
  EXPECT_EQ(crt::WhereX(), 2);
  EXPECT_EQ(crt::WhereY(), 2);
}

TEST_F(TextScreen, TheEightiethColumnWrapsToTheNextLine) {
  // 'a' lands in column 79 and 'b' in column 80, which is the last one, so 'c' goes to column 1 of
  // the next row.
  crt::GotoXY(79, 1);
  crt::Write("abc");
  EXPECT_EQ(RowText(0), std::string(78, ' ') + "ab");
  EXPECT_EQ(RowText(1), "c");
  EXPECT_EQ(crt::WhereX(), 2);
  EXPECT_EQ(crt::WhereY(), 2);
}

TEST_F(TextScreen, TheBottomLineScrollsTheScreenUp) {
  for (int row = 1; row <= 25; ++row) {
    crt::GotoXY(1, row);
    crt::Write("row " + std::to_string(row));
  }
  crt::TextBackground(2);
  // 0x27 is background 2 with foreground 7; the scrolled-in line takes the colours current at the
  // scroll.
  crt::WriteLn();                  // from the bottom line: one line up
  EXPECT_EQ(RowText(0), "row 2");
  EXPECT_EQ(RowText(23), "row 25");
  EXPECT_EQ(RowText(24), "");
  EXPECT_EQ(AttrAt(1, 25), 0x27);  // the new line in the current colours
  EXPECT_EQ(crt::WhereX(), 1);
  EXPECT_EQ(crt::WhereY(), 25);
}

TEST_F(TextScreen, BackspaceMovesLeftWithoutErasing) {
  crt::Write("ab\b\bX");
  EXPECT_EQ(RowText(0), "Xb");
  crt::GotoXY(1, 1);
  crt::Write("\b");                // nothing left of column 1
  EXPECT_EQ(crt::WhereX(), 1);
}

TEST_F(TextScreen, GotoXYOutsideTheScreenIsIgnored) {
  crt::GotoXY(10, 5);
  // Each pair puts one coordinate just outside 1..80 or 1..25; the cursor stays at (10, 5).
  for (const auto& [column, row] : {std::pair{0, 5}, {81, 5}, {10, 0}, {10, 26}}) {
    crt::GotoXY(column, row);
    EXPECT_EQ(crt::WhereX(), 10);
    EXPECT_EQ(crt::WhereY(), 5);
  }
}

TEST_F(TextScreen, EveryChangeIsCounted) {
  // Only a change in the counter is required, not an exact step.
  const unsigned before = TheScreen().textWrites;
  crt::Write("a");
  EXPECT_NE(TheScreen().textWrites, before);
}

TEST_F(TextScreen, CursorShapeIsKeptOnTheScreen) {
  // The shape is read back both through GetCursorShape and from the screen's own fields.
  crt::SetCursorShape(0, 13);
  int start = -1, end = -1;
  crt::GetCursorShape(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 13);
  EXPECT_EQ(TheScreen().cursorStart, 0);
  EXPECT_EQ(TheScreen().cursorEnd, 13);
  // Sets the shape to 11, 12 before the test ends.
  crt::SetCursorShape(11, 12);
}

TEST_F(TextScreen, ReadLnEchoesAndEditsOnTheTextScreen) {
  // This display replaces the one SetUp installed, and its key script feeds ReadLn. The prompt
  // stays in column 1, the edited line follows it on row 0, and Enter leaves the cursor on row 2.
  platform::InstallDisplay(platform::MakeHeadlessDisplay("ab{Backspace}c{Left}d{Enter}", false, {}));
  crt::Write(">");
  EXPECT_EQ(crt::ReadLn(), "acd");
  EXPECT_EQ(RowText(0), ">acd");
  EXPECT_EQ(crt::WhereY(), 2);
}

// With no fixture, graphics is closed, so text goes to standard output and the text-write counter
// stays the same. WhereX still follows the output: after the line break, "x" leaves it at column
// 2.
TEST(TextOutside, WithoutGraphicsTextGoesToStandardOutput) {
  ASSERT_FALSE(gfx::GraphicsActive());
  const unsigned before = TheScreen().textWrites;
  testing::internal::CaptureStdout();
  crt::Write("hello ");
  crt::WriteLn("world");
  crt::Write("x");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "hello world\nx");
  EXPECT_EQ(TheScreen().textWrites, before);
  EXPECT_EQ(crt::WhereX(), 2);    // followed on the DOS screen
}

TEST(TextOutside, BellWritesCharacterSeven) {
  testing::internal::CaptureStdout();
  crt::Bell();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\a");
}

// The echo, including the line end that Enter gives, goes to standard output. The display is
// removed again at the end.
TEST(TextOutside, ReadLnFromTheKeyScriptEchoesOnStandardOutput) {
  platform::InstallDisplay(platform::MakeHeadlessDisplay("y{Enter}", false, {}));
  testing::internal::CaptureStdout();
  const std::string line = crt::ReadLn();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "y\n");
  EXPECT_EQ(line, "y");
  platform::InstallDisplay(nullptr);
}

}  // namespace
