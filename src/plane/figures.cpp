// Figures placed in the plane: point markers, pixels, triangles, circles, arcs, flood fills,
// labels and label bars. Positions go through the plane-to-pixel mapping; sizes are plane
// units for figures of the plane and pixels or character cells for annotations.
#include <algorithm>
#include <cmath>

#include "plane/layout.h"
#include "plane/plane.h"
#include "platform/graph.h"

namespace grapheos {

namespace {

constexpr Real PointMarkerRadius = 25.0;   // field units, mapped like a field x position
constexpr int DefaultFillPattern = gfx::InterleaveFill;
constexpr int LastFillPattern = gfx::CloseDotFill;
constexpr int DefaultFillColor = 14;       // Yellow
constexpr int CellSize = 8;
constexpr int DeviceMax = 32767;           // largest coordinate the device takes

// The pixel of a plane point, or false when the point is undefined (NaN from inf - inf on the
// way): such a point is drawn nowhere.
struct Pixel { int x, y; };
bool PlanePixel(Real x, Real y, Pixel& pixel) {
  const Real X = PlaneToFieldX(x);
  const Real Y = PlaneToFieldY(y);
  if (!FieldPointDefined(X, Y)) return false;
  pixel = {FieldToPixelX(X), FieldToPixelY(Y)};
  return true;
}

// An arc angle in whole degrees, fraction dropped toward zero. The device takes 0 to 65535;
// an angle outside that is turned into the same direction within 0 to 359, so -90 is 270.
// False for an angle that is no number or infinite: it names no direction.
bool ArcAngle(Real angle, std::uint16_t& degrees) {
  if (!std::isfinite(angle)) return false;
  Real whole = std::trunc(angle);
  if (whole < 0.0 || whole > 65535.0) {
    whole = std::fmod(whole, 360.0);
    if (whole < 0.0) whole += 360.0;
  }
  degrees = static_cast<std::uint16_t>(whole);
  return true;
}

// The radii of a circle of r plane units: a negative, undefined or too long radius is 0.
void CircleRadii(Real r, std::uint16_t& rx, std::uint16_t& ry) {
  rx = FieldLengthToPixelsX(r * Plane.NotchX / Plane.ScaleX);
  ry = FieldLengthToPixelsY(r * Plane.NotchY / Plane.ScaleY);
}

void EndDrawing() {
  SetStandardColor();
  SelectCommandWindow();
}

}  // namespace

void DrawPointMarker(Real x, Real y, std::string_view ink) {
  SelectDrawingWindow();
  Pixel p;
  if (PlanePixel(x, y, p)) {
    ApplyInk(ink);
    gfx::SetLineStyle(gfx::SolidLn, 0, gfx::ThickWidth);
    // The same size in pixels whatever the notching and scaling: 11 in the drawing window.
    const int radius = FieldToPixelX(PointMarkerRadius);
    gfx::Circle(p.x, p.y, static_cast<std::uint16_t>(std::max(radius, 0)));
    gfx::SetLineStyle(gfx::SolidLn, 0, gfx::NormWidth);
  }
  EndDrawing();
}

void DrawPixel(Real x, Real y, std::string_view ink) {
  SelectDrawingWindow();
  Pixel p;
  if (PlanePixel(x, y, p)) {
    ApplyInk(ink);
    gfx::PutPixel(p.x, p.y, gfx::GetColor());
  }
  EndDrawing();
}

void DrawTriangle(Real x, Real y, Real r, std::string_view ink) {
  SelectDrawingWindow();
  if (r < 0.0) r = 0.0;   // a negative side shrinks the triangle to its corner point
  const Real height = std::sqrt(3.0) * r / 2.0;
  Pixel a, b, c;
  if (PlanePixel(x, y, a) && PlanePixel(x + r, y, b) && PlanePixel(x + r / 2.0, y + height, c)) {
    const gfx::PointType polygon[4] = {{a.x, a.y}, {b.x, b.y}, {c.x, c.y}, {a.x, a.y}};
    ApplyInk(ink);
    gfx::DrawPoly(4, polygon);
  }
  EndDrawing();
}

void DrawCircle(Real x, Real y, Real r, std::string_view ink) {
  SelectDrawingWindow();
  ApplyInk(ink);
  std::uint16_t rx, ry;
  CircleRadii(r, rx, ry);
  Pixel p;
  if (PlanePixel(x, y, p)) gfx::Ellipse(p.x, p.y, 0, 360, rx, ry);
  EndDrawing();
}

void DrawArc(Real x, Real y, Real angle1, Real angle2, Real r, std::string_view ink) {
  SelectDrawingWindow();
  ApplyInk(ink);
  std::uint16_t rx, ry, start, end;
  CircleRadii(r, rx, ry);
  Pixel p;
  if (ArcAngle(angle1, start) && ArcAngle(angle2, end) && PlanePixel(x, y, p)) {
    gfx::Ellipse(p.x, p.y, start, end, rx, ry);
  }
  EndDrawing();
}

void FillArea(Real x, Real y, Real p, std::string_view colour, int count) {
  int pattern = DefaultFillPattern;
  if (count > 2) {
    // Limited to the twelve patterns; a value that is no number counts as below the range.
    if (!(p >= 0.0)) p = 0.0;
    if (p > LastFillPattern) p = LastFillPattern;
    pattern = static_cast<int>(std::trunc(p));
  }
  const int color = count > 3 ? ColorIndex(colour) : DefaultFillColor;
  SelectDrawingWindow();
  gfx::SetFillStyle(pattern, color);
  Pixel seed;
  if (PlanePixel(x, y, seed)) {
    // The fill colour is its own border: the area is filled up to pixels drawn in it.
    gfx::FloodFill(seed.x, seed.y, color);
  }
  SelectCommandWindow();
}

void DrawLabel(Real x, Real y, std::string_view ink, int tokenCount, const Text* tokens) {
  // The words after x and y, one space between them (the tokenizer has already eaten the
  // separators), as long as a text may be.
  Text text;
  for (int i = 3; i < tokenCount; ++i) {
    if (i > 3) text += ' ';
    text += tokens[i];
  }
  if (text.size() > kTextLimit) text.resize(kTextLimit);
  SelectDrawingWindow();
  Pixel p;
  if (PlanePixel(x, y, p)) {
    ApplyInk(ink);
    gfx::OutTextXY(p.x, p.y, text);
  }
  EndDrawing();
}

void DrawBar(Real x, Real y, Real n, std::string_view ink) {
  SelectDrawingWindow();
  const int w = (n >= 0.0 && n <= 32767.0) ? static_cast<int>(std::trunc(n)) : 0;
  Pixel p;
  if (PlanePixel(x, y, p)) {
    ApplyInk(ink);
    gfx::SetFillStyle(gfx::SolidFill, gfx::GetColor());
    // The cells of a label at the point with one pixel to spare on every side. A bar that
    // runs past the window's right edge is cut there, so its edge stays in 16 bits.
    int right = p.x + CellSize * w;
    if (right > WindowWidth) right = std::max(WindowWidth, p.x - 1);
    const int bottom = std::min(p.y + CellSize, DeviceMax);
    gfx::Bar(p.x - 1, p.y - 1, right, bottom);
  }
  EndDrawing();
}

}  // namespace grapheos
