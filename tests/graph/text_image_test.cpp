// Bitmap text, and image save and restore.
#include <cstdint>
#include <string>
#include <vector>

#include "graph_test_util.h"

namespace {

using graphtest::At;
using graphtest::Dump;
using graphtest::GraphTest;
using graphtest::Lit;

using TextTest = GraphTest;
using ImageTest = GraphTest;

// True when column gx (0 is leftmost, mask 0x80 >> gx) of row gy in the 8x8 glyph of ch is set.
bool GlyphBit(unsigned char ch, int gx, int gy) {
  return platform::kFont8x8[ch][gy] & (0x80 >> gx);
}

// With the viewport origin at (5, 2), text at (10, 20) starts at absolute (15, 22), and each
// character is 8 pixels further right. Zero bits keep the colour-3 background.
TEST_F(TextTest, GlyphsSitWithTheirTopLeftAtThePointAndLeaveZeroBitsAlone) {
  gfx::SetFillStyle(gfx::SolidFill, 3);
  gfx::Bar(0, 0, 100, 30);
  gfx::SetViewPort(5, 2, 639, 349, true);
  gfx::SetColor(14);
  gfx::OutTextXY(10, 20, "Ag");
  for (int i = 0; i < 2; ++i)
    for (int gy = 0; gy < 8; ++gy)
      for (int gx = 0; gx < 8; ++gx) {
        const int x = 15 + 8 * i + gx, y = 22 + gy;
        ASSERT_EQ(At(x, y), GlyphBit("Ag"[i], gx, gy) ? 14 : 3) << x << "," << y << Dump(15, 22, 31, 29);
      }
}

TEST_F(TextTest, TextIsClippedPixelByPixel) {
  // In the 0..12 by 0..24 viewport, text at (6, 20) leaves only glyph columns 0 to 6 and rows 0 to
  // 4 of the first M visible.
  gfx::SetViewPort(0, 0, 12, 24, true);
  gfx::OutTextXY(6, 20, "MM");   // cut at x = 12 and at y = 24
  for (const auto& [x, y] : Lit()) {
    EXPECT_LE(x, 12);
    EXPECT_LE(y, 24);
  }
  for (int gy = 0; gy <= 4; ++gy)
    for (int gx = 0; gx <= 6; ++gx)
      EXPECT_EQ(At(6 + gx, 20 + gy) != 0, GlyphBit('M', gx, gy)) << gx << "," << gy;
  // At x = -20 the characters start at -20, -12, -4 and 4; here only the area of K is checked, and
  // its columns beyond 12 are clipped.
  gfx::OutTextXY(-20, 0, "HIJK");   // the first characters lie left of the viewport
  for (int gy = 0; gy < 8; ++gy)
    for (int gx = 0; gx < 8; ++gx) EXPECT_EQ(At(4 + gx, gy) != 0, GlyphBit('K', gx, gy) && 4 + gx <= 12);
}

TEST_F(ImageTest, ImageSizeFollowsTheFourPlaneLayout) {
  // The size is 6 header bytes plus height times 4 planes times the bytes per row, that is, the
  // width rounded up to 8-pixel bytes. Reversed corners (10,10)-(0,0) still measure 11 by 11,
  // which gives 2 bytes per row.
  EXPECT_EQ(gfx::ImageSize(0, 0, 639, 174), 6u + 175u * 4u * 80u);
  EXPECT_EQ(gfx::ImageSize(0, 0, 0, 0), 6u + 4u);
  EXPECT_EQ(gfx::ImageSize(10, 10, 0, 0), 6u + 11u * 4u * 2u);
}

TEST_F(ImageTest, GetAndPutImageRoundTripExactly) {
  // A fixed-seed linear congruential generator gives repeatable colours from bits 16 to 19 of the
  // seed.
  std::uint32_t seed = 12345;
  for (int y = 8; y <= 166; ++y)
    for (int x = 0; x <= 639; ++x) {
      seed = seed * 1103515245u + 12345u;
      gfx::PutPixel(x, y, static_cast<int>(seed >> 16) & 15);
    }
  const auto before = platform::TheScreen().pixels;
  std::vector<std::uint8_t> image;
  gfx::GetImage(0, 8, 639, 166, image);
  // Rows 8 to 166 make 159 rows, 16 fewer than 175, so the size is the full-screen size less 16
  // rows of 4 * 80 bytes.
  EXPECT_EQ(image.size(), gfx::ImageSize(0, 0, 639, 174) - 16u * 4u * 80u);
  EXPECT_LE(image.size(), gfx::ImageSize(0, 0, 639, 174));
  gfx::ClearViewPort();
  gfx::PutImage(0, 8, image, gfx::NormalPut);
  EXPECT_TRUE(platform::TheScreen().pixels == before);
}

// The header holds the width in bytes 0 and 1 and the height in bytes 2 and 3, low byte first.
// Pixels start at byte 6, two to a byte with the high nibble first, in rows of (w + 1) / 2 bytes.
// Off-screen pixels and the padding nibble read as 0; for example, (-3,-2)-(4,2) gives w 8, h 5
// and stride 4.
TEST_F(ImageTest, ImagesPackTwoPixelsAByteAndReadZeroOffTheScreen) {
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) gfx::PutPixel(x, y, (x * 7 + y * 3 + x / 16) & 15);
  // Past each edge, from odd and even columns, odd and even widths, wide and narrow, a single
  // pixel.
  const struct {
    int x1, y1, x2, y2;
  } rects[] = {{-3, -2, 4, 2},   {-4, 0, 5, 1}, {633, 340, 644, 353}, {1, 5, 8, 6},
               {-5, 3, 30, 4},   {600, 7, 660, 7}, {2, 5, 2, 5}};
  for (const auto& r : rects) {
    std::vector<std::uint8_t> image;
    gfx::GetImage(r.x1, r.y1, r.x2, r.y2, image);
    ASSERT_EQ(image.size(), gfx::ImageSize(r.x1, r.y1, r.x2, r.y2));
    const int w = r.x2 - r.x1 + 1, h = r.y2 - r.y1 + 1, stride = (w + 1) / 2;
    EXPECT_EQ(image[0] | image[1] << 8, w);
    EXPECT_EQ(image[2] | image[3] << 8, h);
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < 2 * stride; ++col) {
        const int x = r.x1 + col, y = r.y1 + row;
        const bool shown = col < w && x >= 0 && x < 640 && y >= 0 && y < 350;
        const std::uint8_t byte = image[6 + static_cast<std::size_t>(row * stride + col / 2)];
        EXPECT_EQ(col % 2 ? byte & 15 : byte >> 4, shown ? At(x, y) : 0)
            << r.x1 << "," << r.y1 << ": column " << col << ", row " << row;
      }
  }
}

TEST_F(ImageTest, ImagesUseViewportCoordinatesAndPutImageIsClipped) {
  gfx::PutPixel(3, 4, 9);
  gfx::PutPixel(5, 6, 10);
  gfx::SetViewPort(3, 4, 639, 349, true);
  std::vector<std::uint8_t> image;
  // GetImage takes viewport-relative corners. PutImage then clips to the 2 by 2 target viewport,
  // so only part of the 3 by 3 image lands.
  gfx::GetImage(0, 0, 2, 2, image);         // absolute (3, 4)-(5, 6)
  gfx::SetViewPort(100, 100, 101, 101, true);
  gfx::PutImage(0, 0, image, gfx::NormalPut);
  EXPECT_EQ(At(100, 100), 9);
  EXPECT_EQ(At(102, 102), 0);               // outside the viewport: clipped
  EXPECT_EQ(gfx::GraphResult(), gfx::grOk);
  // A two-byte buffer, shorter than the header, sets grError.
  gfx::PutImage(0, 0, std::vector<std::uint8_t>{3, 0}, gfx::NormalPut);   // too short
  EXPECT_EQ(gfx::GraphResult(), gfx::grError);
}

}  // namespace
