// Bars, fill patterns, ClearViewPort and flood fill.
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "graph_test_util.h"

namespace {

using graphtest::At;
using graphtest::Dump;
using graphtest::GraphTest;
using graphtest::Lit;
using graphtest::Points;

using FillTest = GraphTest;

// The classic bitmaps, written out here independently of the device's own table.
struct PatternCase {
  int pattern;
  std::array<std::uint8_t, 8> rows;
};
// Tests look cases up as kPatternCases[pattern], so entry i must hold fill pattern i, in this
// order.
const PatternCase kPatternCases[] = {
    {gfx::EmptyFill, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {gfx::SolidFill, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {gfx::LineFill, {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00}},
    {gfx::LtSlashFill, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}},
    {gfx::SlashFill, {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70}},
    {gfx::BkSlashFill, {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1}},
    {gfx::LtBkSlashFill, {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B}},
    {gfx::HatchFill, {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88}},
    {gfx::XHatchFill, {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}},
    {gfx::InterleaveFill, {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33}},
    {gfx::WideDotFill, {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00}},
    {gfx::CloseDotFill, {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00}},
};

// Uses absolute coordinates: row y & 7, with bit 0x80 as the leftmost of eight columns. Example:
// LtSlashFill at (13, 5) takes row 0x20 and mask 0x80 >> 5 = 0x04; they share no bit, so the
// result is 0.
int Expected(const PatternCase& c, int x, int y, int color) {
  return (c.rows[y & 7] & (0x80 >> (x & 7))) ? color : 0;
}

TEST_F(FillTest, EachPatternIsItsBitmapAlignedToTheScreenWithZeroBitsInBackground) {
  for (const PatternCase& c : kPatternCases) {
    // Without this the previous pattern's pixels would remain.
    gfx::ResetForTest();
    // Pixels to be painted over: the pattern's 0 bits must become 0, not stay 7.
    gfx::SetFillStyle(gfx::SolidFill, 7);
    gfx::Bar(0, 0, 60, 40);
    gfx::SetViewPort(13, 5, 639, 349, true);   // figure not aligned to 8: the pattern still is
    gfx::SetFillStyle(c.pattern, 4);
    // Relative to the viewport this bar covers the absolute area (13, 5)-(33, 24), which the loops
    // check.
    gfx::Bar(0, 0, 20, 19);
    for (int y = 5; y <= 24; ++y)
      for (int x = 13; x <= 33; ++x)
        ASSERT_EQ(At(x, y), Expected(c, x, y, 4)) << "pattern " << c.pattern << " at " << x << ","
                                                  << y << Dump(13, 5, 33, 24);
    // The neighbours just outside the bar keep colour 7.
    EXPECT_EQ(At(12, 5), 7);
    EXPECT_EQ(At(34, 5), 7);
  }
}

TEST_F(FillTest, BarIncludesBothCornersInEitherOrderAndDrawsNoOutline) {
  gfx::SetColor(2);
  gfx::SetFillStyle(gfx::SolidFill, 4);
  // The corners are given in reverse order. The expected block is 3 by 4, all colour 4, so colour
  // 2 appears nowhere and no outline is drawn.
  gfx::Bar(12, 13, 10, 10);
  Points expected;
  for (int y = 10; y <= 13; ++y)
    for (int x = 10; x <= 12; ++x) expected.insert({x, y});
  EXPECT_EQ(Lit(), expected);
  for (const auto& [x, y] : expected) EXPECT_EQ(At(x, y), 4);
}

TEST_F(FillTest, BarIsClippedToTheViewportAndTakesHugeCoordinates) {
  gfx::SetViewPort(100, 100, 109, 104, true);
  // This must cover exactly the viewport. In the next bar, adding the origin 100 to INT_MAX - 5
  // would exceed int's range, and the test expects no pixels from it.
  gfx::Bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  gfx::Bar(INT_MAX - 5, 0, INT_MAX, 3);   // entirely outside
  Points expected;
  for (int y = 100; y <= 104; ++y)
    for (int x = 100; x <= 109; ++x) expected.insert({x, y});
  EXPECT_EQ(Lit(), expected);
}

TEST_F(FillTest, ClearViewPortPaintsOnlyInsideTheViewport) {
  gfx::SetFillStyle(gfx::SolidFill, 5);
  gfx::Bar(0, 0, 50, 50);
  gfx::SetViewPort(10, 10, 20, 30, true);
  // The cleared area becomes 0 whatever the fill colour, and everything outside keeps 5.
  gfx::ClearViewPort();
  for (int y = 0; y <= 50; ++y)
    for (int x = 0; x <= 50; ++x) {
      const bool inside = x >= 10 && x <= 20 && y >= 10 && y <= 30;
      ASSERT_EQ(At(x, y), inside ? 0 : 5) << x << "," << y;
    }
}

// A box of colour 15 from (10, 10) to (40, 30) holding a smaller box (20, 15)-(30, 25) with
// its own inside, and a stray pixel of another colour in the ring between them.
void DrawBoxWithHole() {
  gfx::SetColor(15);
  gfx::Rectangle(10, 10, 40, 30);
  gfx::Rectangle(20, 15, 30, 25);
  gfx::PutPixel(25, 20, 6);   // inside the hole
  // This pixel is not the border colour, so the fill must paint over it.
  gfx::PutPixel(12, 12, 2);   // in the ring
}

bool InRing(int x, int y) {
  const bool outer = x > 10 && x < 40 && y > 10 && y < 30;
  // The hole includes the inner rectangle's own border, 20..30 by 15..25.
  const bool hole = x >= 20 && x <= 30 && y >= 15 && y <= 25;
  return outer && !hole;
}

TEST_F(FillTest, FloodFillStopsAtTheBorderAndFillsAroundHoles) {
  DrawBoxWithHole();
  gfx::SetFillStyle(gfx::SolidFill, 4);
  // The seed (15, 20) lies in the ring, left of the hole.
  gfx::FloodFill(15, 20, 15);
  for (int y = 5; y <= 35; ++y)
    for (int x = 5; x <= 45; ++x) {
      if (InRing(x, y)) {
        ASSERT_EQ(At(x, y), 4) << x << "," << y << Dump(5, 5, 45, 35);
      }
    }
  EXPECT_EQ(At(25, 20), 6);     // the hole is left alone
  EXPECT_EQ(At(22, 17), 0);
  EXPECT_EQ(At(5, 5), 0);       // outside the box
  EXPECT_EQ(At(10, 10), 15);
}

TEST_F(FillTest, FloodFillTerminatesWhenThePatternPaintsTheBorderColourOrNothing) {
  // EmptyFill repaints the ring with 0 bits only, so the stray pixel at (12, 12) must also become
  // 0.
  for (const int pattern : {int{gfx::EmptyFill}, int{gfx::LtSlashFill}, int{gfx::SolidFill}}) {
    gfx::ResetForTest();
    DrawBoxWithHole();
    // Fill colour 15 = border colour: painted pixels must not be mistaken for the border.
    gfx::SetFillStyle(pattern, 15);
    // The seed (39, 29) is the ring's bottom-right interior corner.
    gfx::FloodFill(39, 29, 15);
    const PatternCase& c = kPatternCases[pattern];
    for (int y = 11; y <= 29; ++y)
      for (int x = 11; x <= 39; ++x) {
        if (InRing(x, y)) {
          ASSERT_EQ(At(x, y), Expected(c, x, y, 15)) << pattern << ": " << x << "," << y;
        }
      }
    EXPECT_EQ(At(25, 20), 6) << pattern;
    EXPECT_EQ(At(5, 5), 0) << pattern;
  }
}

TEST_F(FillTest, FloodFillIsFourConnected) {
  gfx::SetColor(15);
  gfx::Rectangle(0, 0, 10, 10);
  // The diagonal's pixels touch only at corners, so a 4-connected fill from (8, 2), above the
  // diagonal, must leave the lower-left triangle black.
  gfx::Line(1, 1, 9, 9);   // a diagonal: closed for 4-connected filling
  gfx::SetFillStyle(gfx::SolidFill, 3);
  gfx::FloodFill(8, 2, 15);
  EXPECT_EQ(At(8, 2), 3);
  EXPECT_EQ(At(9, 1), 3);
  EXPECT_EQ(At(2, 8), 0);
  EXPECT_EQ(At(1, 9), 0);
}

TEST_F(FillTest, FloodFillStaysInsideTheViewport) {
  gfx::SetViewPort(50, 60, 70, 65, true);
  gfx::SetFillStyle(gfx::SolidFill, 9);
  // On an empty screen the viewport edge is the only border. The relative seed (3, 3) is absolute
  // (53, 63), and exactly the viewport must be filled.
  gfx::FloodFill(3, 3, 15);
  Points expected;
  for (int y = 60; y <= 65; ++y)
    for (int x = 50; x <= 70; ++x) expected.insert({x, y});
  EXPECT_EQ(Lit(), expected);
}

TEST_F(FillTest, FloodFillFromTheBorderOrOutsideTheViewportDoesNothing) {
  gfx::SetColor(15);
  gfx::Rectangle(10, 10, 20, 20);
  // Lit compares positions only, but any fill in colour 4 would add positions, so equality means
  // nothing was painted.
  const Points before = Lit();
  gfx::SetFillStyle(gfx::SolidFill, 4);
  gfx::FloodFill(10, 15, 15);        // on the border
  gfx::SetViewPort(10, 10, 20, 20, true);
  gfx::FloodFill(-3, 5, 15);         // outside the viewport
  gfx::FloodFill(INT_MAX, INT_MIN, 15);
  EXPECT_EQ(Lit(), before);
}

TEST_F(FillTest, FloodFillMatchesAPlainSearchOnScatteredBorders) {
  std::uint32_t seed = 99;
  // A linear congruential generator with a fixed seed, so failures repeat. It takes bits above the
  // low 8, whose periods are short.
  const auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
  };
  for (int round = 0; round < 12; ++round) {
    gfx::ResetForTest();
    // A field of border (15) and other pixels in a corner of the screen.
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 90; ++x) {
        const int r = next(100);
        // The border density rises from 35% to 46% over the rounds. Values up to 49 give colour r
        // % 15, which can be 0.
        if (r < 35 + round) gfx::PutPixel(x, y, 15);
        else if (r < 50) gfx::PutPixel(x, y, r % 15);
      }
    const auto before = platform::TheScreen().pixels;
    // The viewport is anywhere from (0..9, 0..9) to (60..88, 40..58), so it stays inside the 90 x
    // 60 field.
    const int vx0 = next(10), vy0 = next(10), vx1 = 60 + next(29), vy1 = 40 + next(19);
    gfx::SetViewPort(vx0, vy0, vx1, vy1, true);
    // The rounds use all 12 patterns, and every odd round fills with the border colour itself.
    const int pattern = round % 12, color = round % 2 ? 15 : 4;
    gfx::SetFillStyle(pattern, color);
    // The seed is relative to the viewport and always inside it.
    const int sx = next(vx1 - vx0 + 1), sy = next(vy1 - vy0 + 1);
    gfx::FloodFill(sx, sy, 15);

    // Plain 4-connected search over the picture before the fill.
    std::vector<bool> region(640 * 350, false);
    std::vector<std::pair<int, int>> todo;
    const auto open = [&](int x, int y) {
      return x >= vx0 && x <= vx1 && y >= vy0 && y <= vy1 && before[y * 640 + x] != 15 &&
             !region[y * 640 + x];
    };
    if (open(sx + vx0, sy + vy0)) {
      region[(sy + vy0) * 640 + sx + vx0] = true;
      todo.push_back({sx + vx0, sy + vy0});
    }
    while (!todo.empty()) {
      const auto [x, y] = todo.back();
      todo.pop_back();
      for (const auto& [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}})
        if (open(nx, ny)) {
          region[ny * 640 + nx] = true;
          todo.push_back({nx, ny});
        }
    }
    const PatternCase& c = kPatternCases[pattern];
    // A 100 x 100 area covers the whole field and any viewport. Pixels in the region must show the
    // pattern, and all others must be unchanged.
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        const int want = region[y * 640 + x] ? Expected(c, x, y, color) : before[y * 640 + x];
        ASSERT_EQ(At(x, y), want) << "round " << round << " at " << x << "," << y;
      }
  }
}

}  // namespace
