// Circles and elliptic arcs. The outline of one quadrant comes from the midpoint ellipse
// algorithm, in order of increasing angle; the other quadrants are its mirror images. An arc
// takes, per quadrant, the run of outline points whose parametric angle lies inside it, plus
// its two exact end points.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <cstdint>
#include <vector>

#include "platform/graph.h"
#include "platform/graph_internal.h"

namespace gfx {

using namespace detail;

namespace {

__extension__ typedef __int128 Wide;

struct OutlinePoint {
  int u, v;     // offsets right and up from the centre, both >= 0
  bool flat;    // the curve runs flatter than 45 degrees here
};

// The first quadrant's outline from (rx, 0) to (0, ry); kept for the last radii asked for,
// since drawings repeat the same circle many times.
const std::vector<OutlinePoint>& Quadrant(int rx, int ry) {
  static std::vector<OutlinePoint> points;
  static int cachedRx = -1, cachedRy = -1;
  if (rx == cachedRx && ry == cachedRy) return points;
  cachedRx = rx;
  cachedRy = ry;
  points.clear();
  if (ry == 0) {
    for (int u = rx; u >= 0; --u) points.push_back({u, 0, true});
    return points;
  }
  // Midpoint algorithm from (0, ry) towards (rx, 0), decision terms scaled by 4.
  const std::int64_t rx2 = std::int64_t{rx} * rx, ry2 = std::int64_t{ry} * ry;
  std::int64_t x = 0, y = ry;
  std::int64_t px = 0, py = 2 * rx2 * y;
  Wide d = Wide(4) * ry2 - Wide(4) * rx2 * ry + rx2;
  while (px < py) {
    points.push_back({static_cast<int>(x), static_cast<int>(y), true});
    ++x;
    px += 2 * ry2;
    if (d < 0) {
      d += Wide(4) * (ry2 + px);
    } else {
      --y;
      py -= 2 * rx2;
      d += Wide(4) * (ry2 + px - py);
    }
  }
  d = Wide(ry2) * (2 * x + 1) * (2 * x + 1) + Wide(4) * rx2 * (y - 1) * (y - 1) -
      Wide(4) * rx2 * ry2;
  while (y >= 0) {
    points.push_back({static_cast<int>(x), static_cast<int>(y), false});
    --y;
    py -= 2 * rx2;
    if (d > 0) {
      d += Wide(4) * (rx2 - py);
    } else {
      ++x;
      px += 2 * ry2;
      d += Wide(4) * (rx2 - py + px);
    }
  }
  std::reverse(points.begin(), points.end());
  return points;
}

// Cosine and sine of whole degrees 0..90, exact at 0 and 90.
struct DegreeTable {
  std::array<double, 91> cos{}, sin{};
  DegreeTable() {
    for (int a = 0; a <= 90; ++a) {
      cos[a] = std::cos(a * std::numbers::pi / 180.0);
      sin[a] = std::sin(a * std::numbers::pi / 180.0);
    }
    cos[90] = 0.0;
    sin[0] = 0.0;
    cos[0] = sin[90] = 1.0;
  }
};
const DegreeTable kDegrees;

// Where curve points go: the centre, the clip rectangle and whether checks are needed.
struct CurvePen {
  std::int64_t cx, cy;
  Rect clip;
  bool checked;     // part of the curve may fall outside the clip rectangle
  bool thick;
  std::uint8_t color;
  std::uint8_t* pixels;

  void Pixel(std::int64_t x, std::int64_t y) const {
    if (checked && (x < clip.x0 || x > clip.x1 || y < clip.y0 || y > clip.y1)) return;
    pixels[y * kScreenWidth + x] = color;
  }
  // (dx, dy) right and up from the centre.
  void Point(std::int64_t dx, std::int64_t dy, bool flat) const {
    const std::int64_t x = cx + dx, y = cy - dy;
    if (!thick) {
      Pixel(x, y);
    } else if (flat) {
      Pixel(x, y - 1), Pixel(x, y), Pixel(x, y + 1);
    } else {
      Pixel(x - 1, y), Pixel(x, y), Pixel(x + 1, y);
    }
  }
};

// Index of the first outline point whose angle is at least a (or beyond a, when strictly).
std::size_t AngleIndex(const std::vector<OutlinePoint>& q, int rx, int ry, int a, bool strictly) {
  const double c = kDegrees.cos[a] * rx, s = kDegrees.sin[a] * ry;
  // Angle of (u, v) >= a  <=>  v * rx * cos a >= u * ry * sin a.
  const auto before = [&](const OutlinePoint& p) {
    const double lhs = p.v * c, rhs = p.u * s;
    return strictly ? lhs <= rhs : lhs < rhs;
  };
  return static_cast<std::size_t>(std::partition_point(q.begin(), q.end(), before) - q.begin());
}

// Draws the outline points of quadrant k (0 = upper right, counter-clockwise) whose angle
// within the quadrant lies in [lo, hi] degrees.
void DrawQuadrantPart(const CurvePen& pen, const std::vector<OutlinePoint>& q, int rx, int ry,
                      int k, int lo, int hi) {
  // Odd quadrants run the first quadrant's outline backwards.
  const int tlo = (k & 1) ? 90 - hi : lo, thi = (k & 1) ? 90 - lo : hi;
  const std::size_t first = AngleIndex(q, rx, ry, tlo, false);
  const std::size_t end = AngleIndex(q, rx, ry, thi, true);
  const int su = (k == 1 || k == 2) ? -1 : 1, sv = k >= 2 ? -1 : 1;
  for (std::size_t i = first; i < end; ++i) pen.Point(su * q[i].u, sv * q[i].v, q[i].flat);
}

void DrawCurve(int x, int y, int start, int end, int rx, int ry) {
  const GraphState& st = State();
  const Rect clip = ClipRect();
  if (clip.Empty()) return;
  CurvePen pen;
  pen.cx = std::int64_t{x} + st.view.x1;
  pen.cy = std::int64_t{y} + st.view.y1;
  pen.clip = clip;
  pen.thick = st.thickness == ThickWidth;
  pen.color = static_cast<std::uint8_t>(st.color);
  pen.pixels = Pixels();
  // The whole figure, thick edge included, against the clip rectangle: once.
  const std::int64_t bx0 = pen.cx - rx - 1, bx1 = pen.cx + rx + 1;
  const std::int64_t by0 = pen.cy - ry - 1, by1 = pen.cy + ry + 1;
  if (bx1 < clip.x0 || bx0 > clip.x1 || by1 < clip.y0 || by0 > clip.y1) return;
  pen.checked = bx0 < clip.x0 || bx1 > clip.x1 || by0 < clip.y0 || by1 > clip.y1;

  // Angles: start..end counter-clockwise; a start above the end goes through 0 degrees.
  const int s = start % 360;
  int e = end >= start ? s + (end - start) : end % 360;
  if (end < start && e <= s) e += 360;
  const bool full = end >= start ? end - start >= 360 : e - s >= 360;

  const std::vector<OutlinePoint>& q = Quadrant(rx, ry);
  if (full) {
    for (int k = 0; k < 4; ++k) DrawQuadrantPart(pen, q, rx, ry, k, 0, 90);
    return;
  }
  for (int k = 0; k < 4; ++k) {
    for (int turn = 0; turn <= 360; turn += 360) {
      const int base = 90 * k + turn;
      const int lo = std::max(s, base), hi = std::min(e, base + 90);
      if (lo <= hi) DrawQuadrantPart(pen, q, rx, ry, k, lo - base, hi - base);
    }
  }
  // The end points exactly where the angles put them.
  for (const int a : {s, e % 360}) {
    const double t = a * std::numbers::pi / 180.0;
    const double c = (a % 90 == 0) ? (a == 0 ? 1 : a == 180 ? -1 : 0) : std::cos(t);
    const double n = (a % 90 == 0) ? (a == 90 ? 1 : a == 270 ? -1 : 0) : std::sin(t);
    const bool flat = std::abs(n) * rx >= std::abs(c) * ry;
    pen.Point(std::lround(rx * c), std::lround(ry * n), flat);
  }
}

}  // namespace

void Circle(int x, int y, std::uint16_t radius) {
  // The screen's pixels are taller than wide (aspect 7750 : 10000): squash the height.
  const int ry = static_cast<int>(std::int64_t{radius} * 7750 / 10000);
  DrawCurve(x, y, 0, 360, radius, ry);
}

void Ellipse(int x, int y, std::uint16_t startAngle, std::uint16_t endAngle,
             std::uint16_t xRadius, std::uint16_t yRadius) {
  DrawCurve(x, y, startAngle, endAngle, xRadius, yRadius);
}

}  // namespace gfx
