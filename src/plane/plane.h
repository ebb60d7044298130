// The drawing plane: its state, the mapping from plane to field to pixels, axes and grids,
// lines, figures and colours. Every drawing command selects the drawing window, applies the
// ink, draws, and returns with Yellow and the command window selected.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "program/types.h"

namespace grapheos {

struct PlaneState {
  Real ScaleX = 1.0;      // plane units per notch along x (sc)
  Real ScaleY = 1.0;      // plane units per notch along y
  Real OriginX = 250.0;   // field x of the plane's x = 0 (or)
  Real OriginY = 150.0;   // field y of the plane's y = 0
  Real NotchX = 80.0;     // field units between two notches along x (no)
  Real NotchY = 75.0;     // field units between two notches along y
  Text Ink = "e";         // ink colour name given by ik; "e" draws Yellow
};

inline PlaneState Plane;

inline constexpr Real FieldWidth = 1500.0;
inline constexpr Real FieldHeight = 1000.0;
inline constexpr Real PixelLimit = 32767.0;
inline constexpr Real LengthLimit = 65535.0;

// Mapping (the pixel functions read WindowWidth/WindowHeight: the drawing window is selected).
Real PlaneToFieldX(Real x);
Real PlaneToFieldY(Real y);
Real FieldToPlaneX(Real X);
Real FieldToPlaneY(Real Y);
int FieldToPixelX(Real X);
int FieldToPixelY(Real Y);
std::uint16_t FieldLengthToPixelsX(Real L);
std::uint16_t FieldLengthToPixelsY(Real L);
void FieldLine(Real X1, Real Y1, Real X2, Real Y2);   // nothing when an end is undefined
// False when either coordinate is NaN (an undefined point, inf - inf on the way): drawn nowhere.
bool FieldPointDefined(Real X, Real Y);

// State operations.
void ResetPlane();
// The plane's whole state as a process finds it (for a new run): the plane record and the
// extent of the window selected last.
void ResetPlaneState();
void SetOrigin(Real x, Real y, std::string_view ink);
void SetNotching(Real x, Real y, std::string_view ink);
void SetScaling(Real fx, Real fy);

// Axes and grids (drawing window selected, current colour and line style).
void DrawAxes(Real originX, Real originY, Real notchX, Real notchY);
void DrawAxes5(Real originX, Real originY, Real notchX, Real notchY);
void DrawDottedGrid(Real originX, Real originY, Real notchX, Real notchY);
void DrawPixelGrid(Real originX, Real originY, Real notchX, Real notchY);

// Commands of the axes and grids.
void NewPlane();                              // nw
void ClearDrawingWindow();                    // cl
void AxesCommand(std::string_view ink);       // ax
void Axes5Command(std::string_view ink);      // ax5
void GridCommand(std::string_view ink);       // gr
void PixelGridCommand(std::string_view ink);  // gr1

// Lines and segments.
void PlotSlopeLine(Real a, Real k, std::string_view ink);
void PlotGeneralLine(Real a, Real b, Real c, std::string_view ink);
void DrawSegment(Real x1, Real y1, Real x2, Real y2, std::string_view ink);

// Figures. Tokens are the command line's token array (entry 0 is the keyword).
void DrawPointMarker(Real x, Real y, std::string_view ink);
void DrawPixel(Real x, Real y, std::string_view ink);
void DrawTriangle(Real x, Real y, Real r, std::string_view ink);
void DrawCircle(Real x, Real y, Real r, std::string_view ink);
void DrawArc(Real x, Real y, Real angle1, Real angle2, Real r, std::string_view ink);
void FillArea(Real x, Real y, Real p, std::string_view colour, int count);
void DrawLabel(Real x, Real y, std::string_view ink, int tokenCount, const Text* tokens);
void DrawBar(Real x, Real y, Real n, std::string_view ink);

// Colours and ink.
struct ColorName {
  std::string_view name;          // lower-case name
  std::string_view displayName;   // as the ik confirmation shows it
  std::string_view shortForm1;    // "" when none
  std::string_view shortForm2;
};
extern const std::array<ColorName, 16> ColorNames;
bool IsColorName(std::string_view text);
int ColorIndex(std::string_view text);
void ApplyInk(std::string_view text);
void ReportInkColor(std::string_view text);

}  // namespace grapheos
