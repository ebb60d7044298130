// Operations not built yet. Each moves out of this file when it is built.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "plane/plane.h"
#include <cstdlib>

namespace grapheos {

// Each function here that returns a value ignores its arguments and gives its type's
// value-initialized result: 0.0 for a Real, 0 for a pixel coordinate or length. The void ones do
// nothing, so Plane, the window extent and the screen stay as they were.
Real PlaneToFieldX(Real x) { return {}; }
Real PlaneToFieldY(Real y) { return {}; }
Real FieldToPlaneX(Real X) { return {}; }
Real FieldToPlaneY(Real Y) { return {}; }
int FieldToPixelX(Real X) { return {}; }
int FieldToPixelY(Real Y) { return {}; }
std::uint16_t FieldLengthToPixelsX(Real L) { return {}; }
std::uint16_t FieldLengthToPixelsY(Real L) { return {}; }
void FieldLine(Real X1, Real Y1, Real X2, Real Y2) {}
void ResetPlane() {}
void SetOrigin(Real x, Real y, std::string_view ink) {}
void SetNotching(Real x, Real y, std::string_view ink) {}
void SetScaling(Real fx, Real fy) {}
void DrawAxes(Real originX, Real originY, Real notchX, Real notchY) {}
void DrawAxes5(Real originX, Real originY, Real notchX, Real notchY) {}
void DrawDottedGrid(Real originX, Real originY, Real notchX, Real notchY) {}
void DrawPixelGrid(Real originX, Real originY, Real notchX, Real notchY) {}
void NewPlane() {}
void ClearDrawingWindow() {}
void AxesCommand(std::string_view ink) {}
void Axes5Command(std::string_view ink) {}
void GridCommand(std::string_view ink) {}
void PixelGridCommand(std::string_view ink) {}
void PlotSlopeLine(Real a, Real k, std::string_view ink) {}
void PlotGeneralLine(Real a, Real b, Real c, std::string_view ink) {}
void DrawSegment(Real x1, Real y1, Real x2, Real y2, std::string_view ink) {}
void DrawPointMarker(Real x, Real y, std::string_view ink) {}
void DrawPixel(Real x, Real y, std::string_view ink) {}
void DrawTriangle(Real x, Real y, Real r, std::string_view ink) {}
void DrawCircle(Real x, Real y, Real r, std::string_view ink) {}
void DrawArc(Real x, Real y, Real angle1, Real angle2, Real r, std::string_view ink) {}
void FillArea(Real x, Real y, Real p, std::string_view colour, int count) {}
void DrawLabel(Real x, Real y, std::string_view ink, int tokenCount, const Text* tokens) {}
void DrawBar(Real x, Real y, Real n, std::string_view ink) {}
// Every text is refused as a colour name, and every text gets index 0.
bool IsColorName(std::string_view text) { return {}; }
int ColorIndex(std::string_view text) { return {}; }
void ApplyInk(std::string_view text) {}
void ReportInkColor(std::string_view text) {}

}  // namespace grapheos
namespace grapheos {
// All 16 entries are value-initialized, so every name, display name and short form is an empty
// view.
const std::array<ColorName, 16> ColorNames{};
}
