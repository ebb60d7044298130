// Lines, rectangles, polygons and pixels: positions, patterns, thickness and clipping.
#include <climits>

#include "graph_test_util.h"

namespace {

using graphtest::At;
using graphtest::Dump;
using graphtest::GraphTest;
using graphtest::Lit;
using graphtest::Points;

using LineTest = GraphTest;

TEST_F(LineTest, BresenhamPixelsAreTheSameInBothDirections) {
  gfx::Line(0, 0, 4, 2);
  // These are the rounding steps traced in the line reference test.
  const Points expected = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}};
  EXPECT_EQ(Lit(), expected) << Dump(0, 0, 6, 4);
  gfx::ResetForTest();
  gfx::Line(4, 2, 0, 0);
  EXPECT_EQ(Lit(), expected) << Dump(0, 0, 6, 4);
}

TEST_F(LineTest, SteepLineHasOnePixelPerRowInTheCurrentColour) {
  gfx::SetColor(12);
  gfx::Line(5, 0, 8, 9);
  const Points lit = Lit();
  // Rows 0..9 give ten pixels: the line is y-major, so each row gets exactly one.
  EXPECT_EQ(lit.size(), 10u);
  for (int y = 0; y <= 9; ++y) {
    int count = 0;
    for (int x = 0; x < 20; ++x) count += At(x, y) == 12;
    EXPECT_EQ(count, 1) << "row " << y << Dump(0, 0, 12, 10);
  }
  EXPECT_EQ(At(5, 0), 12);
  EXPECT_EQ(At(8, 9), 12);
}

TEST_F(LineTest, UserPatternStartsAtItsHighestBitAndPaintsOneInFour) {
  gfx::SetLineStyle(gfx::UserBitLn, 0x1111, gfx::NormWidth);
  gfx::Line(0, 0, 31, 0);
  Points expected;
  // 0x1111 sets bits 12, 8, 4 and 0, which are steps 3, 7, 11 and 15 of each 16.
  for (int x = 3; x < 32; x += 4) expected.insert({x, 0});
  EXPECT_EQ(Lit(), expected) << Dump(0, 0, 31, 0);
}

TEST_F(LineTest, PatternRunsFromTheCallersFirstPointAndAlongTheLongerAxis) {
  gfx::SetLineStyle(gfx::UserBitLn, 0x8000, gfx::NormWidth);
  gfx::Line(40, 0, 0, 0);            // right to left: bit 15 at x = 40, then x = 24, 8
  gfx::Line(100, 0, 102, 33);        // steep: every 16th row
  // On the steep line, row 16 is at 100 + round(32 / 33) = 101 and row 32 at 100 + round(64 / 33)
  // = 102.
  const Points expected = {{40, 0}, {24, 0}, {8, 0}, {100, 0}, {101, 16}, {102, 32}};
  EXPECT_EQ(Lit(), expected);
}

TEST_F(LineTest, ClippingKeepsThePatternPhase) {
  gfx::SetLineStyle(gfx::UserBitLn, 0xC0F0, gfx::NormWidth);
  gfx::Line(-7, 3, 200, 60);
  const Points whole = Lit();
  gfx::ResetForTest();
  gfx::SetLineStyle(gfx::UserBitLn, 0xC0F0, gfx::NormWidth);
  gfx::SetViewPort(0, 0, 150, 40, true);
  gfx::Line(-7, 3, 200, 60);
  Points inside;
  // Rows and columns below 0 are off the screen in both drawings, so only the upper bounds need
  // filtering.
  for (const auto& p : whole)
    if (p.first <= 150 && p.second <= 40) inside.insert(p);
  EXPECT_FALSE(inside.empty());
  EXPECT_EQ(Lit(), inside);
}

TEST_F(LineTest, ClipsAtTheViewportEdgesWithViewportRelativeCoordinates) {
  gfx::SetViewPort(10, 20, 30, 40, true);
  gfx::Line(-100, 5, 100, 5);    // absolute row 25, cut to x = 10..30
  gfx::Line(3, -50, 3, 500);     // absolute column 13, cut to y = 20..40
  Points expected;
  for (int x = 10; x <= 30; ++x) expected.insert({x, 25});
  for (int y = 20; y <= 40; ++y) expected.insert({13, y});
  EXPECT_EQ(Lit(), expected);
}

TEST_F(LineTest, HugeCoordinatesClipWithoutOverflowOrDelay) {
  gfx::SetViewPort(10, 10, 20, 20, true);
  // Relative (0, 0)..(10, 10) becomes absolute (10, 10)..(20, 20). The next line's relative row 5
  // becomes absolute row 15.
  gfx::Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);   // slope 1 through the viewport's origin
  gfx::Line(INT_MAX, 5, INT_MIN, 5);
  gfx::Line(INT_MIN, INT_MAX, INT_MIN, INT_MIN);   // far outside: nothing
  Points expected;
  for (int k = 10; k <= 20; ++k) expected.insert({k, k});
  for (int x = 10; x <= 20; ++x) expected.insert({x, 15});
  EXPECT_EQ(Lit(), expected) << Dump(8, 8, 22, 22);
}

TEST_F(LineTest, WithClippingOffDrawsOutsideTheViewportButNotOffTheScreen) {
  gfx::SetViewPort(100, 100, 110, 110, false);
  gfx::Line(-5, 0, 20, 0);
  gfx::Line(0, 0, 0, 100000);
  // Relative -5..20 is absolute 95..120 on row 100. The vertical line is cut only at the screen's
  // last row, 349.
  for (int x = 95; x <= 120; ++x) EXPECT_NE(At(x, 100), 0) << x;
  EXPECT_NE(At(100, 349), 0);
}

TEST_F(LineTest, ThickLinesWidenAcrossTheShorterAxisWithoutCaps) {
  gfx::SetLineStyle(gfx::SolidLn, 0, gfx::ThickWidth);
  gfx::Line(10, 10, 20, 10);
  gfx::Line(50, 10, 50, 20);
  Points expected;
  // The rows are 9..11, with no extra pixels past x 10..20 at the ends.
  for (int x = 10; x <= 20; ++x)
    for (int y = 9; y <= 11; ++y) expected.insert({x, y});
  for (int y = 10; y <= 20; ++y)
    for (int x = 49; x <= 51; ++x) expected.insert({x, y});
  EXPECT_EQ(Lit(), expected) << Dump(5, 5, 55, 25);
}

TEST_F(LineTest, ThickLineAtTheViewportEdgeShowsItsInnerSide) {
  gfx::SetViewPort(10, 10, 40, 40, true);
  gfx::SetLineStyle(gfx::SolidLn, 0, gfx::ThickWidth);
  // The centre row is absolute 9, outside the viewport, so only its lower row 10 shows.
  gfx::Line(0, -1, 30, -1);      // centre just above the viewport: its lower edge at y = 0
  Points expected;
  for (int x = 10; x <= 40; ++x) expected.insert({x, 10});
  EXPECT_EQ(Lit(), expected);
}

TEST_F(LineTest, ThickPatternedLinePaintsWholeColumnsOfThree) {
  gfx::SetLineStyle(gfx::UserBitLn, 0x1111, gfx::ThickWidth);
  gfx::Line(0, 5, 15, 5);
  Points expected;
  // Each patterned step paints a full column of three: x = 3, 7, 11, 15 on rows 4..6.
  for (int x = 3; x < 16; x += 4)
    for (int y = 4; y <= 6; ++y) expected.insert({x, y});
  EXPECT_EQ(Lit(), expected);
}

TEST_F(LineTest, RectangleIsFourLinesAndDrawPolyConnectsPoints) {
  gfx::SetColor(3);
  gfx::Rectangle(10, 10, 14, 12);
  Points expected;
  for (int x = 10; x <= 14; ++x) expected.insert({x, 10}), expected.insert({x, 12});
  expected.insert({10, 11});
  expected.insert({14, 11});
  EXPECT_EQ(Lit(), expected);

  gfx::ResetForTest();
  const gfx::PointType poly[] = {{0, 0}, {3, 0}, {3, 2}};
  gfx::DrawPoly(3, poly);
  // (1, 1) and (2, 1) are not expected, so DrawPoly does not join (3, 2) back to (0, 0).
  EXPECT_EQ(Lit(), (Points{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}}));
}

TEST_F(LineTest, PutPixelIsClippedAndGetPixelReadsViewportRelative) {
  gfx::SetViewPort(100, 50, 110, 60, true);
  gfx::PutPixel(0, 0, 9);
  // Relative (10, 10) is absolute (110, 60), the viewport's last pixel; one step further is
  // dropped.
  gfx::PutPixel(10, 10, 10);
  gfx::PutPixel(11, 10, 11);          // outside: dropped
  gfx::PutPixel(INT_MAX, INT_MIN, 1);
  EXPECT_EQ(At(100, 50), 9);
  EXPECT_EQ(At(110, 60), 10);
  EXPECT_EQ(At(111, 60), 0);
  EXPECT_EQ(gfx::GetPixel(0, 0), 9);
  EXPECT_EQ(gfx::GetPixel(10, 10), 10);
  EXPECT_EQ(Lit().size(), 2u);
}

}  // namespace
