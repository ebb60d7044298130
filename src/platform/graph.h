// The graphics device: a software rasterizer over the emulated 640 x 350, 16-colour screen,
// with the operations the drawing code relies on (viewports with clipping, line and fill
// styles, outlines, bars, flood fill, 8 x 8 bitmap text, image save and restore).
// One global graphics state, as on the original device; every call takes effect at once and
// never presents anything.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace gfx {

// Adapter codes of detection.
enum DriverCode : int {
  Detect = 0, CGA = 1, MCGA = 2, EGA = 3, EGA64 = 4, EGAMono = 5, IBM8514 = 6,
  HercMono = 7, ATT400 = 8, VGA = 9, PC3270 = 10,
};
inline constexpr int EGAHi = 1;   // 640 x 350, 16 colours

// Result codes (GraphResult).
// The adapters detection reports: the name, the driver code and the mode each would start in.
struct AdapterInfo {
  std::string_view name;
  int driver;
  int mode;
};

enum GraphError : int {
  grOk = 0, grNoInitGraph = -1, grNotDetected = -2, grFileNotFound = -3, grInvalidDriver = -4,
  grNoLoadMem = -5, grNoScanMem = -6, grNoFloodMem = -7, grFontNotFound = -8,
  grNoFontMem = -9, grInvalidMode = -10, grError = -11, grIOerror = -12,
  grInvalidFont = -13, grInvalidFontNum = -14,
};

inline constexpr AdapterInfo kAdapters[] = {
    {"NO GRAPHICS", grNotDetected, 0}, {"CGA", CGA, 4},         {"MCGA", MCGA, 5},
    {"EGA", EGA, EGAHi},               {"EGA64", EGA64, 1},     {"EGAMono", EGAMono, 3},
    {"IBM8514", IBM8514, 1},           {"HercMono", HercMono, 0}, {"ATT400", ATT400, 5},
    {"VGA", VGA, 2},                   {"PC3270", PC3270, 0},
};

enum LineStyle : int { SolidLn = 0, DottedLn = 1, CenterLn = 2, DashedLn = 3, UserBitLn = 4 };
enum LineWidth : int { NormWidth = 1, ThickWidth = 3 };
enum FillPattern : int {
  EmptyFill = 0, SolidFill, LineFill, LtSlashFill, SlashFill, BkSlashFill, LtBkSlashFill,
  HatchFill, XHatchFill, InterleaveFill, WideDotFill, CloseDotFill,
};
enum PutOp : int { NormalPut = 0 };

struct PointType { int x; int y; };

// Start-up and modes.
void DetectGraph(int& driver, int& mode);
int RegisterBGIdriver();                          // the linked driver: always accepted
void InitGraph(int& driver, int& mode, std::string_view driverPath);
int GraphResult();                                // last code, reset by reading
std::string GraphErrorMsg(int code);
void RestoreCrtMode();                            // text mode, screen cleared, cursor top left
void SetGraphMode(int mode);                      // graphics again, cleared, settings defaulted
void CloseGraph();                                // harmless when already closed
bool GraphicsActive();
// The screen as the user last saw it: after RestoreCrtMode left graphics and nothing has been
// written to the text screen since, the graphics picture of that moment; else the screen.
// CloseGraph hands this to the display as the end-of-run picture.
const platform::Screen& LastShownScreen();
// The adapter as a process finds it: graphics not started, every setting at its default, the
// screen memory blank and in text mode. The display is not touched.
void ResetGraphics();
// Tests only: enters graphics mode with every setting at its default, as InitGraph does, but
// without opening a display (CloseGraph then closes none).
void ResetForTest();

// Viewport.
struct ViewPortType { int x1, y1, x2, y2; bool clip; };   // absolute corners, inclusive
void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
ViewPortType GetViewSettings();
void ClearViewPort();
int GetMaxX();
int GetMaxY();

// Colours and styles.
void SetColor(int color);
int GetColor();
void SetLineStyle(int style, std::uint16_t pattern, int thickness);
void SetFillStyle(int pattern, int color);
void SetTextStyle(int font, int direction, int size);

// Drawing, in viewport coordinates.
void PutPixel(int x, int y, int color);
int GetPixel(int x, int y);
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void Circle(int x, int y, std::uint16_t radius);
void Ellipse(int x, int y, std::uint16_t startAngle, std::uint16_t endAngle,
             std::uint16_t xRadius, std::uint16_t yRadius);
void DrawPoly(int numPoints, const PointType* points);
void Bar(int x1, int y1, int x2, int y2);
void FloodFill(int x, int y, int border);
void OutTextXY(int x, int y, std::string_view text);

// Images: a buffer of ImageSize bytes holds a rectangle of the screen.
std::uint32_t ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, std::vector<std::uint8_t>& image);
void PutImage(int x, int y, const std::vector<std::uint8_t>& image, int op);

}  // namespace gfx
