// Point markers, pixels, triangles, circles, arcs, fills, labels and bars.
#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "plane_fixture.h"

namespace planetest {
namespace {

using namespace grapheos;

// The pixels of the drawing window, offset so that (0, 0) is the given pixel.
PixelSet Relative(const PixelSet& set, int cx, int cy) {
  PixelSet out;
  for (const auto& [x, y] : set) out.insert({x - cx, y - cy});
  return out;
}

TEST_F(PlaneTest, PointMarkerIsAThickCircleOfRadiusEleven) {
  DrawPointMarker(0, 0, "e");
  ExpectCommandWindowAndYellow();
  const PixelSet marker = Drawn();
  EXPECT_TRUE(marker.count({117, 274}));   // 11 to the right of (106, 274)
  EXPECT_TRUE(marker.count({95, 274}));
  EXPECT_FALSE(marker.count({106, 274}));  // an outline, not a disc
  int minX = 1000, maxX = -1000;
  for (const auto& [x, y] : marker) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    EXPECT_LE(std::abs(y - 274), 11);
  }
  EXPECT_EQ(maxX - 106, 106 - minX);
  EXPECT_GE(maxX, 118);   // three pixels thick
  EXPECT_LE(maxX, 119);
  // Later lines are one pixel wide again.
  DrawSegment(-3, 10, 15, 10, "e");   // field y 900: row 32
  EXPECT_EQ(At(300, 32), kYellow);
  EXPECT_EQ(At(300, 31), 0);
  EXPECT_EQ(At(300, 33), 0);
}

TEST_F(PlaneTest, PointMarkerKeepsItsSizeAtAnyNotchingAndScaling) {
  DrawPointMarker(0, 0, "e");
  const PixelSet reference = Relative(Drawn(), 106, 274);
  SetNotching(7, 300, "e");
  SetScaling(0.5, 40);
  ClearDrawingWindow();
  DrawPointMarker(1, 1, "e");   // field (264, 157.5): pixel (112, 271)
  EXPECT_EQ(Relative(Drawn(), 112, 271), reference);
}

TEST_F(PlaneTest, PixelIsOnePixelInTheInk) {
  DrawPixel(1, 1, "lightcyan");
  ExpectCommandWindowAndYellow();
  EXPECT_EQ(Drawn(), (PixelSet{{140, 250}}));
  EXPECT_EQ(At(140, 250), 11);
}

TEST_F(PlaneTest, TriangleStandsOnItsCorner) {
  DrawTriangle(0, 0, 3, "e");
  const PixelSet triangle = Drawn();
  EXPECT_TRUE(triangle.count({106, 274}));   // A
  EXPECT_TRUE(triangle.count({208, 274}));   // B = (3, 0)
  // C = (1.5, 2.598): field (370, 344.86), pixel (157, 211).
  EXPECT_TRUE(triangle.count({157, 211}));
  ClearDrawingWindow();
  DrawTriangle(2, 2, -5, "e");               // a negative side: one point
  EXPECT_EQ(Drawn(), (PixelSet{{174, 225}}));
}

TEST_F(PlaneTest, CircleIsAnEllipseOfTheNotchLengths) {
  DrawCircle(0, 0, 1, "r");
  ExpectCommandWindowAndYellow();
  const PixelSet circle = Drawn();
  // 80 field units across: 34 pixels; 75 up: 24 pixels.
  EXPECT_TRUE(circle.count({140, 274}));
  EXPECT_TRUE(circle.count({72, 274}));
  EXPECT_TRUE(circle.count({106, 250}));
  EXPECT_TRUE(circle.count({106, 298}));
  for (const auto& [x, y] : circle) {
    EXPECT_LE(std::abs(x - 106), 34);
    EXPECT_LE(std::abs(y - 274), 24);
  }
  ClearDrawingWindow();
  gfx::ResetForTest();
  SelectDrawingWindow();
  gfx::SetColor(12);
  gfx::Ellipse(106, 274, 0, 360, 34, 24);
  EXPECT_EQ(Drawn(), circle);
}

// What the device draws for an arc, for comparison.
PixelSet DeviceArc(int x, int y, int start, int end, int rx, int ry) {
  gfx::ResetForTest();
  SelectDrawingWindow();
  gfx::Ellipse(x, y, static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(end),
               static_cast<std::uint16_t>(rx), static_cast<std::uint16_t>(ry));
  PixelSet set;
  for (int py = 0; py < kHeight; ++py)
    for (int px = 0; px < kWidth; ++px)
      if (At(px, py) != 0) set.insert({px, py});
  gfx::ResetForTest();
  SelectCommandWindow();
  return set;
}

PixelSet PlaneArc(Real a1, Real a2) {
  gfx::ResetForTest();
  SelectCommandWindow();
  DrawArc(0, 0, a1, a2, 1, "e");
  PixelSet set;
  for (int py = 0; py < kHeight; ++py)
    for (int px = 0; px < kWidth; ++px)
      if (At(px, py) != 0) set.insert({px, py});
  return set;
}

TEST_F(PlaneTest, ArcAnglesAreWholeDegreesReducedToACircle) {
  const PixelSet quarter = DeviceArc(106, 274, 45, 90, 34, 24);
  ASSERT_FALSE(quarter.empty());
  EXPECT_EQ(PlaneArc(45.9, 90.2), quarter);
  const PixelSet first = DeviceArc(106, 274, 0, 90, 34, 24);
  for (const auto& [x, y] : first) {   // upwards and to the right on the screen
    EXPECT_GE(x, 106);
    EXPECT_LE(y, 274);
  }
  EXPECT_EQ(PlaneArc(0, 90), first);
  // Angles below 0 or beyond 65535 turn the same way within one circle.
  const PixelSet fourth = PlaneArc(-90, 0);
  EXPECT_EQ(fourth, DeviceArc(106, 274, 270, 0, 34, 24));
  ASSERT_FALSE(fourth.empty());
  for (const auto& [x, y] : fourth) {
    EXPECT_GE(x, 106);
    EXPECT_GE(y, 274);
  }
  EXPECT_EQ(PlaneArc(-90.7, 360 * 200 + 0.5), fourth);   // -90 and 72000 (= 0 turns)
  // 1e37 is 112 beyond a whole number of turns.
  EXPECT_EQ(PlaneArc(-1e37, 1e37), DeviceArc(106, 274, 248, 112, 34, 24));
}

// A Yellow square box about the origin, 2 units a side, with its inside untouched.
void YellowBox(const char* ink = "e") {
  DrawSegment(-1, -1, 1, -1, ink);
  DrawSegment(1, -1, 1, 1, ink);
  DrawSegment(1, 1, -1, 1, ink);
  DrawSegment(-1, 1, -1, -1, ink);
}

std::vector<std::uint8_t> DeviceFill(int pattern, int color, std::function<void()> setup) {
  gfx::ResetForTest();
  SelectCommandWindow();
  setup();
  SelectDrawingWindow();
  gfx::SetFillStyle(pattern, color);
  gfx::FloodFill(106, 274, color);
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) pixels.push_back(static_cast<std::uint8_t>(At(x, y)));
  gfx::ResetForTest();
  SelectCommandWindow();
  return pixels;
}

TEST_F(PlaneTest, FillPatternAndColourByArgumentCount) {
  const auto box = [] { YellowBox(); };
  const auto greenBox = [] { YellowBox("g"); };
  struct Case { Real p; const char* colour; int count; int pattern; int color; bool green; };
  const Case cases[] = {
      {0, "", 2, gfx::InterleaveFill, 14, false},   // two arguments: pattern 9, Yellow
      {1, "", 3, gfx::SolidFill, 14, false},
      {12, "", 3, gfx::CloseDotFill, 14, false},    // limited to 11
      {7.9, "", 3, gfx::HatchFill, 14, false},      // fraction dropped
      {4, "g", 4, gfx::SlashFill, 10, true},        // up to LightGreen
  };
  for (const auto& c : cases) {
    const auto expected = DeviceFill(c.pattern, c.color, c.green ? greenBox : box);
    c.green ? greenBox() : box();
    PaintOutside();
    FillArea(0, 0, c.p, c.colour, c.count);
    ExpectCommandWindowAndYellow();
    EXPECT_EQ(StraysOutside(), 0);
    EXPECT_EQ(DrawingWindow(), expected) << "p " << c.p << " count " << c.count;
    // The fill stayed inside the box.
    EXPECT_EQ(At(200, 100), 0);
    gfx::ResetForTest();
    SelectCommandWindow();
  }
}

TEST_F(PlaneTest, FillWithANegativePatternBlanksTheArea) {
  YellowBox();
  FillArea(0, 0, 1, "r", 4);   // solid LightRed: through the Yellow box to the whole window
  EXPECT_EQ(At(300, 100), 12);
  gfx::ResetForTest();
  SelectCommandWindow();
  YellowBox();
  SelectDrawingWindow();
  gfx::SetFillStyle(gfx::SolidFill, 4);
  gfx::Bar(80, 260, 130, 290);   // something red inside the box
  SelectCommandWindow();
  FillArea(0, 0, -3, "", 3);   // pattern 0: the inside is blank again, the box stays
  EXPECT_EQ(At(106, 274), 0);
  EXPECT_EQ(At(85, 265), 0);
  EXPECT_EQ(At(140, 274), kYellow);   // the box's right side, x = 1
}

TEST_F(PlaneTest, LabelJoinsItsWordsWithOneSpace) {
  const Text tokens[] = {"lb", "0", "0", "Max", "z", "here"};
  DrawLabel(0, 0, "r", 6, tokens);
  ExpectCommandWindowAndYellow();
  const PixelSet label = Drawn();
  gfx::ResetForTest();
  SelectDrawingWindow();
  gfx::SetColor(12);
  gfx::OutTextXY(106, 274, "Max z here");
  EXPECT_EQ(Drawn(), label);
}

TEST_F(PlaneTest, BarUnderAThreeLetterLabelLeavesAOnePixelBorder) {
  DrawBar(0, 0, 3, "blue");
  ExpectCommandWindowAndYellow();
  const Text tokens[] = {"lb", "0", "0", "abc"};
  DrawLabel(0, 0, "white", 4, tokens);
  // The bar covers columns 105 to 130 and rows 273 to 282.
  for (int x = 105; x <= 130; ++x) {
    EXPECT_EQ(At(x, 273), 1) << x;
    EXPECT_EQ(At(x, 282), 1) << x;
  }
  for (int y = 273; y <= 282; ++y) {
    EXPECT_EQ(At(105, y), 1) << y;
    EXPECT_EQ(At(130, y), 1) << y;
  }
  int white = 0;
  for (const auto& [x, y] : Drawn()) {
    EXPECT_TRUE(x >= 105 && x <= 130 && y >= 273 && y <= 282) << x << "," << y;
    white += At(x, y) == 15;
  }
  EXPECT_GT(white, 0);
}

TEST_F(PlaneTest, BarWidthOutsideItsRangeIsTheNarrowBar) {
  for (Real n : {-1.0, 32768.0, std::numeric_limits<Real>::quiet_NaN(), 0.0, 0.99}) {
    DrawBar(0, 0, n, "e");
    PixelSet expected;
    for (int x = 105; x <= 106; ++x)
      for (int y = 273; y <= 282; ++y) expected.insert({x, y});
    EXPECT_EQ(Drawn(), expected) << n;
    ClearDrawingWindow();
  }
}

TEST_F(PlaneTest, BarWiderThanTheWindowStopsAtItsEdge) {
  PaintOutside();
  DrawBar(0, 0, 32767, "e");
  EXPECT_EQ(StraysOutside(), 0);
  for (int x = 105; x < kWidth; ++x) EXPECT_EQ(At(x, 278), kYellow) << x;
  EXPECT_EQ(At(104, 278), 0);
  ClearDrawingWindow();
  Plane.OriginX = 1e30;   // a point far right of the window: nothing to see, nothing wrapped
  DrawBar(0, 0, 32767, "e");
  EXPECT_TRUE(Drawn().empty());
}

// Huge coordinates: every operation returns, keeps to the window and leaves the protocol.
TEST_F(PlaneTest, HugeCoordinatesNeverDrawOutsideOrStop) {
  const Real inf = std::numeric_limits<Real>::infinity();
  const Real big = 1e38;
  const Real values[] = {1e37, -1e37, big * big, -big * big, inf, -inf, 1.7e38, -1.7e38};
  const Text label[] = {"lb", "x", "y", "far"};
  for (Real v : values) {
    for (Real scale : {1.0, 0.001}) {
      gfx::ResetForTest();
      ResetPlane();
      SetScaling(scale, scale);
      SelectCommandWindow();
      PaintOutside();
      DrawSegment(v, v, -v, v, "e");
      DrawSegment(0, 0, v, 1, "e");
      PlotSlopeLine(v, 0.5, "e");
      PlotSlopeLine(v, -v, "e");
      PlotGeneralLine(v, v, v, "e");
      PlotGeneralLine(v, 1, 1, "e");
      PlotGeneralLine(1, 0, v, "e");
      PlotGeneralLine(v, 1e-4, v, "e");
      DrawPointMarker(v, v, "e");
      DrawPixel(v, -v, "e");
      DrawTriangle(v, v, v, "e");
      DrawTriangle(0, 0, v, "e");
      DrawCircle(v, v, 1, "e");
      DrawCircle(0, 0, v, "e");
      DrawArc(v, 0, v, -v, v, "e");
      DrawBar(v, v, v, "e");
      DrawLabel(v, v, "e", 4, label);
      FillArea(v, v, v, "r", 4);
      ExpectCommandWindowAndYellow();
      EXPECT_EQ(StraysOutside(), 0) << v << " scale " << scale;
    }
  }
}

TEST_F(PlaneTest, FarPointsDrawNothingInside) {
  const Real big = 1e38;
  const Real values[] = {1e37, -1e37, big * big, -big * big};
  for (Real v : values) {
    DrawSegment(v, v, v, -v, "e");   // a vertical stretch far to one side
    DrawPixel(v, 0, "e");
    DrawPixel(0, v, "e");
    DrawPointMarker(v, v, "e");
    DrawCircle(v, v, 1, "e");
    DrawTriangle(v, v, 1, "e");
    EXPECT_TRUE(Drawn().empty()) << v;
  }
  // An undefined point (infinity minus infinity) is drawn nowhere.
  const Real inf = std::numeric_limits<Real>::infinity();
  DrawTriangle(-inf, 0, inf, "e");
  PlotGeneralLine(inf, inf, inf, "e");
  EXPECT_TRUE(Drawn().empty());
}

}  // namespace
}  // namespace planetest
