// Circles and elliptic arcs: aspect, thickness, arc end points and wrapping arcs.
#include <climits>

#include "graph_test_util.h"

namespace {

using graphtest::At;
using graphtest::Dump;
using graphtest::GraphTest;
using graphtest::Lit;
using graphtest::Points;

using CurveTest = GraphTest;

struct Box {
  int x0, y0, x1, y1;
};
// Bounds starts from an inverted box so that the first point sets both ends of each axis; for an
// empty set it returns x0 = INT_MAX above x1 = INT_MIN.
Box Bounds(const Points& points) {
  Box b{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (const auto& [x, y] : points) {
    b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
    b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
  }
  return b;
}

TEST_F(CurveTest, CircleCorrectsForTheAspectRatio) {
  gfx::Circle(100, 100, 11);   // 11 wide each side, 11 * 0.775 = 8 high
  // The expected extent is 100 ± 11 across and 100 ± 8 down. The centre check below proves that
  // Circle draws an outline, not a disc.
  const Box b = Bounds(Lit());
  EXPECT_EQ(b.x0, 89);
  EXPECT_EQ(b.x1, 111);
  EXPECT_EQ(b.y0, 92);
  EXPECT_EQ(b.y1, 108);
  for (const auto& [x, y] : std::initializer_list<std::pair<int, int>>{
           {111, 100}, {89, 100}, {100, 92}, {100, 108}})
    EXPECT_EQ(At(x, y), 15) << x << "," << y << Dump(86, 89, 114, 111);
  EXPECT_EQ(At(100, 100), 0);
}

TEST_F(CurveTest, CircleIsSymmetricAndEachRowOrColumnIsCovered) {
  gfx::Circle(200, 150, 40);
  const Points lit = Lit();
  // Mirroring about the centre column 200 gives 400 - x, and about the centre row 150 gives 300 -
  // y.
  for (const auto& [x, y] : lit) {
    EXPECT_TRUE(lit.count({400 - x, y})) << x << "," << y;
    EXPECT_TRUE(lit.count({x, 300 - y})) << x << "," << y;
  }
  // A closed outline: every pixel has two neighbours, every row of the height two pixels.
  for (const auto& [x, y] : lit) {
    int neighbours = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) neighbours += (dx || dy) && lit.count({x + dx, y + dy});
    EXPECT_GE(neighbours, 2) << x << "," << y;
  }
  // The rows run 150 ± 31, since 40 * 0.775 = 31. Columns 150..250 span the whole width 160..240,
  // so each row must meet the outline on both sides.
  for (int y = 150 - 31; y <= 150 + 31; ++y) {
    int count = 0;
    for (int x = 150; x <= 250; ++x) count += At(x, y) != 0;
    EXPECT_GE(count, 2) << "row " << y;
  }
}

// Pattern 0x1111 would leave gaps in a thin line. The thick circle drawn with it must equal the
// solid thick one below, and each band is centred on the radius: 111 ± 1, 89 ± 1, 92 ± 1 and 108 ±
// 1.
TEST_F(CurveTest, ThickCircleIsThreePixelsWideAndIgnoresThePattern) {
  gfx::SetLineStyle(gfx::UserBitLn, 0x1111, gfx::ThickWidth);
  gfx::Circle(100, 100, 11);
  for (int x = 110; x <= 112; ++x) EXPECT_EQ(At(x, 100), 15) << x;
  for (int x = 88; x <= 90; ++x) EXPECT_EQ(At(x, 100), 15) << x;
  for (int y = 91; y <= 93; ++y) EXPECT_EQ(At(100, y), 15) << y;
  for (int y = 107; y <= 109; ++y) EXPECT_EQ(At(100, y), 15) << y;
  EXPECT_EQ(At(109, 100), 0);
  EXPECT_EQ(At(113, 100), 0);
  EXPECT_EQ(At(100, 94), 0);
  EXPECT_EQ(At(100, 90), 0);
  // This is copied before ResetForTest, which leaves the screen black.
  const Points thick = Lit();
  gfx::ResetForTest();
  gfx::SetLineStyle(gfx::SolidLn, 0, gfx::ThickWidth);
  gfx::Circle(100, 100, 11);
  EXPECT_EQ(Lit(), thick);
}

// The y radius 24 is used as given, with no aspect correction. Angle 90 lies upward, so the whole
// quarter must stay right of and above the centre.
TEST_F(CurveTest, QuarterArcEndsExactlyOnTheAxes) {
  gfx::Ellipse(100, 100, 0, 90, 34, 24);
  EXPECT_EQ(At(134, 100), 15);
  EXPECT_EQ(At(100, 76), 15);
  for (const auto& [x, y] : Lit()) {
    EXPECT_GE(x, 100);
    EXPECT_LE(y, 100);
  }
}

TEST_F(CurveTest, ArcFrom45To90EndsAtItsParametricPoints) {
  gfx::Ellipse(100, 100, 45, 90, 34, 24);
  // 34 cos 45 = 24.04, 24 sin 45 = 16.97
  EXPECT_EQ(At(124, 83), 15) << Dump(98, 74, 136, 102);
  EXPECT_EQ(At(100, 76), 15);
  // Nothing may pass the end points: 124 = 100 + round(24.04) and 83 = 100 - round(16.97).
  const Box b = Bounds(Lit());
  EXPECT_EQ(b.x0, 100);
  EXPECT_EQ(b.x1, 124);
  EXPECT_EQ(b.y0, 76);
  EXPECT_EQ(b.y1, 83);
}

TEST_F(CurveTest, ArcWithStartAboveEndGoesThroughZero) {
  // Start 270 and end 90 wrap through 0, giving the right half: 270 is at (100, 124) and 180 at
  // (66, 100) stays dark.
  gfx::Ellipse(100, 100, 270, 90, 34, 24);
  EXPECT_EQ(At(134, 100), 15);
  EXPECT_EQ(At(100, 76), 15);
  EXPECT_EQ(At(100, 124), 15);
  for (const auto& [x, y] : Lit()) EXPECT_GE(x, 100) << y;
  EXPECT_EQ(At(66, 100), 0);
}

TEST_F(CurveTest, FullEllipseIsTheUnionOfItsQuarters) {
  gfx::Ellipse(300, 150, 0, 360, 50, 30);
  const Points full = Lit();
  gfx::ResetForTest();
  for (int a = 0; a < 360; a += 90)
    gfx::Ellipse(300, 150, static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(a + 90), 50, 30);
  // Equal sets mean the seams at 0, 90, 180 and 270 neither lose nor add pixels.
  EXPECT_EQ(Lit(), full);
  EXPECT_EQ(At(350, 150), 15);
  EXPECT_EQ(At(250, 150), 15);
  EXPECT_EQ(At(300, 120), 15);
  EXPECT_EQ(At(300, 180), 15);
}

TEST_F(CurveTest, ThickArcAndClippedCircle) {
  gfx::SetLineStyle(gfx::SolidLn, 0, gfx::ThickWidth);
  gfx::Ellipse(100, 100, 0, 90, 34, 24);
  for (int x = 133; x <= 135; ++x) EXPECT_EQ(At(x, 100), 15);
  for (int y = 75; y <= 77; ++y) EXPECT_EQ(At(100, y), 15);

  gfx::ResetForTest();
  gfx::SetViewPort(0, 0, 100, 100, true);
  // The circle spans x 70..130, and clipping keeps 70..100. The second circle must neither
  // overflow nor draw.
  gfx::Circle(100, 50, 30);            // right half outside the viewport
  gfx::Circle(INT_MAX, INT_MIN, 500);  // far away: nothing
  const Box b = Bounds(Lit());
  EXPECT_EQ(b.x0, 70);
  EXPECT_EQ(b.x1, 100);
  EXPECT_EQ(At(70, 50), 15);
}

TEST_F(CurveTest, DegenerateRadiiDrawPointsAndStraightLines) {
  gfx::Circle(10, 10, 0);
  EXPECT_EQ(Lit(), (Points{{10, 10}}));
  gfx::ResetForTest();
  gfx::Ellipse(50, 50, 0, 360, 3, 0);
  // A zero y radius degenerates into the segment 50 ± 3.
  EXPECT_EQ(Lit(), (Points{{47, 50}, {48, 50}, {49, 50}, {50, 50}, {51, 50}, {52, 50}, {53, 50}}));
}

}  // namespace
