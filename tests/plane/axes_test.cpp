// Axes, notches and grids, and the commands that clear the window and start a new plane.
#include <set>
#include <vector>

#include "plane_fixture.h"

namespace planetest {
namespace {

using namespace grapheos;

// Notch columns on the x axis with the defaults: field x 10, 90, 170 to the left of the
// origin and 250, 330, ..., 1450 to the right (1530 and -70 lie outside and are clipped).
const std::vector<int> kNotchColumns = {4,   38,  72,  106, 140, 174, 208, 242, 276, 310,
                                        344, 378, 412, 446, 480, 514, 548, 582, 616};
const std::set<int> kLongNotchColumns = {106, 276, 446, 616};   // field x 250, 650, 1050, 1450
// Notch rows on the y axis: field y 150, 225, ..., 975 upwards, 75 and 0 downwards.
const std::vector<int> kNotchRows = {322, 298, 274, 250, 225, 201, 177,
                                     153, 129, 105, 81,  56,  32,  8};
const std::set<int> kLongNotchRows = {274, 153, 32};              // field y 150, 525, 900

TEST_F(PlaneTest, NewPlaneDrawsTheDefaultAxes) {
  PaintOutside();
  NewPlane();
  ExpectCommandWindowAndYellow();
  EXPECT_EQ(StraysOutside(), 0);   // notches past the field edge are clipped
  // The origin on pixel (106, 274) of the drawing window: absolute (107, 283).
  EXPECT_EQ(Absolute(107, 283), kYellow);
  for (int x = 0; x < kWidth; ++x) EXPECT_EQ(At(x, 274), kYellow) << x;
  for (int y = 0; y < kHeight; ++y) EXPECT_EQ(At(106, y), kYellow) << y;
}

TEST_F(PlaneTest, XAxisNotchesLongAtTheOriginAndEveryFifth) {
  NewPlane();
  // A long notch is 15 field units up (rows 269 to 274), a short one 9 (rows 271 to 274).
  std::vector<int> columns;
  for (int x = 0; x < kWidth; ++x)
    if (At(x, 271) == kYellow) columns.push_back(x);
  EXPECT_EQ(columns, kNotchColumns);
  for (int x : kNotchColumns) {
    if (x == 106) continue;   // the y axis
    const bool isLong = kLongNotchColumns.count(x) > 0;
    EXPECT_EQ(At(x, 269) == kYellow, isLong) << x;
    EXPECT_EQ(At(x, 270) == kYellow, isLong) << x;
    EXPECT_EQ(At(x, 268), 0) << x;
  }
}

TEST_F(PlaneTest, YAxisNotchesPointRight) {
  NewPlane();
  // A long notch is 10 field units across (columns 106 to 110), a short one 6 (to 109).
  std::vector<int> rows;
  for (int y = kHeight - 1; y >= 0; --y)
    if (At(109, y) == kYellow) rows.push_back(y);
  std::vector<int> expected = kNotchRows;
  EXPECT_EQ(rows, expected);
  for (int y : kNotchRows) {
    if (y == 274) continue;   // the x axis
    EXPECT_EQ(At(110, y) == kYellow, kLongNotchRows.count(y) > 0) << y;
    EXPECT_EQ(At(111, y), 0) << y;
  }
}

TEST_F(PlaneTest, Axes5ThickensLongNotchesWithoutAxisLines) {
  Axes5Command("e");
  ExpectCommandWindowAndYellow();
  EXPECT_EQ(At(125, 274), 0);    // no x axis between the notches
  EXPECT_EQ(At(106, 200), 0);    // no y axis
  // Long notch at field x 650: three columns wide; short notch at 330: one.
  for (int x = 275; x <= 277; ++x) EXPECT_EQ(At(x, 270), kYellow) << x;
  EXPECT_EQ(At(139, 272), 0);
  EXPECT_EQ(At(140, 272), kYellow);
  EXPECT_EQ(At(141, 272), 0);
  // Long notch at field y 525: three rows high.
  for (int y = 152; y <= 154; ++y) EXPECT_EQ(At(108, y), kYellow) << y;
  EXPECT_EQ(At(108, 130), 0);
  EXPECT_EQ(At(108, 129), kYellow);
  EXPECT_EQ(At(108, 128), 0);
  // Afterwards lines are one pixel wide again.
  ClearDrawingWindow();
  DrawSegment(0, 4, 10, 4, "e");   // field y 450: row 177
  EXPECT_EQ(At(200, 177), kYellow);
  EXPECT_EQ(At(200, 176), 0);
  EXPECT_EQ(At(200, 178), 0);
}

TEST_F(PlaneTest, AxesCommandDrawsInTheInk) {
  AxesCommand("g");
  ExpectCommandWindowAndYellow();
  EXPECT_EQ(At(300, 274), 10);
  EXPECT_EQ(At(106, 50), 10);
}

TEST_F(PlaneTest, PixelGridAtTheDefaults) {
  PixelGridCommand("r");
  ExpectCommandWindowAndYellow();
  PixelSet expected;
  for (int x : kNotchColumns)
    for (int y : kNotchRows) expected.insert({x, y});
  EXPECT_EQ(Drawn(), expected);
  EXPECT_EQ(At(140, 250), 12);
}

TEST_F(PlaneTest, PixelGridAtTheFinestNotchingCoversTheWindow) {
  Plane.NotchX = 1;
  Plane.NotchY = 1;
  PaintOutside();
  PixelGridCommand("e");
  EXPECT_EQ(Drawn().size(), static_cast<std::size_t>(kWidth * kHeight));
  EXPECT_EQ(StraysOutside(), 0);
}

TEST_F(PlaneTest, DottedGridPaintsOnePixelInFourAndLeavesTheStyleSolid) {
  GridCommand("e");
  ExpectCommandWindowAndYellow();
  // The grid line through field x 330 (column 140) between the rows of field y 225 and 300.
  int set = 0;
  for (int y = 226; y <= 249; ++y) set += At(140, y) == kYellow;
  EXPECT_EQ(set, 6);
  set = 0;
  for (int x = 141; x <= 172; ++x) set += At(x, 250) == kYellow;
  EXPECT_EQ(set, 8);
  // Later lines are solid: the horizontal line y = 0.5 (row 262) fills its whole row.
  PlotSlopeLine(0.5, 0, "e");
  for (int x = 0; x < kWidth; ++x) EXPECT_EQ(At(x, 262), kYellow) << x;
}

TEST_F(PlaneTest, DottedGridKeepsSolidAxesSolid) {
  NewPlane();
  GridCommand("e");
  for (int x = 0; x < kWidth; ++x) EXPECT_EQ(At(x, 274), kYellow) << x;
}

// The grid loops as plain as they can be written: every position mapped and drawn.
void ReferenceDottedGrid(Real ox, Real oy, Real nx, Real ny) {
  FieldLine(0, oy, 1500, oy);
  FieldLine(ox, 0, ox, 1000);
  Real t = ox - nx;
  do { t += nx; FieldLine(t, 0, t, 1000); } while (!(t >= 1500));
  t = ox + nx;
  do { t -= nx; FieldLine(t, 0, t, 1000); } while (!(t <= 0));
  t = oy - ny;
  do { t += ny; FieldLine(0, t, 1500, t); } while (!(t >= 1000));
  t = oy + ny;
  do { t -= ny; FieldLine(0, t, 1500, t); } while (!(t <= 0));
}

std::vector<Real> Positions(Real origin, Real notch, Real edge) {
  std::vector<Real> out;
  Real t = origin - notch;
  do { t += notch; out.push_back(t); } while (!(t >= edge));
  t = origin + notch;
  do { t -= notch; out.push_back(t); } while (!(t <= 0));
  return out;
}

void ReferencePixelGrid(Real ox, Real oy, Real nx, Real ny) {
  for (Real t : Positions(ox, nx, 1500))
    for (Real u : Positions(oy, ny, 1000))
      gfx::PutPixel(FieldToPixelX(t), FieldToPixelY(u), gfx::GetColor());
}

struct GridState { Real ox, oy, nx, ny; };

TEST_F(PlaneTest, GridsMatchTheirPlainLoops) {
  const GridState states[] = {
      {250, 150, 80, 75}, {0, 0, 1, 1},     {1500, 1000, 1, 1}, {13, 997, 7, 3},
      {750.5, 500.25, 2.5, 1.75}, {0, 1000, 500, 500}, {1499, 1, 499.9, 1.01},
  };
  for (const auto& s : states) {
    for (int kind = 0; kind < 2; ++kind) {
      SelectDrawingWindow();
      gfx::ClearViewPort();
      gfx::SetLineStyle(gfx::UserBitLn, 0x1111, gfx::NormWidth);
      if (kind == 0) ReferenceDottedGrid(s.ox, s.oy, s.nx, s.ny);
      else ReferencePixelGrid(s.ox, s.oy, s.nx, s.ny);
      const auto reference = DrawingWindow();
      gfx::ClearViewPort();
      if (kind == 0) DrawDottedGrid(s.ox, s.oy, s.nx, s.ny);
      else DrawPixelGrid(s.ox, s.oy, s.nx, s.ny);
      EXPECT_EQ(DrawingWindow(), reference) << (kind ? "gr1 " : "gr ") << s.ox << "," << s.oy
                                           << " notch " << s.nx << "," << s.ny;
      gfx::SetLineStyle(gfx::SolidLn, 0, gfx::NormWidth);
    }
  }
}

TEST_F(PlaneTest, EveryDrawingEndsAtTheExtremesOfTheAcceptedState) {
  const GridState states[] = {
      {0, 0, 1, 1}, {1500, 1000, 1, 1}, {0, 1000, 500, 500}, {1500, 0, 1, 500},
  };
  for (const auto& s : states) {
    Plane.OriginX = s.ox;
    Plane.OriginY = s.oy;
    Plane.NotchX = s.nx;
    Plane.NotchY = s.ny;
    PaintOutside();
    AxesCommand("e");
    Axes5Command("e");
    GridCommand("e");
    PixelGridCommand("e");
    EXPECT_EQ(StraysOutside(), 0);
    ExpectCommandWindowAndYellow();
  }
}

TEST_F(PlaneTest, ClearKeepsThePlaneState) {
  SetOrigin(500, 500, "e");
  ClearDrawingWindow();
  ExpectCommandWindowAndYellow();
  EXPECT_TRUE(Drawn().empty());
  EXPECT_EQ(Plane.OriginX, 500.0);
  DrawPixel(0, 0, "e");
  EXPECT_EQ(At(212, 161), kYellow);   // field (500, 500)
}

TEST_F(PlaneTest, NewPlaneForgetsOriginNotchingScalingAndInk) {
  SetOrigin(10, 20, "r");
  SetNotching(30, 40, "r");
  SetScaling(5, 6);
  Plane.Ink = "2";
  DrawCircle(1, 1, 1, Plane.Ink);
  NewPlane();
  EXPECT_EQ(Plane.Ink, "e");
  PixelSet axes = Drawn();
  ResetPlane();
  gfx::ResetForTest();
  NewPlane();
  EXPECT_EQ(Drawn(), axes);
  for (const auto& [x, y] : axes) EXPECT_EQ(At(x, y), kYellow);
  DrawPixel(0, 0, Plane.Ink);
  EXPECT_EQ(At(106, 274), kYellow);
}

}  // namespace
}  // namespace planetest
