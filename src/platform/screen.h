// The one emulated PC screen: 640 x 350 indexed pixels in graphics mode, or 80 x 25 text
// cells of 8 x 14 pixels in text mode. Plain data; it becomes colour only when presented.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 350;
inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kTextCellWidth = 8;
inline constexpr int kTextCellHeight = 14;
inline constexpr int kNotedLines = 2;        // lines of text noted in graphics mode

// The 16 standard EGA colours as 0xRRGGBB, index 0 to 15.
inline constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Laid out as a cell of PC screen memory: the character byte, then the attribute byte.
struct TextCell {
  std::uint8_t ch = ' ';      // code page 437 character byte
  std::uint8_t attr = 0x07;   // low nibble foreground, bits 4-6 background
};
static_assert(sizeof(TextCell) == 2);

struct Screen {
  bool graphicsMode = false;                                   // else text mode
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> pixels{};  // colour index per pixel
  std::array<TextCell, kTextColumns * kTextRows> cells{};      // row by row
  int cursorColumn = 0;                                        // 0-based text cursor
  int cursorRow = 0;
  int cursorStart = 11;                                        // scan lines of the text cursor
  int cursorEnd = 12;
  unsigned textWrites = 0;                                     // counts changes to the text cells
  // In graphics mode the screen holds only pixels. The system notes here, cell by cell, the
  // text its own text operations last put on the lines it reports (blanks where it cleared
  // them), so that a text screenshot of graphics mode can give them. Blank when graphics start.
  std::array<std::array<char, kTextColumns>, kNotedLines> notedText{};
};

// In graphics mode: note text written on a noted line from a 0-based column on (what lies past
// the last column is dropped), or note cells first..last of a line as blank. Ignored in text
// mode and for lines or cells outside the record.
void NoteText(int line, int column, std::string_view text);
void NoteBlank(int line, int first, int last);
// Every noted cell blank: a graphics screen starts without text.
void ClearNotedText();

// The screen the whole run draws on.
Screen& TheScreen();

// The screen as shown: one colour index per pixel (text mode is drawn with the 8 x 14 font).
void RenderScreen(const Screen& screen, std::span<std::uint8_t, kScreenWidth * kScreenHeight> out);

// Glyph bitmaps in code page 437 order, one byte per row, high bit leftmost (generated from
// the console fonts at build time).
extern const std::uint8_t kFont8x8[256][8];
extern const std::uint8_t kFont8x14[256][14];

}  // namespace platform
