#include "plane/layout.h"

#include <algorithm>
#include <cstdint>

#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/screen.h"
#include "program/shared.h"

namespace grapheos {

namespace {

// The command window's two text rows (prompt, then message) are the lines a text screenshot
// of graphics mode reports: line l's cells start at y = 333 + 8l, cell c at x = 8c + 2.
constexpr int kNotedTop = CommandWindowRect.y1 + 1;
constexpr int kNotedLeft = CommandWindowRect.x1 + 2;
constexpr int kCell = 8;

// Tells the screen record which noted cells a clipped rectangle (viewport coordinates) cleared.
void NoteCleared(int x1, int y1, int x2, int y2) {
  const gfx::ViewPortType v = gfx::GetViewSettings();
  const int ax1 = std::max(v.x1 + x1, std::max(v.x1, 0));
  const int ax2 = std::min(v.x1 + x2, std::min(v.x2, gfx::GetMaxX()));
  const int ay1 = std::max(v.y1 + y1, std::max(v.y1, 0));
  const int ay2 = std::min(v.y1 + y2, std::min(v.y2, gfx::GetMaxY()));
  if (ax1 > ax2 || ay1 > ay2 || ax2 < kNotedLeft) return;
  const int first = ax1 < kNotedLeft ? 0 : (ax1 - kNotedLeft) / kCell;
  const int last = (ax2 - kNotedLeft) / kCell;
  for (int line = 0; line < platform::kNotedLines; ++line) {
    const int top = kNotedTop + kCell * line;
    if (ay1 <= top + kCell - 1 && ay2 >= top) platform::NoteBlank(line, first, last);
  }
}

// Tells the screen record the characters text at (x, y) put into noted cells: those the
// viewport shows at least in part, when the text sits exactly on a noted line's cells.
void NoteWritten(int x, int y, std::string_view text) {
  const gfx::ViewPortType v = gfx::GetViewSettings();
  const int ax = v.x1 + x;
  const int ay = v.y1 + y;
  if (ay < kNotedTop || (ay - kNotedTop) % kCell != 0 || ax < kNotedLeft ||
      (ax - kNotedLeft) % kCell != 0)
    return;
  if (ay > v.y2 || ay + kCell - 1 < v.y1 || ax > v.x2) return;
  const std::size_t shown = static_cast<std::size_t>((v.x2 - ax) / kCell + 1);
  platform::NoteText((ay - kNotedTop) / kCell, (ax - kNotedLeft) / kCell,
                     text.substr(0, std::min(text.size(), shown)));
}

// A cell outside the current window is a programming error: say so inside the window, beep,
// and end at once (graphics are closed by the termination hook).
[[noreturn]] void RangeStop(std::string_view message) {
  gfx::SetFillStyle(gfx::EmptyFill, 14);
  gfx::Bar(1, 1, WindowWidth - 1, 8);
  NoteCleared(1, 1, WindowWidth - 1, 8);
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
  NoteCleared(1, y, WindowWidth - 1, y + 7);
}

void WriteAt(int row, int column, std::string_view text) {
  const int x = ColumnToX(column);
  const int y = RowToY(row);
  gfx::OutTextXY(x, y, text);
  NoteWritten(x, y, text);
}

void DrawCursorBlock(int row, int column) {
  gfx::SetFillStyle(gfx::SolidFill, gfx::GetColor());
  const int x = ColumnToX(column);
  const int y = RowToY(row);
  gfx::Bar(x, y + 1, x + 7, y + 6);
  NoteCleared(x, y + 1, x + 7, y + 6);
}

void ShowMessage(std::string_view text) {
  ClearRow(1);
  WriteAt(1, 0, text);
}

}  // namespace grapheos
