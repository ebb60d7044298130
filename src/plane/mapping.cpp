// The plane state and the chain that turns a plane point into a pixel of the drawing window:
// plane -> field (1500 x 1000 units filling the window) -> pixel. The arithmetic keeps its
// exact order (multiply by the notch, divide by the scale, add the origin), so a point lands
// on the same pixel however it was reached.
#include <cmath>

#include "plane/layout.h"
#include "plane/plane.h"
#include "platform/graph.h"

namespace grapheos {

namespace {

// A pixel coordinate from its unrounded value: held within +-32767 so that everything handed
// to the device fits 16 bits, then rounded with halves away from zero. A value beyond the
// number range (an overflowing product, an infinity) lies far outside the window and lands
// on the limit with its sign. NaN is no position at all: callers that draw test for it first
// (FieldPointDefined); here it goes to the far positive limit, outside the window, so that it
// never reaches the conversion.
int PixelCoordinate(Real v) {
  if (std::isnan(v)) return static_cast<int>(PixelLimit);
  if (v > PixelLimit) v = PixelLimit;
  if (v < -PixelLimit) v = -PixelLimit;
  return static_cast<int>(std::round(v));
}

// A length in pixels: negative, undefined or beyond 65535 gives 0.
std::uint16_t PixelLength(Real v) {
  if (!(v >= 0.0 && v <= LengthLimit)) return 0;
  return static_cast<std::uint16_t>(std::round(v));
}

}  // namespace

Real PlaneToFieldX(Real x) { return x * Plane.NotchX / Plane.ScaleX + Plane.OriginX; }
Real PlaneToFieldY(Real y) { return y * Plane.NotchY / Plane.ScaleY + Plane.OriginY; }
Real FieldToPlaneX(Real X) { return (X - Plane.OriginX) * Plane.ScaleX / Plane.NotchX; }
Real FieldToPlaneY(Real Y) { return (Y - Plane.OriginY) * Plane.ScaleY / Plane.NotchY; }

int FieldToPixelX(Real X) {
  return PixelCoordinate(static_cast<Real>(WindowWidth) * X / FieldWidth);
}

int FieldToPixelY(Real Y) {
  // Turned over: field y grows upwards, pixel rows downwards.
  const Real height = static_cast<Real>(WindowHeight);
  return PixelCoordinate(height - height * Y / FieldHeight);
}

std::uint16_t FieldLengthToPixelsX(Real L) {
  return PixelLength(static_cast<Real>(WindowWidth) * L / FieldWidth);
}

std::uint16_t FieldLengthToPixelsY(Real L) {
  return PixelLength(static_cast<Real>(WindowHeight) * L / FieldHeight);
}

bool FieldPointDefined(Real X, Real Y) { return !std::isnan(X) && !std::isnan(Y); }

void FieldLine(Real X1, Real Y1, Real X2, Real Y2) {
  // A line to an undefined point (inf - inf on the way) would be a stroke to nowhere.
  if (!FieldPointDefined(X1, Y1) || !FieldPointDefined(X2, Y2)) return;
  gfx::Line(FieldToPixelX(X1), FieldToPixelY(Y1), FieldToPixelX(X2), FieldToPixelY(Y2));
}

void ResetPlane() { Plane = PlaneState{}; }

void ResetPlaneState() {
  Plane = PlaneState{};
  WindowWidth = 0;
  WindowHeight = 0;
}

void SetOrigin(Real x, Real y, std::string_view ink) {
  Plane.OriginX = x;
  Plane.OriginY = y;
  ClearDrawingWindow();
  AxesCommand(ink);
}

void SetNotching(Real x, Real y, std::string_view ink) {
  Plane.NotchX = x;
  Plane.NotchY = y;
  ClearDrawingWindow();
  AxesCommand(ink);
}

void SetScaling(Real fx, Real fy) {
  const auto inRange = [](Real f) { return f >= 0.001 && f <= 100000.0; };
  if (inRange(fx) && inRange(fy)) {
    Plane.ScaleX = fx;
    Plane.ScaleY = fy;
  }
}

}  // namespace grapheos
