// Axes, notches and grids, all anchored at the origin and spaced by the notching, and the
// commands that clear the drawing window and start a new plane.
#include <algorithm>
#include <cmath>
#include <vector>

#include "plane/layout.h"
#include "plane/plane.h"
#include "platform/graph.h"

namespace grapheos {

namespace {

constexpr int kLongNotch = 5;    // notch steps of the notch at the origin and every fifth
constexpr int kShortNotch = 3;
constexpr std::uint16_t kDottedPattern = 0x1111;   // one pixel in four

// The notch loops step from the origin to the field edges. The setting commands keep the
// notching at 1 to 500 and the origin inside the field; a state outside any sane range (not a
// number, a notch too small to advance) would make the walk endless, so it is not walked.
bool NotchingWalkable(Real origin, Real notch) {
  return std::isfinite(origin) && std::fabs(origin) <= 1.0e6 && notch >= 1.0 &&
         std::isfinite(notch);
}

// Visits every notch position along one axis in drawing order: from the origin outwards
// towards `edge` until one lies at or beyond it, then from the origin towards 0 until one
// lies at or below it. The origin is visited once per direction, and each walk ends with
// one position at or past the field edge (clipped by the viewport when drawn). `visit` gets
// the position and whether the notch is a long one (the origin and every fifth).
template <typename Visit>
void WalkNotches(Real origin, Real notch, Real edge, Visit visit) {
  if (!NotchingWalkable(origin, notch)) return;
  Real t = origin - notch;
  int k = -1;
  do {
    t = t + notch;
    k = k + 1;
    const bool isLong = k % 5 == 0;
    if (isLong) k = 0;
    visit(t, isLong);
  } while (!(t >= edge));
  t = origin + notch;
  k = -1;
  do {
    t = t - notch;
    k = k + 1;
    const bool isLong = k % 5 == 0;
    if (isLong) k = 0;
    visit(t, isLong);
  } while (!(t <= 0.0));
}

// Notch lengths are counted in whole field units per step, from the window's size: 3 field
// units up (for the x-axis notches) and 2 across (for the y-axis notches) in the drawing window.
int VerticalNotchStep() {
  return WindowHeight > 0 ? static_cast<int>(std::trunc(FieldHeight / WindowHeight)) : 0;
}
int HorizontalNotchStep() {
  return WindowWidth > 0 ? static_cast<int>(std::trunc(FieldWidth / WindowWidth)) : 0;
}

// Draws every notch of both axes; `thickLong` makes the long ones thick (ax5).
void DrawNotches(Real originX, Real originY, Real notchX, Real notchY, bool thickLong) {
  const int vstep = VerticalNotchStep();
  const int hstep = HorizontalNotchStep();
  const auto styled = [thickLong](bool isLong, auto draw) {
    if (thickLong && isLong) gfx::SetLineStyle(gfx::SolidLn, 0, gfx::ThickWidth);
    draw();
    if (thickLong) gfx::SetLineStyle(gfx::SolidLn, 0, gfx::NormWidth);
  };
  // On the x axis the notches point upwards, on the y axis to the right.
  WalkNotches(originX, notchX, FieldWidth, [&](Real t, bool isLong) {
    const int length = (isLong ? kLongNotch : kShortNotch) * vstep;
    styled(isLong, [&] { FieldLine(t, originY + length, t, originY); });
  });
  WalkNotches(originY, notchY, FieldHeight, [&](Real t, bool isLong) {
    const int length = (isLong ? kLongNotch : kShortNotch) * hstep;
    styled(isLong, [&] { FieldLine(originX, t, originX + length, t); });
  });
}

// The distinct pixel positions of the notch positions along one axis. At a fine notching many
// field positions share a pixel; drawing the same pixel again in the same colour changes
// nothing, so each is drawn once.
template <typename ToPixel>
std::vector<int> NotchPixels(Real origin, Real notch, Real edge, ToPixel toPixel) {
  std::vector<int> pixels;
  WalkNotches(origin, notch, edge, [&](Real t, bool) { pixels.push_back(toPixel(t)); });
  std::sort(pixels.begin(), pixels.end());
  pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
  return pixels;
}

}  // namespace

void DrawAxes(Real originX, Real originY, Real notchX, Real notchY) {
  FieldLine(0.0, originY, FieldWidth, originY);
  FieldLine(originX, 0.0, originX, FieldHeight);
  DrawNotches(originX, originY, notchX, notchY, false);
}

void DrawAxes5(Real originX, Real originY, Real notchX, Real notchY) {
  DrawNotches(originX, originY, notchX, notchY, true);
}

void DrawDottedGrid(Real originX, Real originY, Real notchX, Real notchY) {
  FieldLine(0.0, originY, FieldWidth, originY);
  FieldLine(originX, 0.0, originX, FieldHeight);
  // Every grid line spans the window, so lines whose positions share a pixel are the same
  // stroke; a repeated stroke paints the same pixels of the pattern again and is left out.
  const int top = FieldToPixelY(FieldHeight);
  const int bottom = FieldToPixelY(0.0);
  const int left = FieldToPixelX(0.0);
  const int right = FieldToPixelX(FieldWidth);
  for (int x : NotchPixels(originX, notchX, FieldWidth, FieldToPixelX)) {
    gfx::Line(x, bottom, x, top);
  }
  for (int y : NotchPixels(originY, notchY, FieldHeight, FieldToPixelY)) {
    gfx::Line(left, y, right, y);
  }
}

void DrawPixelGrid(Real originX, Real originY, Real notchX, Real notchY) {
  const int color = gfx::GetColor();
  const std::vector<int> columns = NotchPixels(originX, notchX, FieldWidth, FieldToPixelX);
  const std::vector<int> rows = NotchPixels(originY, notchY, FieldHeight, FieldToPixelY);
  for (int x : columns) {
    for (int y : rows) gfx::PutPixel(x, y, color);
  }
}

void NewPlane() {
  ResetPlane();
  SetStandardColor();
  gfx::SetLineStyle(gfx::SolidLn, 0, gfx::NormWidth);
  SelectDrawingWindow();
  gfx::ClearViewPort();
  // The ink is back at its default anyway; the axes of a new plane are always Yellow.
  DrawAxes(Plane.OriginX, Plane.OriginY, Plane.NotchX, Plane.NotchY);
  SelectCommandWindow();
}

void ClearDrawingWindow() {
  SelectDrawingWindow();
  gfx::ClearViewPort();
  SelectCommandWindow();
}

void AxesCommand(std::string_view ink) {
  SelectDrawingWindow();
  ApplyInk(ink);
  DrawAxes(Plane.OriginX, Plane.OriginY, Plane.NotchX, Plane.NotchY);
  SetStandardColor();
  SelectCommandWindow();
}

void Axes5Command(std::string_view ink) {
  SelectDrawingWindow();
  ApplyInk(ink);
  DrawAxes5(Plane.OriginX, Plane.OriginY, Plane.NotchX, Plane.NotchY);
  SetStandardColor();
  SelectCommandWindow();
}

void GridCommand(std::string_view ink) {
  SelectDrawingWindow();
  ApplyInk(ink);
  gfx::SetLineStyle(gfx::UserBitLn, kDottedPattern, gfx::NormWidth);
  DrawDottedGrid(Plane.OriginX, Plane.OriginY, Plane.NotchX, Plane.NotchY);
  gfx::SetLineStyle(gfx::SolidLn, 0, gfx::NormWidth);
  SetStandardColor();
  SelectCommandWindow();
}

void PixelGridCommand(std::string_view ink) {
  SelectDrawingWindow();
  ApplyInk(ink);
  DrawPixelGrid(Plane.OriginX, Plane.OriginY, Plane.NotchX, Plane.NotchY);
  SetStandardColor();
  SelectCommandWindow();
}

}  // namespace grapheos
