// Lines against a plain reference: every step of the whole line computed on its own and kept
// when inside the viewport. Catches clipping that shifts pixels or the pattern.
#include <cstdint>
#include <cstdlib>

#include "graph_test_util.h"

namespace {

using graphtest::GraphTest;
using graphtest::Lit;
using graphtest::Points;

// Inclusive absolute bounds.
struct Clip {
  int x0, y0, x1, y1;
};

// The whole line is walked unclipped in 64 bits along its major axis a, and only the points inside
// the clip are kept.
Points Reference(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                 std::uint16_t pattern, bool thick, const Clip& c) {
  Points points;
  // A diagonal, where |dx| = |dy|, counts as x-major.
  const bool xMajor = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
  std::int64_t a1 = xMajor ? x1 : y1, b1 = xMajor ? y1 : x1;
  std::int64_t a2 = xMajor ? x2 : y2, b2 = xMajor ? y2 : x2;
  const bool reversed = a1 > a2;
  // The walk always runs from the smaller a, so the pixels do not depend on the direction. k below
  // still counts steps from the caller's first point, which keeps the pattern phase.
  if (reversed) std::swap(a1, a2), std::swap(b1, b2);
  const std::int64_t da = a2 - a1, db = std::llabs(b2 - b1), sb = b2 >= b1 ? 1 : -1;
  for (std::int64_t i = 0; i <= da; ++i) {
    const std::int64_t k = reversed ? da - i : i;
    // Step 0 tests bit 15, step 1 bit 14, and so on, repeating every 16 steps.
    if (!((pattern >> (15 - (k & 15))) & 1)) continue;
    // Rounds i * db / da half up. Example: for (0, 0)-(4, 2), i = 1, 2, 3 give (4 + 4) / 8 = 1, (8
    // + 4) / 8 = 1 and (12 + 4) / 8 = 2.
    const std::int64_t b = b1 + (da ? sb * ((2 * i * db + da) / (2 * da)) : 0);
    // Thick lines add one pixel on each side across the minor axis.
    for (std::int64_t d = thick ? -1 : 0; d <= (thick ? 1 : 0); ++d) {
      const std::int64_t x = xMajor ? a1 + i : b + d, y = xMajor ? b + d : a1 + i;
      if (x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1) points.insert({int(x), int(y)});
    }
  }
  return points;
}

using LineReferenceTest = GraphTest;

TEST_F(LineReferenceTest, ManyLinesMatchTheReference) {
  // The clips are the whole screen, an inset, a small square and the single pixel (7, 7).
  const Clip clips[] = {{0, 0, 639, 349}, {1, 9, 638, 331}, {100, 50, 140, 90}, {7, 7, 7, 7}};
  const std::uint16_t patterns[] = {0xFFFF, 0x1111, 0xC0F0, 0x8001, 0xFC78, 0x0001};
  std::uint32_t seed = 7;
  const auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    // With range 1000 this returns -250..749, so many end points lie off the clip.
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range)) - range / 4;
  };
  for (const Clip& clip : clips)
    for (const std::uint16_t pattern : patterns)
      for (const bool thick : {false, true})
        for (int n = 0; n < 25; ++n) {
          gfx::ResetForTest();
          gfx::SetViewPort(clip.x0, clip.y0, clip.x1, clip.y1, true);
          gfx::SetLineStyle(gfx::UserBitLn, pattern, thick ? gfx::ThickWidth : gfx::NormWidth);
          const int x1 = next(1000), y1 = next(600), x2 = next(1000), y2 = next(600);
          gfx::Line(x1, y1, x2, y2);
          // Line coordinates are viewport-relative, so the reference adds the clip's origin.
          const Points expected =
              Reference(x1 + clip.x0, y1 + clip.y0, x2 + clip.x0, y2 + clip.y0, pattern, thick, clip);
          ASSERT_EQ(Lit(), expected) << "line " << x1 << "," << y1 << " - " << x2 << "," << y2
                                     << " pattern " << pattern << " thick " << thick;
        }
}

TEST_F(LineReferenceTest, LinesFromFarAwayMatchTheReferenceInside) {
  // Long lines whose visible part is small: the clipped walk must start at the right step.
  const Clip clip{200, 100, 260, 140};
  // End points lie hundreds of thousands of pixels away, which is why the reference uses 64-bit
  // products.
  const int lines[][4] = {{-300000, -170000, 300000, 190000}, {30, -400000, 31, 400000},
                          {-99999, 20, 99999, 21}, {250000, 333333, -250000, -333331}};
  for (const auto& l : lines) {
    gfx::ResetForTest();
    gfx::SetViewPort(clip.x0, clip.y0, clip.x1, clip.y1, true);
    gfx::SetLineStyle(gfx::UserBitLn, 0xF0C1, gfx::NormWidth);
    gfx::Line(l[0], l[1], l[2], l[3]);
    EXPECT_EQ(Lit(), Reference(l[0] + 200, l[1] + 100, l[2] + 200, l[3] + 100, 0xF0C1, false, clip))
        << l[0] << "," << l[1] << " - " << l[2] << "," << l[3];
  }
}

}  // namespace
