// Flood fill: a span fill over a mask of closed pixels (border colour or already filled), so
// that a pattern painting the border colour, or leaving pixels as they were, never confuses it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/graph.h"
#include "platform/graph_internal.h"

namespace gfx {

using namespace detail;

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;

// Mask bytes are 0 (open) or 1 (closed); the scans read eight at a time.
int FirstClosed(const std::uint8_t* m, int from, int to) {
  int x = from;
  for (; x + 7 <= to; x += 8) {
    std::uint64_t w;
    std::memcpy(&w, m + x, 8);
    if (w) return x + __builtin_ctzll(w) / 8;
  }
  while (x <= to && !m[x]) ++x;
  return x;
}

int FirstOpen(const std::uint8_t* m, int from, int to) {
  int x = from;
  for (; x + 7 <= to; x += 8) {
    std::uint64_t w;
    std::memcpy(&w, m + x, 8);
    if (w != kOnes) return x + __builtin_ctzll(w ^ kOnes) / 8;
  }
  while (x <= to && m[x]) ++x;
  return x;
}

// The left end of the open run that holds x.
int RunStart(const std::uint8_t* m, int x, int x0) {
  while (x - 8 >= x0) {
    std::uint64_t w;
    std::memcpy(&w, m + x - 8, 8);
    if (w) return x - 8 + (63 - __builtin_clzll(w)) / 8 + 1;
    x -= 8;
  }
  while (x > x0 && !m[x - 1]) --x;
  return x;
}

struct Seed {
  int x, y;
};

}  // namespace

void FloodFill(int x, int y, int border) {
  const Rect r = ViewRect();
  const std::int64_t ax = std::int64_t{x} + State().view.x1;
  const std::int64_t ay = std::int64_t{y} + State().view.y1;
  if (r.Empty() || ax < r.x0 || ax > r.x1 || ay < r.y0 || ay > r.y1) return;
  const std::uint8_t* pixels = Pixels();
  const auto borderColor = static_cast<std::uint8_t>(border & 15);
  if (pixels[ay * kScreenWidth + ax] == borderColor) return;

  static std::vector<std::uint8_t> mask(kScreenWidth * kScreenHeight);
  const std::uint64_t borderWord = kOnes * borderColor;
  for (int row = r.y0; row <= r.y1; ++row) {
    const std::uint8_t* p = pixels + row * kScreenWidth;
    std::uint8_t* m = mask.data() + row * kScreenWidth;
    int col = r.x0;
    // Eight pixels at a time: a pixel (0 to 15) differs from the border when its byte of the
    // difference is not 0, which adding 0x7F carries into the byte's top bit.
    for (; col + 7 <= r.x1; col += 8) {
      std::uint64_t w;
      std::memcpy(&w, p + col, 8);
      const std::uint64_t open = (((w ^ borderWord) + kOnes * 0x7F) >> 7) & kOnes;
      const std::uint64_t closed = open ^ kOnes;
      std::memcpy(m + col, &closed, 8);
    }
    for (; col <= r.x1; ++col) m[col] = p[col] == borderColor;
  }

  static std::vector<Seed> stack;
  stack.clear();
  stack.push_back({static_cast<int>(ax), static_cast<int>(ay)});
  while (!stack.empty()) {
    const Seed seed = stack.back();
    stack.pop_back();
    std::uint8_t* m = mask.data() + seed.y * kScreenWidth;
    if (m[seed.x]) continue;
    const int xl = RunStart(m, seed.x, r.x0);
    const int xr = FirstClosed(m, seed.x + 1, r.x1) - 1;
    std::memset(m + xl, 1, static_cast<std::size_t>(xr - xl + 1));
    FillSpan(seed.y, xl, xr);
    // One seed per open run touching the span, above and below.
    for (const int ny : {seed.y - 1, seed.y + 1}) {
      if (ny < r.y0 || ny > r.y1) continue;
      const std::uint8_t* mm = mask.data() + ny * kScreenWidth;
      for (int nx = xl; nx <= xr;) {
        nx = FirstOpen(mm, nx, xr);
        if (nx > xr) break;
        stack.push_back({nx, ny});
        nx = FirstClosed(mm, nx, xr);
      }
    }
  }
}

}  // namespace gfx
