// The screen layout: frames, window selection and the command-window text cells.
#include <string>

#include "plane_fixture.h"

namespace planetest {
namespace {

using namespace grapheos;

TEST_F(PlaneTest, FramesMakeOneBoxWithADividingLine) {
  DrawFrames();
  for (int x = 0; x <= 639; ++x) {
    EXPECT_EQ(Absolute(x, 8), kYellow) << x;
    EXPECT_EQ(Absolute(x, 332), kYellow) << x;
    EXPECT_EQ(Absolute(x, 349), kYellow) << x;
    EXPECT_EQ(Absolute(x, 7), 0) << x;     // the title line's rows stay untouched
    EXPECT_EQ(Absolute(x, 9), x == 0 || x == 639 ? kYellow : 0) << x;
  }
  for (int y = 8; y <= 349; ++y) {
    EXPECT_EQ(Absolute(0, y), kYellow) << y;
    EXPECT_EQ(Absolute(639, y), kYellow) << y;
    EXPECT_EQ(Absolute(1, y), y == 8 || y == 332 || y == 349 ? kYellow : 0) << y;
  }
}

TEST_F(PlaneTest, SelectingAWindowSetsItsExtent) {
  SelectDrawingWindow();
  EXPECT_EQ(WindowWidth, 637);
  EXPECT_EQ(WindowHeight, 322);
  EXPECT_EQ(gfx::GetColor(), StandardColor);
  gfx::PutPixel(0, 0, 3);
  gfx::PutPixel(637, 322, 3);
  gfx::PutPixel(638, 323, 3);   // clipped
  EXPECT_EQ(Absolute(1, 9), 3);
  EXPECT_EQ(Absolute(638, 331), 3);
  EXPECT_EQ(Absolute(639, 332), 0);
  gfx::SetColor(2);
  SelectCommandWindow();
  EXPECT_EQ(WindowWidth, 637);
  EXPECT_EQ(WindowHeight, 15);
  EXPECT_EQ(gfx::GetColor(), StandardColor);
  gfx::PutPixel(0, 0, 3);
  EXPECT_EQ(Absolute(1, 333), 3);
}

TEST_F(PlaneTest, CellsAreEightPixelsSquare) {
  SelectCommandWindow();
  EXPECT_EQ(ColumnToX(0), 1);
  EXPECT_EQ(ColumnToX(78), 625);
  EXPECT_EQ(RowToY(0), 0);
  EXPECT_EQ(RowToY(1), 8);
  SelectDrawingWindow();
  EXPECT_EQ(RowToY(39), 312);
}

TEST_F(PlaneTest, MessagesGoToTheMessageRow) {
  DrawFrames();
  SelectCommandWindow();
  WriteAt(1, 0, "Hello");
  EXPECT_EQ(std::string(platform::TheScreen().notedText[1].data(), 5), "Hello");
  ShowMessage("Bye");
  EXPECT_EQ(std::string(platform::TheScreen().notedText[1].data(), 5), "Bye  ");
  ClearRow(1);
  // The message row is blank; the frame at y = 349 and the viewport's edge columns stay.
  for (int x = 2; x <= 637; ++x)
    for (int y = 341; y <= 348; ++y) EXPECT_EQ(Absolute(x, y), 0) << x << "," << y;
  for (int x = 0; x <= 639; ++x) EXPECT_EQ(Absolute(x, 349), kYellow) << x;
}

TEST_F(PlaneTest, TextPastTheRowIsCutNotWrapped) {
  SelectCommandWindow();
  WriteAt(1, 70, std::string(20, '\xDB'));   // full blocks, 20 cells from column 70
  // Column 70 starts at x = 561 of the window, absolute 562; the window ends at 638.
  for (int x = 562; x <= 638; ++x) EXPECT_EQ(Absolute(x, 345), kYellow) << x;
  EXPECT_EQ(Absolute(639, 345), 0);
  for (int x = 0; x < 640; ++x)
    for (int y = 333; y <= 340; ++y) EXPECT_EQ(Absolute(x, y), 0);   // nothing wrapped
}

TEST_F(PlaneTest, CursorBlockCoversCellRowsOneToSix) {
  SelectCommandWindow();
  DrawCursorBlock(0, 1);   // cell at x = 9: absolute 10 to 17, rows 334 to 339
  for (int y = 333; y <= 341; ++y)
    for (int x = 9; x <= 18; ++x) {
      const bool inside = x >= 10 && x <= 17 && y >= 334 && y <= 339;
      EXPECT_EQ(Absolute(x, y), inside ? kYellow : 0) << x << "," << y;
    }
}

std::string Noted(int line) {
  const auto& cells = platform::TheScreen().notedText[static_cast<std::size_t>(line)];
  const std::string text(cells.begin(), cells.end());
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The command window's two rows as the text screenshot of graphics mode gives them: what the
// text operations last wrote there, cell by cell, blanks where they cleared.
TEST_F(PlaneTest, CommandWindowTextIsNotedByCell) {
  SelectCommandWindow();
  WriteAt(0, 0, ">");
  WriteAt(0, 1, "li 2,3,6");
  WriteAt(1, 0, "Syntax error");
  EXPECT_EQ(Noted(0), ">li 2,3,6");
  EXPECT_EQ(Noted(1), "Syntax error");
  ClearRow(1);
  EXPECT_EQ(Noted(1), "");
  EXPECT_EQ(Noted(0), ">li 2,3,6");
  DrawCursorBlock(0, 4);   // the cursor block blanks just its cell
  EXPECT_EQ(Noted(0), ">li  ,3,6");
  ShowMessage("Bye");
  EXPECT_EQ(Noted(1), "Bye");
  WriteAt(1, 77, "abcdef");   // columns 77, 78, 79 show (79 in part)
  EXPECT_EQ(Noted(1), "Bye" + std::string(74, ' ') + "abc");
  ClearRow(0);
  EXPECT_EQ(Noted(0), "");
}

TEST_F(PlaneTest, TextElsewhereOrInTextModeIsNotNoted) {
  SelectDrawingWindow();
  for (int row = 0; row <= 39; ++row) WriteAt(row, 0, "drawing");
  ClearRow(39);
  SelectCommandWindow();
  WriteAt(1, 0, "kept");
  SelectDrawingWindow();
  ClearRow(39);   // the drawing window's last row lies above the command window
  EXPECT_EQ(Noted(0), "");
  EXPECT_EQ(Noted(1), "kept");
  gfx::RestoreCrtMode();
  SelectCommandWindow();
  WriteAt(0, 0, "hidden");
  ClearRow(1);
  EXPECT_EQ(Noted(0), "");
  EXPECT_EQ(Noted(1), "kept");
  gfx::SetGraphMode(gfx::EGAHi);   // a graphics screen starts without text
  EXPECT_EQ(Noted(0), "");
  EXPECT_EQ(Noted(1), "");
}

using LayoutDeathTest = PlaneTest;

TEST_F(LayoutDeathTest, CellsOutsideTheWindowEndTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  SelectCommandWindow();
  EXPECT_EXIT(ColumnToX(79), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(ColumnToX(-1), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(RowToY(2), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(WriteAt(-1, 0, "x"), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace planetest
