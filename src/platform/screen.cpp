// The one emulated screen, and how it looks: pixels as they are in graphics mode, text cells
// drawn with the 8 x 14 font in text mode.
#include "platform/screen.h"

#include <algorithm>

namespace platform {

Screen& TheScreen() {
  static Screen screen;
  return screen;
}

void NoteText(int line, int column, std::string_view text) {
  Screen& screen = TheScreen();
  if (!screen.graphicsMode || line < 0 || line >= kNotedLines) return;
  auto& cells = screen.notedText[static_cast<std::size_t>(line)];
  // Characters at cells 0 to kTextColumns - 1 only, in one copy (this runs for every key).
  const std::int64_t skip = std::max<std::int64_t>(0, -std::int64_t{column});
  if (skip >= static_cast<std::int64_t>(text.size())) return;
  const std::int64_t at = std::int64_t{column} + skip;
  if (at >= kTextColumns) return;
  const std::int64_t count =
      std::min<std::int64_t>(static_cast<std::int64_t>(text.size()) - skip, kTextColumns - at);
  std::copy_n(text.begin() + skip, count, cells.begin() + at);
}

void NoteBlank(int line, int first, int last) {
  Screen& screen = TheScreen();
  if (!screen.graphicsMode || line < 0 || line >= kNotedLines) return;
  auto& cells = screen.notedText[static_cast<std::size_t>(line)];
  const int from = std::max(first, 0);
  const int to = std::min(last, kTextColumns - 1);
  if (from <= to) std::fill(cells.begin() + from, cells.begin() + to + 1, ' ');
}

void ClearNotedText() {
  for (auto& line : TheScreen().notedText) line.fill(' ');
}

void RenderScreen(const Screen& screen, std::span<std::uint8_t, kScreenWidth * kScreenHeight> out) {
  if (screen.graphicsMode) {
    std::copy(screen.pixels.begin(), screen.pixels.end(), out.begin());
    return;
  }
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextColumns; ++col) {
      const TextCell& cell = screen.cells[row * kTextColumns + col];
      const std::uint8_t fg = cell.attr & 0x0F;
      const std::uint8_t bg = (cell.attr >> 4) & 0x07;
      const std::uint8_t* glyph = kFont8x14[cell.ch];
      std::uint8_t* p = out.data() + row * kTextCellHeight * kScreenWidth + col * kTextCellWidth;
      for (int gy = 0; gy < kTextCellHeight; ++gy, p += kScreenWidth)
        for (int gx = 0; gx < kTextCellWidth; ++gx) p[gx] = (glyph[gy] & (0x80 >> gx)) ? fg : bg;
    }
  }
  // The cursor: its scan lines across the cursor cell, in that cell's foreground colour.
  if (screen.cursorColumn < 0 || screen.cursorColumn >= kTextColumns || screen.cursorRow < 0 ||
      screen.cursorRow >= kTextRows)
    return;
  const TextCell& cell = screen.cells[screen.cursorRow * kTextColumns + screen.cursorColumn];
  const int first = std::max(screen.cursorStart, 0);
  const int last = std::min(screen.cursorEnd, kTextCellHeight - 1);
  for (int line = first; line <= last; ++line) {
    std::uint8_t* p = out.data() + (screen.cursorRow * kTextCellHeight + line) * kScreenWidth +
                      screen.cursorColumn * kTextCellWidth;
    std::fill(p, p + kTextCellWidth, static_cast<std::uint8_t>(cell.attr & 0x0F));
  }
}

}  // namespace platform
