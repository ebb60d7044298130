// Lines y = a + kx and ax + by = c, and segments.
#include <limits>

#include "plane_fixture.h"

namespace planetest {
namespace {

using namespace grapheos;

TEST_F(PlaneTest, GeneralLineThroughTheIntercepts) {
  PaintOutside();
  PlotGeneralLine(2, 3, 6, "r");
  ExpectCommandWindowAndYellow();
  EXPECT_EQ(StraysOutside(), 0);
  EXPECT_EQ(At(106, 225), 12);   // (0, 2): field (250, 300)
  EXPECT_EQ(At(208, 274), 12);   // (3, 0): field (490, 150)
}

TEST_F(PlaneTest, HorizontalAndVerticalLinesSpanTheWindow) {
  PlotSlopeLine(0.5, 0, "e");        // field y 187.5: row 262
  for (int x = 0; x < kWidth; ++x) EXPECT_EQ(At(x, 262), kYellow) << x;
  ClearDrawingWindow();
  PlotGeneralLine(0, 2, 1, "e");     // y = 0.5 again
  for (int x = 0; x < kWidth; ++x) EXPECT_EQ(At(x, 262), kYellow) << x;
  ClearDrawingWindow();
  PlotGeneralLine(2, 0, 2, "e");     // x = 1: column 140
  for (int y = 0; y < kHeight; ++y) EXPECT_EQ(At(140, y), kYellow) << y;
  EXPECT_EQ(Drawn().size(), static_cast<std::size_t>(kHeight));
}

TEST_F(PlaneTest, DiagonalAndJustSteeperGiveTheSamePicture) {
  PlotSlopeLine(0, 1, "e");
  const PixelSet shallow = Drawn();
  EXPECT_TRUE(shallow.count({106, 274}));
  ClearDrawingWindow();
  PlotSlopeLine(0, 1.0000001, "e");
  const PixelSet steep = Drawn();
  EXPECT_TRUE(steep.count({106, 274}));
  // Cut at other edges, the stroke may step differently, but never by more than a pixel.
  EXPECT_NEAR(static_cast<double>(steep.size()), static_cast<double>(shallow.size()), 5);
  for (const auto& [x, y] : steep) {
    bool near = false;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) near = near || shallow.count({x + dx, y + dy}) > 0;
    EXPECT_TRUE(near) << x << "," << y;
  }
}

TEST_F(PlaneTest, LineAboveTheWindowChangesNoPixel) {
  NewPlane();
  PaintOutside();
  const auto before = DrawingWindow();
  PlotSlopeLine(1000, 0, "r");
  EXPECT_EQ(DrawingWindow(), before);
  EXPECT_EQ(StraysOutside(), 0);
}

TEST_F(PlaneTest, GeneralLineTakesTheSlopeFormDownToTheCoefficientFloor) {
  // With y squeezed 1000-fold the slope form's steep line visibly leans; the vertical form
  // stands on x = 1 (column 140).
  SetScaling(1, 1000);
  PlotGeneralLine(1, 0.001, 1, "e");   // y = 1000 - 1000x: x = 3 at the bottom edge
  EXPECT_EQ(At(208, 322), kYellow);
  EXPECT_LT(Drawn().size(), static_cast<std::size_t>(kHeight));
  ClearDrawingWindow();
  PlotGeneralLine(1, 0.0009, 1, "e");  // vertical: x = c / a = 1
  for (int y = 0; y < kHeight; ++y) EXPECT_EQ(At(140, y), kYellow) << y;
  EXPECT_EQ(At(208, 322), 0);
  ClearDrawingWindow();
  PlotGeneralLine(1, -0.001, 1, "e");  // |b| counts: the slope form again
  EXPECT_EQ(At(140, 0), 0);
}

TEST_F(PlaneTest, SegmentWithEqualEndsIsOnePixel) {
  DrawSegment(1, 1, 1, 1, "g");
  ExpectCommandWindowAndYellow();
  EXPECT_EQ(Drawn(), (PixelSet{{140, 250}}));
  EXPECT_EQ(At(140, 250), 10);
}

TEST_F(PlaneTest, SegmentIsClippedNeverLengthened) {
  PaintOutside();
  DrawSegment(0, 0, -1000, 0, "e");   // from the origin far to the left
  EXPECT_EQ(StraysOutside(), 0);
  for (int x = 0; x <= 106; ++x) EXPECT_EQ(At(x, 274), kYellow) << x;
  EXPECT_EQ(At(107, 274), 0);
}

}  // namespace
}  // namespace planetest
