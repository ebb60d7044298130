// Modes, defaults, result codes, messages, adapter detection and how the screen is shown.
#include <cstdlib>
#include <string>
#include <vector>

#include "graph_test_util.h"

namespace {

using graphtest::At;
using graphtest::GraphTest;
using graphtest::Lit;

using ModeTest = GraphTest;

TEST_F(ModeTest, GraphicsStartWithDefaultSettings) {
  EXPECT_TRUE(gfx::GraphicsActive());
  EXPECT_TRUE(platform::TheScreen().graphicsMode);
  EXPECT_EQ(gfx::GetColor(), 15);
  EXPECT_EQ(gfx::GetMaxX(), 639);
  EXPECT_EQ(gfx::GetMaxY(), 349);
  gfx::Bar(0, 0, 1, 0);                   // solid fill in 15
  gfx::Line(0, 349, 639, 349);            // whole screen is the viewport
  EXPECT_EQ(At(0, 0), 15);
  EXPECT_EQ(At(1, 0), 15);
  EXPECT_EQ(At(639, 349), 15);
}

// GraphResult hands back the latest error and resets it, so the second read straight after a
// refused call already sees grOk.
TEST_F(ModeTest, ResultCodeIsResetByReading) {
  gfx::SetViewPort(10, 10, 5, 20, true);   // corners reversed: refused
  EXPECT_EQ(gfx::GraphResult(), gfx::grError);
  EXPECT_EQ(gfx::GraphResult(), gfx::grOk);
  // The x2 of 640 is one past GetMaxX, so the viewport is refused; the pixel landing at column 639
  // afterwards shows the old full-screen viewport was kept.
  gfx::SetViewPort(0, 0, 640, 349, true);  // off the screen: refused, viewport unchanged
  EXPECT_EQ(gfx::GraphResult(), gfx::grError);
  gfx::PutPixel(639, 0, 1);
  EXPECT_EQ(At(639, 0), 1);
  // Pattern 12 is refused, and so is thickness 2 below; each refusal is reported through
  // GraphResult.
  gfx::SetFillStyle(12, 1);
  EXPECT_EQ(gfx::GraphResult(), gfx::grError);
  gfx::SetLineStyle(gfx::SolidLn, 0, 2);
  EXPECT_EQ(gfx::GraphResult(), gfx::grError);
}

// The cursor position and the cell are set by hand first, so that the checks show RestoreCrtMode
// homes the cursor and blanks every cell to a space with attribute 0x07.
TEST_F(ModeTest, RestoreCrtModeGivesABlankTextScreenAndKeepsThePictureLastShown) {
  gfx::SetColor(4);
  gfx::Line(0, 100, 639, 100);
  platform::Screen& screen = platform::TheScreen();
  screen.cursorColumn = 7;
  screen.cursorRow = 3;
  screen.cells[5] = {'x', 0x1E};
  gfx::RestoreCrtMode();
  EXPECT_FALSE(screen.graphicsMode);
  EXPECT_EQ(screen.cursorColumn, 0);
  EXPECT_EQ(screen.cursorRow, 0);
  for (const platform::TextCell& cell : screen.cells) {
    ASSERT_EQ(cell.ch, ' ');
    ASSERT_EQ(cell.attr, 0x07);
  }
  // Nothing written on the text screen yet: the user last saw the drawing.
  const platform::Screen& shown = gfx::LastShownScreen();
  EXPECT_TRUE(shown.graphicsMode);
  // Pixels are stored row by row, 640 to a row: index 100 * 640 + 320 is (320, 100), which lies on
  // the line drawn in colour 4.
  EXPECT_EQ(shown.pixels[100 * 640 + 320], 4);
  // Once text appears, the text screen is what was seen.
  screen.cells[0] = {'A', 0x07};
  // The write counter is raised together with the cell, as text output would do. After that,
  // LastShownScreen returns the live screen itself, which is checked by address.
  ++screen.textWrites;
  EXPECT_EQ(&gfx::LastShownScreen(), &screen);
}

// Colour 3 and a small viewport are set before the mode switch, so the checks show SetGraphMode
// clears the screen and restores colour 15, the full viewport and the live screen as the one
// shown.
TEST_F(ModeTest, SetGraphModeClearsAndDefaults) {
  gfx::SetColor(3);
  gfx::SetViewPort(10, 10, 20, 20, true);
  gfx::Bar(0, 0, 5, 5);
  gfx::RestoreCrtMode();
  gfx::SetGraphMode(gfx::EGAHi);
  EXPECT_TRUE(platform::TheScreen().graphicsMode);
  EXPECT_TRUE(Lit().empty());
  EXPECT_EQ(gfx::GetColor(), 15);
  EXPECT_EQ(&gfx::LastShownScreen(), &platform::TheScreen());
  gfx::PutPixel(0, 0, 2);
  EXPECT_EQ(At(0, 0), 2);   // the viewport is the whole screen again
  // Mode 5 is rejected and reported as grInvalidMode.
  gfx::SetGraphMode(5);
  EXPECT_EQ(gfx::GraphResult(), gfx::grInvalidMode);
}

// Only the first CloseGraph succeeds; a second CloseGraph, or RestoreCrtMode while closed, reports
// grNoInitGraph.
TEST_F(ModeTest, CloseGraphIsHarmlessWhenClosed) {
  gfx::CloseGraph();
  EXPECT_FALSE(gfx::GraphicsActive());
  EXPECT_EQ(gfx::GraphResult(), gfx::grOk);
  gfx::CloseGraph();
  EXPECT_EQ(gfx::GraphResult(), gfx::grNoInitGraph);
  gfx::RestoreCrtMode();
  EXPECT_EQ(gfx::GraphResult(), gfx::grNoInitGraph);
}

// A plain TEST with no fixture, because GraphErrorMsg needs no graphics state; an unknown code
// such as -99 still gets some text.
TEST(GraphErrorMsg, StandardTexts) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "No error"},
      {-1, "(BGI) graphics not installed (use InitGraph)"},
      {-2, "Graphics hardware not detected"},
      {-3, "Device driver file not found"},
      {-4, "Invalid device driver file"},
      {-5, "Not enough memory to load driver"},
      {-6, "Out of memory in scan fill"},
      {-7, "Out of memory in flood fill"},
      {-8, "Font file not found"},
      {-9, "Not enough memory to load font"},
      {-10, "Invalid graphics mode for selected driver"},
      {-11, "Graphics error"},
      {-12, "Graphics I/O error"},
      {-13, "Invalid font file"},
      {-14, "Invalid font number"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(gfx::GraphErrorMsg(code), text) << code;
  EXPECT_FALSE(gfx::GraphErrorMsg(-99).empty());
}

// DetectGraph takes the adapter from GRAPHEOS_ADAPTER. Names in any letter case (as "vga" shows)
// and numeric strings give driver codes, "NO GRAPHICS" gives -2, and unknown text gives -11.
TEST(DetectGraph, AdapterHookGivesNamesOrCodes) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"CGA", 1},   {"MCGA", 2},      {"EGA", 3},  {"EGA64", 4},        {"EGAMono", 5},
      {"IBM8514", 6}, {"HercMono", 7}, {"ATT400", 8}, {"VGA", 9},        {"PC3270", 10},
      {"NO GRAPHICS", -2}, {"-2", -2}, {"9", 9},   {"vga", 9},          {"nonsense", -11},
  };
  for (const auto& [hook, code] : cases) {
    ::setenv("GRAPHEOS_ADAPTER", hook.c_str(), 1);
    // The driver is preset to 99, so a call that left it unset would fail the check.
    int driver = 99, mode = 99;
    gfx::DetectGraph(driver, mode);
    EXPECT_EQ(driver, code) << hook;
  }
  ::unsetenv("GRAPHEOS_ADAPTER");
}

TEST(RegisterBGIdriver, AlwaysAccepts) { EXPECT_GE(gfx::RegisterBGIdriver(), 0); }

// Each text cell becomes an 8 by 14 block: cell 1 is row 0, column 1, pixels x 8 to 15 and y 0 to
// 13. The low nibble of the attribute is the foreground and the high nibble the background, so
// 0x1E draws 14 on 1.
TEST(RenderScreen, TextModeDrawsCellsAndTheCursor) {
  platform::Screen screen;
  screen.graphicsMode = false;
  screen.cells[1] = {'A', 0x1E};              // row 0, column 1: yellow on blue
  screen.cursorColumn = 2;
  screen.cursorRow = 1;
  screen.cursorStart = 11;
  screen.cursorEnd = 12;
  screen.cells[80 + 2] = {' ', 0x4A};         // cursor cell: green on red
  // The output is prefilled with 99, so any pixel the renderer skipped would fail the checks.
  std::vector<std::uint8_t> out(640 * 350, 99);
  platform::RenderScreen(screen, std::span<std::uint8_t, 640 * 350>(out.data(), out.size()));
  for (int gy = 0; gy < 14; ++gy)
    for (int gx = 0; gx < 8; ++gx) {
      const bool bit = platform::kFont8x14['A'][gy] & (0x80 >> gx);
      ASSERT_EQ(out[gy * 640 + 8 + gx], bit ? 14 : 1) << gx << "," << gy;
    }
  EXPECT_EQ(out[0], 0);   // blank cell: attribute 7 background
  for (int line = 0; line < 14; ++line)
    for (int gx = 0; gx < 8; ++gx)
      ASSERT_EQ(out[(14 + line) * 640 + 16 + gx], (line == 11 || line == 12) ? 10 : 4) << line;
}

TEST(RenderScreen, GraphicsModeCopiesThePixels) {
  platform::Screen screen;
  screen.graphicsMode = true;
  // In graphics mode pixels are copied index for index, and untouched ones stay 0.
  screen.pixels[1234] = 13;
  std::vector<std::uint8_t> out(640 * 350, 99);
  platform::RenderScreen(screen, std::span<std::uint8_t, 640 * 350>(out.data(), out.size()));
  EXPECT_EQ(out[1234], 13);
  EXPECT_EQ(out[0], 0);
}

}  // namespace
