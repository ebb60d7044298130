#include "plane/layout.h"

#include <cstdint>

#include "platform/dos.h"
#include "platform/graph.h"
#include "program/shared.h"

namespace grapheos {

namespace {

// A cell outside the current window is a programming error: say so inside the window, beep,
// and end at once (graphics are closed by the termination hook).
[[noreturn]] void RangeStop(std::string_view message) {
  gfx::SetFillStyle(gfx::EmptyFill, 14);
  gfx::Bar(1, 1, WindowWidth - 1, 8);
  gfx::OutTextXY(2, 1, message);
  Beep();
  dos::Halt(0);
}

}  // namespace

void SetStandardColor() { gfx::SetColor(StandardColor); }

void SetWindowViewport(int x1, int y1, int x2, int y2) {
  gfx::SetViewPort(x1, y1, x2, y2, true);
  WindowWidth = x2 - x1;
  WindowHeight = y2 - y1;
}

void SelectDrawingWindow() {
  SetStandardColor();
  SetWindowViewport(DrawingWindowRect.x1 + 1, DrawingWindowRect.y1 + 1,
                    DrawingWindowRect.x2 - 1, DrawingWindowRect.y2 - 1);
}

void SelectCommandWindow() {
  SetStandardColor();
  SetWindowViewport(CommandWindowRect.x1 + 1, CommandWindowRect.y1 + 1,
                    CommandWindowRect.x2 - 1, CommandWindowRect.y2 - 1);
}

void DrawFrames() {
  gfx::SetColor(StandardColor);
  // Each rectangle is larger than its viewport, so only the edges inside it appear: together
  // one frame from (0, 8) to (639, 349) with a dividing line at y = 332.
  gfx::SetViewPort(DrawingWindowRect.x1, DrawingWindowRect.y1, DrawingWindowRect.x2,
                   DrawingWindowRect.y2, true);
  gfx::Rectangle(0, 0, gfx::GetMaxX(), gfx::GetMaxY());
  gfx::SetViewPort(CommandWindowRect.x1, CommandWindowRect.y1, CommandWindowRect.x2,
                   CommandWindowRect.y2, true);
  gfx::Rectangle(0, 0, gfx::GetMaxX(), gfx::GetMaxY());
  gfx::Line(0, 17, gfx::GetMaxX(), 17);
}

int ColumnToX(int column) {
  // 16-bit arithmetic, as the cell grid always was.
  const int x = static_cast<std::int16_t>(8 * column + 1);
  if (x < 0 || x > WindowWidth - 7) RangeStop("Column out of range");
  return x;
}

int RowToY(int row) {
  const int y = static_cast<std::int16_t>(8 * row);
  if (y < 0 || y > WindowHeight - 7) RangeStop("Row out of range");
  return y;
}

void ClearRow(int row) {
  gfx::SetFillStyle(gfx::EmptyFill, gfx::GetColor());
  const int y = RowToY(row);
  gfx::Bar(1, y, WindowWidth - 1, y + 7);
}

void WriteAt(int row, int column, std::string_view text) {
  const int x = ColumnToX(column);
  const int y = RowToY(row);
  gfx::OutTextXY(x, y, text);
}

void DrawCursorBlock(int row, int column) {
  gfx::SetFillStyle(gfx::SolidFill, gfx::GetColor());
  const int x = ColumnToX(column);
  const int y = RowToY(row);
  gfx::Bar(x, y + 1, x + 7, y + 6);
}

void ShowMessage(std::string_view text) {
  ClearRow(1);
  WriteAt(1, 0, text);
}

}  // namespace grapheos
