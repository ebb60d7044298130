// Lines of the plane (y = a + kx and ax + by = c) and segments. A line is drawn as the stretch
// between the two field edges it runs towards; the viewport cuts off what lies outside.
#include <cmath>

#include "plane/layout.h"
#include "plane/plane.h"
#include "platform/graph.h"

namespace grapheos {

namespace {

constexpr Real CoefficientFloor = 0.001;   // smallest coefficient used as a divisor

}  // namespace

void PlotSlopeLine(Real a, Real k, std::string_view ink) {
  SelectDrawingWindow();
  Real x1, y1, x2, y2;
  if (std::fabs(k) <= 1.0) {
    // Shallow (the diagonal included): cut at the left and right field edges.
    x1 = -Plane.OriginX * Plane.ScaleX / Plane.NotchX;
    y1 = k * x1 + a;
    x2 = (FieldWidth - Plane.OriginX) * Plane.ScaleX / Plane.NotchX;
    y2 = k * x2 + a;
  } else {
    // Steep: cut at the bottom and top edges, so k divides only when it is larger than 1.
    y1 = -Plane.OriginY * Plane.ScaleY / Plane.NotchY;
    x1 = (y1 - a) / k;
    y2 = (FieldHeight - Plane.OriginY) * Plane.ScaleY / Plane.NotchY;
    x2 = (y2 - a) / k;
  }
  const Real X1 = PlaneToFieldX(x1);
  const Real Y1 = PlaneToFieldY(y1);
  const Real X2 = PlaneToFieldX(x2);
  const Real Y2 = PlaneToFieldY(y2);
  ApplyInk(ink);
  FieldLine(X1, Y1, X2, Y2);
  SetStandardColor();
  SelectCommandWindow();
}

void PlotGeneralLine(Real a, Real b, Real c, std::string_view ink) {
  SelectDrawingWindow();
  if (std::fabs(b) >= CoefficientFloor) {
    const Real intercept = c / b;
    const Real slope = -a / b;
    PlotSlopeLine(intercept, slope, ink);
  } else {
    // Vertical for all practical purposes; the caller made sure |a| is at least the floor.
    const Real x = c / a;
    const Real X = Plane.OriginX + x * Plane.NotchX / Plane.ScaleX;
    ApplyInk(ink);
    FieldLine(X, 0.0, X, FieldHeight);
    SetStandardColor();
  }
  SelectCommandWindow();
}

void DrawSegment(Real x1, Real y1, Real x2, Real y2, std::string_view ink) {
  SelectDrawingWindow();
  ApplyInk(ink);
  FieldLine(PlaneToFieldX(x1), PlaneToFieldY(y1), PlaneToFieldX(x2), PlaneToFieldY(y2));
  SetStandardColor();
  SelectCommandWindow();
}

}  // namespace grapheos
