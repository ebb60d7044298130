// The screen layout: title line, drawing window and command window, and the text operations
// through which everything writes into a window (8 x 8 cells, row first, then column). The
// text operations tell the screen record what they put into the command window's two rows,
// which a text screenshot of graphics mode gives; so the command window is written and
// cleared only through them.
#pragma once

#include <string_view>

namespace grapheos {

struct Rect { int x1, y1, x2, y2; };   // absolute screen pixels, corners inclusive

inline constexpr Rect ScreenRect = {0, 0, 639, 348};
inline constexpr Rect DrawingWindowRect = {0, 8, 639, 332};
inline constexpr Rect CommandWindowRect = {0, 332, 639, 349};
inline constexpr int StandardColor = 14;   // Yellow

// Extent of the inner viewport selected last: 637 wide; 322 (drawing) or 15 (command) high.
inline int WindowWidth = 0;
inline int WindowHeight = 0;

void SetStandardColor();
void SetWindowViewport(int x1, int y1, int x2, int y2);
void SelectDrawingWindow();
void SelectCommandWindow();
void DrawFrames();
int ColumnToX(int column);
int RowToY(int row);
void ClearRow(int row);
void WriteAt(int row, int column, std::string_view text);
void DrawCursorBlock(int row, int column);

// A message on the message row: the row cleared, the text at column 0.
void ShowMessage(std::string_view text);

}  // namespace grapheos
