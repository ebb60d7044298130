// The plane state and the chain from plane to field to pixel.
#include <cmath>
#include <limits>

#include "plane_fixture.h"

namespace planetest {
namespace {

using namespace grapheos;

TEST_F(PlaneTest, DefaultsAndReset) {
  Plane.ScaleX = 3;
  Plane.OriginY = 7;
  Plane.NotchX = 9;
  Plane.Ink = "r";
  ResetPlane();
  EXPECT_EQ(Plane.ScaleX, 1.0);
  EXPECT_EQ(Plane.ScaleY, 1.0);
  EXPECT_EQ(Plane.OriginX, 250.0);
  EXPECT_EQ(Plane.OriginY, 150.0);
  EXPECT_EQ(Plane.NotchX, 80.0);
  EXPECT_EQ(Plane.NotchY, 75.0);
  EXPECT_EQ(Plane.Ink, "e");
}

TEST_F(PlaneTest, PlaneToFieldMultipliesDividesThenAddsTheOrigin) {
  EXPECT_EQ(PlaneToFieldX(1), 330.0);
  EXPECT_EQ(PlaneToFieldY(1), 225.0);
  EXPECT_EQ(FieldToPlaneX(330), 1.0);
  EXPECT_EQ(FieldToPlaneY(0), -2.0);
  Plane.ScaleX = 2;
  Plane.ScaleY = 2;
  // With sc 2,2 the point (2, 2) is one notch right of and above the origin.
  EXPECT_EQ(PlaneToFieldX(2), 330.0);
  EXPECT_EQ(PlaneToFieldY(2), 225.0);
}

struct FieldPixel {
  double X, Y;
  int px, py;
};

TEST_F(PlaneTest, FieldToPixelExamples) {
  SelectDrawingWindow();
  const FieldPixel cases[] = {
      {250, 150, 106, 274},   // the default origin: v = 106.17 and 273.7
      {330, 225, 140, 250},   // v = 140.14 and 249.55
      {0, 0, 0, 322},
      {1500, 1000, 637, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FieldToPixelX(c.X), c.px) << c.X;
    EXPECT_EQ(FieldToPixelY(c.Y), c.py) << c.Y;
  }
  EXPECT_EQ(FieldToPixelX(PlaneToFieldX(0)), 106);
  EXPECT_EQ(FieldToPixelY(PlaneToFieldY(0)), 274);
}

TEST_F(PlaneTest, HalvesRoundAwayFromZero) {
  // With a window as wide as the field one field unit is one pixel, so halves are exact.
  WindowWidth = 1500;
  WindowHeight = 1000;
  const double in[] = {0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 2.4999, -2.4999};
  const int out[] = {1, 2, 3, -1, -2, -3, 2, -2};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(FieldToPixelX(in[i]), out[i]) << in[i];
  EXPECT_EQ(FieldToPixelY(999.5), 1);   // v = 0.5
  EXPECT_EQ(FieldToPixelY(1000.5), -1); // v = -0.5
  EXPECT_EQ(FieldLengthToPixelsX(2.5), 3);
}

TEST_F(PlaneTest, PixelCoordinatesStayWithinTheLimit) {
  SelectDrawingWindow();
  const double inf = std::numeric_limits<double>::infinity();
  const double huge = 1e38;
  struct Case { double X; int px, py; };
  const Case cases[] = {
      {-50000.0 * 1500 / 637, -32767, 32767},   // column -50000 is held at -32767
      {1e37, 32767, -32767},
      {-1e37, -32767, 32767},
      {huge * huge, 32767, -32767},    // beyond the Real range: far outside, with its sign
      {-huge * huge, -32767, 32767},
      {inf, 32767, -32767},
      {-inf, -32767, 32767},
      {77143.0, 32760, -24518},        // v = 32760.06 and -24518.05: within the limit
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FieldToPixelX(c.X), c.px) << c.X;
    EXPECT_EQ(FieldToPixelY(c.X), c.py) << c.X;
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(FieldToPixelX(nan), 32767);   // no position: far outside, never cast
  EXPECT_EQ(FieldToPixelY(nan), 32767);
  EXPECT_FALSE(FieldPointDefined(nan, 0));
  EXPECT_TRUE(FieldPointDefined(inf, -inf));
}

TEST_F(PlaneTest, LengthsBecomeZeroWhenNegativeOrTooLong) {
  SelectDrawingWindow();
  struct Case { double L; int x, y; };
  const Case cases[] = {
      {80, 34, 26},          // 33.97 across; 25.76 up
      {75, 32, 24},          // 31.85 across; 24.15 up
      {-1, 0, 0},
      {154321, 65535, 49691},  // 65534.98 across
      {154322, 0, 49692},      // 65535.41 across: beyond the limit
      {1e38 * 1e38, 0, 0},
      {std::numeric_limits<double>::infinity(), 0, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FieldLengthToPixelsX(c.L), c.x) << c.L;
    EXPECT_EQ(FieldLengthToPixelsY(c.L), c.y) << c.L;
  }
}

TEST_F(PlaneTest, ScalingIsTakenOnlyWithinRange) {
  SetScaling(0.001, 100000);
  EXPECT_EQ(Plane.ScaleX, 0.001);
  EXPECT_EQ(Plane.ScaleY, 100000.0);
  const double rejected[][2] = {{0, 1}, {1, 0}, {100001, 1}, {1, -2}, {0.0009, 5}};
  for (const auto& r : rejected) {
    SetScaling(r[0], r[1]);
    EXPECT_EQ(Plane.ScaleX, 0.001) << r[0] << "," << r[1];
    EXPECT_EQ(Plane.ScaleY, 100000.0) << r[0] << "," << r[1];
  }
}

TEST_F(PlaneTest, SetScalingRedrawsNothing) {
  NewPlane();
  const auto before = DrawingWindow();
  SetScaling(2, 2);
  EXPECT_EQ(DrawingWindow(), before);
}

TEST_F(PlaneTest, OriginAtZeroPutsTheAxesOnTheBottomAndLeftEdges) {
  NewPlane();
  SetOrigin(0, 0, "e");
  ExpectCommandWindowAndYellow();
  EXPECT_EQ(Plane.OriginX, 0.0);
  for (int x = 0; x < kWidth; ++x) EXPECT_EQ(At(x, 322), kYellow) << x;
  for (int y = 0; y < kHeight; ++y) EXPECT_EQ(At(0, y), kYellow) << y;
  // The old axes are gone: only the new ones and their notches remain.
  EXPECT_EQ(At(50, 274), 0);
  EXPECT_EQ(At(106, 100), 0);
}

TEST_F(PlaneTest, OriginInTheTopRightCorner) {
  SetOrigin(1500, 1000, "r");
  for (int x = 0; x < kWidth; ++x) EXPECT_EQ(At(x, 0), 12) << x;
  for (int y = 0; y < kHeight; ++y) EXPECT_EQ(At(637, y), 12) << y;
  ExpectCommandWindowAndYellow();
}

TEST_F(PlaneTest, NotchingRedrawsTheAxesWithTheNewSpacing) {
  NewPlane();
  SetNotching(100, 100, "e");
  EXPECT_EQ(Plane.NotchX, 100.0);
  // Notches at field x 350 (column 148.6 -> 149) but no longer at 330 (column 140).
  EXPECT_EQ(At(149, 271), kYellow);
  EXPECT_EQ(At(140, 271), 0);
  ExpectCommandWindowAndYellow();
}

}  // namespace
}  // namespace planetest
