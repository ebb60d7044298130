// Inside the graphics device: the one state record and the pixel-writing helpers that every
// primitive shares. Only the graph_*.cpp files include this.
#pragma once

#include <array>
#include <cstdint>

#include "platform/graph.h"
#include "platform/screen.h"

namespace gfx::detail {

using platform::kScreenHeight;
using platform::kScreenWidth;

// A rectangle of absolute screen pixels, corners inclusive; empty when x0 > x1 or y0 > y1.
struct Rect {
  int x0 = 0;
  int y0 = 0;
  int x1 = -1;
  int y1 = -1;
  bool Empty() const { return x0 > x1 || y0 > y1; }
};

struct ViewPort {
  int x1 = 0;                       // absolute corners, inclusive
  int y1 = 0;
  int x2 = kScreenWidth - 1;
  int y2 = kScreenHeight - 1;
  bool clip = true;                 // drawing outside is cut off
};

struct TextSettings {
  int font = 0;                     // the 8 x 8 bitmap font is the only one
  int direction = 0;                // 0 horizontal
  int size = 1;                     // each glyph pixel becomes size x size pixels
};

// The graphics state: one record, as on the original device.
struct GraphState {
  bool active = false;              // from InitGraph to CloseGraph
  bool withoutDisplay = false;      // entered by ResetForTest: no display to open or close
  int result = grOk;                // last error code, reset by reading
  int color = 15;                   // lines, outlines, text
  int lineStyle = SolidLn;
  std::uint16_t linePattern = 0xFFFF;  // the pattern in force (from the style or the user's)
  int thickness = NormWidth;
  int fillPattern = SolidFill;
  int fillColor = 15;
  ViewPort view;
  Rect viewRect{0, 0, kScreenWidth - 1, kScreenHeight - 1};   // the viewport cut to the screen
  Rect clipRect{0, 0, kScreenWidth - 1, kScreenHeight - 1};   // where drawing may go
  // For single pixels: the clip rectangle in viewport coordinates, and the viewport origin's
  // pixel index.
  std::int64_t clipLeft = 0, clipTop = 0;
  std::uint64_t clipSpanX = kScreenWidth - 1, clipSpanY = kScreenHeight - 1;
  std::int64_t originIndex = 0;
  TextSettings text;
};

// The one state, a plain global so the hot paths reach it without a call.
extern GraphState gState;
inline GraphState& State() { return gState; }

// The region that drawing may touch: the viewport when clipping is on, else the screen;
// always inside the screen.
inline Rect ClipRect() { return gState.clipRect; }
// The viewport itself, cut to the screen.
inline Rect ViewRect() { return gState.viewRect; }

// The screen's pixels (the screen lives for the whole run).
extern std::uint8_t* const gPixels;
inline std::uint8_t* Pixels() { return gPixels; }

// Fills [x0, x1] of row y (already clipped) with the current fill pattern and colour.
void FillSpan(int y, int x0, int x1);
// Fills a clipped rectangle with the fill pattern.
void FillRect(const Rect& r);
// Paints a clipped rectangle in one colour (ClearViewPort).
void PaintRect(const Rect& r, std::uint8_t color);

// The fill pattern bitmaps, row by row, high bit leftmost.
extern const std::array<std::array<std::uint8_t, 8>, 12> kFillPatterns;

}  // namespace gfx::detail
