// Lines: Bresenham over the whole line as given, clipped once to the steps that fall inside
// the clip rectangle, so clipping never shifts the pattern and huge coordinates cost nothing.
#include <algorithm>
#include <cstdint>

#include "platform/graph.h"
#include "platform/graph_internal.h"

namespace gfx {

using namespace detail;

namespace {

__extension__ typedef __int128 Wide;

// Floor and ceiling of n / d for d > 0.
template <typename T>
T FloorDiv(T n, T d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
template <typename T>
T CeilDiv(T n, T d) { return n >= 0 ? (n + d - 1) / d : -((-n) / d); }

// Below this size every product of the clipping arithmetic fits in 64 bits; beyond it (lines
// from far outside the screen) the 128-bit path takes over.
constexpr std::int64_t kSmall = std::int64_t{1} << 29;

// A line in its own terms: steps along the major axis a (always increasing), the minor axis b
// following sb * floor((2 i db + da) / (2 da)) (nearest pixel, ties away from the start).
struct Walk {
  bool xMajor;
  std::int64_t a1, b1;   // first point (after ordering along a)
  std::int64_t da, db;   // da >= db >= 0
  int sb;                // +1 or -1
  bool reversed;         // walked from the caller's end point: the pattern runs backwards
};

Walk MakeWalk(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
  Walk w{};
  const std::int64_t dx = x2 > x1 ? x2 - x1 : x1 - x2;
  const std::int64_t dy = y2 > y1 ? y2 - y1 : y1 - y2;
  w.xMajor = dx >= dy;
  std::int64_t a1 = w.xMajor ? x1 : y1, b1 = w.xMajor ? y1 : x1;
  std::int64_t a2 = w.xMajor ? x2 : y2, b2 = w.xMajor ? y2 : x2;
  // Always walk towards increasing a, so a line and its reverse cover the same pixels.
  w.reversed = a1 > a2;
  if (w.reversed) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  w.a1 = a1;
  w.b1 = b1;
  w.da = a2 - a1;
  w.db = b2 >= b1 ? b2 - b1 : b1 - b2;
  w.sb = b2 >= b1 ? 1 : -1;
  return w;
}

// The steps i in [0, da] whose pixel lies in [A0, A1] x [B0, B1] (major, minor bounds).
template <typename T>
bool StepRangeIn(const Walk& w, std::int64_t A0, std::int64_t A1, std::int64_t B0,
                 std::int64_t B1, std::int64_t& i0, std::int64_t& i1) {
  T lo = std::max<T>(0, T(A0) - w.a1);
  T hi = std::min<T>(w.da, T(A1) - w.a1);
  // Offsets along b allowed: k0 <= floor((2 i db + da) / (2 da)) <= k1.
  const T k0 = w.sb > 0 ? T(B0) - w.b1 : T(w.b1) - B1;
  const T k1 = w.sb > 0 ? T(B1) - w.b1 : T(w.b1) - B0;
  if (k1 < 0 || k0 > w.db) return false;
  if (w.db == 0) {
    if (k0 > 0) return false;
  } else {
    const T da = w.da, db = w.db;
    lo = std::max(lo, CeilDiv<T>(2 * da * k0 - da, 2 * db));
    hi = std::min(hi, FloorDiv<T>(2 * da * (k1 + 1) - da - 1, 2 * db));
  }
  if (lo > hi) return false;
  i0 = static_cast<std::int64_t>(lo);
  i1 = static_cast<std::int64_t>(hi);
  return true;
}

bool Small(std::int64_t v) { return v > -kSmall && v < kSmall; }

bool StepRange(const Walk& w, std::int64_t A0, std::int64_t A1, std::int64_t B0, std::int64_t B1,
               std::int64_t& i0, std::int64_t& i1) {
  if (Small(w.da) && Small(w.a1) && Small(w.b1))
    return StepRangeIn<std::int64_t>(w, A0, A1, B0, B1, i0, i1);
  return StepRangeIn<Wide>(w, A0, A1, B0, B1, i0, i1);
}

// Pattern bit of step i: the caller's first point takes bit 15.
inline bool PatternBit(const Walk& w, std::uint16_t pattern, std::int64_t i) {
  const std::int64_t k = w.reversed ? w.da - i : i;
  return (pattern >> (15 - (k & 15))) & 1;
}

void DrawLineAbs(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
  const GraphState& s = State();
  const Rect r = ClipRect();
  if (r.Empty() || s.linePattern == 0) return;
  const Walk w = MakeWalk(x1, y1, x2, y2);
  const bool thick = s.thickness == ThickWidth;
  const std::int64_t A0 = w.xMajor ? r.x0 : r.y0, A1 = w.xMajor ? r.x1 : r.y1;
  const std::int64_t B0 = w.xMajor ? r.y0 : r.x0, B1 = w.xMajor ? r.y1 : r.x1;
  std::int64_t i0 = 0, i1 = 0;
  // A thick line's centre may run one pixel outside and still show an edge.
  if (!StepRange(w, A0, A1, thick ? B0 - 1 : B0, thick ? B1 + 1 : B1, i0, i1)) return;

  // Position and error term at step i0.
  const std::int64_t twoDa = 2 * w.da, twoDb = 2 * w.db;
  std::int64_t rem = 0, b = w.b1;
  if (w.da > 0 && Small(w.da)) {
    const std::int64_t num = 2 * i0 * w.db + w.da;
    b += w.sb * (num / twoDa);
    rem = num % twoDa;
  } else if (w.da > 0) {
    const Wide num = Wide(2) * i0 * w.db + w.da;
    b += w.sb * static_cast<std::int64_t>(num / twoDa);
    rem = static_cast<std::int64_t>(num % twoDa);
  }
  std::int64_t a = w.a1 + i0;
  std::uint8_t* pixels = Pixels();
  const auto color = static_cast<std::uint8_t>(s.color);
  const std::uint16_t pattern = s.linePattern;

  if (thick) {
    // Three pixels across the minor axis per step; only the minor axis needs checking.
    for (std::int64_t i = i0; i <= i1; ++i) {
      if (PatternBit(w, pattern, i)) {
        for (std::int64_t bb = std::max(b - 1, B0); bb <= std::min(b + 1, B1); ++bb) {
          const std::int64_t x = w.xMajor ? a : bb, y = w.xMajor ? bb : a;
          pixels[y * kScreenWidth + x] = color;
        }
      }
      ++a;
      rem += twoDb;
      if (rem >= twoDa) {
        rem -= twoDa;
        b += w.sb;
      }
    }
    return;
  }

  const std::int64_t majorStep = w.xMajor ? 1 : kScreenWidth;
  const std::int64_t minorStep = w.xMajor ? w.sb * kScreenWidth : w.sb;
  std::int64_t at = w.xMajor ? b * kScreenWidth + a : a * kScreenWidth + b;

  // The pattern bits seen from step i0 on repeat every 16 steps, so walk whole cycles of 16:
  // within a cycle each painted pixel's place follows from the cycle's start alone (no chain
  // from pixel to pixel, which also makes solid lines fast), and unpainted steps cost nothing.
  if (twoDa == 0) {   // a single point
    if (PatternBit(w, pattern, 0)) pixels[at] = color;
    return;
  }
  int painted[16];
  int count = 0;
  for (int j = 0; j < 16; ++j)
    if (PatternBit(w, pattern, i0 + j)) painted[count++] = j;
  // j steps move the error by j * twoDb: whole carries plus a remainder (twoDb <= twoDa).
  std::int64_t offset[17], rests[17];
  std::int64_t carries = 0;
  rests[0] = 0;
  offset[0] = 0;
  for (int j = 1; j <= 16; ++j) {
    rests[j] = rests[j - 1] + twoDb;
    if (rests[j] >= twoDa && twoDa > 0) {
      rests[j] -= twoDa;
      ++carries;
    }
    offset[j] = j * majorStep + carries * minorStep;
  }
  std::int64_t cycleStart = i0;
  for (; cycleStart + 15 <= i1; cycleStart += 16) {
    for (int k = 0; k < count; ++k) {
      const int j = painted[k];
      const std::int64_t carry = -static_cast<std::int64_t>(rem + rests[j] >= twoDa);
      pixels[at + offset[j] + (minorStep & carry)] = color;
    }
    at += offset[16];
    rem += rests[16];
    if (rem >= twoDa) {
      rem -= twoDa;
      at += minorStep;
    }
  }
  for (int k = 0; k < count && cycleStart + painted[k] <= i1; ++k) {
    const int j = painted[k];
    const std::int64_t carry = -static_cast<std::int64_t>(rem + rests[j] >= twoDa);
    pixels[at + offset[j] + (minorStep & carry)] = color;
  }
}

}  // namespace

void Line(int x1, int y1, int x2, int y2) {
  const ViewPort& v = State().view;
  DrawLineAbs(std::int64_t{x1} + v.x1, std::int64_t{y1} + v.y1, std::int64_t{x2} + v.x1,
              std::int64_t{y2} + v.y1);
}

void Rectangle(int x1, int y1, int x2, int y2) {
  Line(x1, y1, x2, y1);
  Line(x2, y1, x2, y2);
  Line(x2, y2, x1, y2);
  Line(x1, y2, x1, y1);
}

void DrawPoly(int numPoints, const PointType* points) {
  if (!points) return;
  for (int k = 0; k + 1 < numPoints; ++k)
    Line(points[k].x, points[k].y, points[k + 1].x, points[k + 1].y);
}

}  // namespace gfx
