// The colour vocabulary: the names a user may give the ink or a fill, and their numbers on the
// 16-colour palette.
#include <string>

#include "plane/layout.h"
#include "plane/plane.h"
#include "platform/graph.h"
#include "program/shared.h"

namespace grapheos {

// One row per palette number. The short forms are exactly these eight: "b" is Black, not
// Blue, and the digits 0 to 3 stand for the four colours of the old monochrome-friendly set.
const std::array<ColorName, 16> ColorNames = {{
    {"black", "Black", "b", "0"},
    {"blue", "Blue", "", ""},
    {"green", "Green", "", ""},
    {"cyan", "Cyan", "", ""},
    {"red", "Red", "", ""},
    {"magenta", "Magenta", "", ""},
    {"brown", "Brown", "", ""},
    {"lightgray", "LightGray", "", ""},
    {"darkgray", "DarkGray", "", ""},
    {"lightblue", "LightBlue", "", ""},
    {"lightgreen", "LightGreen", "g", "1"},
    {"lightcyan", "LightCyan", "", ""},
    {"lightred", "LightRed", "r", "2"},
    {"lightmagenta", "LightMagenta", "", ""},
    {"yellow", "Yellow", "y", "3"},
    {"white", "White", "", ""},
}};

namespace {

constexpr int kNoColor = -1;

// The row whose name or short form equals the text (any letter case), or kNoColor.
int FindColor(std::string_view text) {
  // No name is longer than 12 bytes; anything longer cannot match.
  if (text.empty() || text.size() > 12) return kNoColor;
  const Text lower = LowerCase(text);
  for (int i = 0; i < static_cast<int>(ColorNames.size()); ++i) {
    const ColorName& row = ColorNames[static_cast<std::size_t>(i)];
    if (lower == row.name || lower == row.shortForm1 || lower == row.shortForm2) return i;
  }
  return kNoColor;
}

}  // namespace

bool IsColorName(std::string_view text) { return FindColor(text) != kNoColor; }

int ColorIndex(std::string_view text) {
  const int index = FindColor(text);
  return index == kNoColor ? StandardColor : index;
}

void ApplyInk(std::string_view text) { gfx::SetColor(ColorIndex(text)); }

void ReportInkColor(std::string_view text) {
  Text message = "The color has been set to ";
  message += ColorNames[static_cast<std::size_t>(ColorIndex(text))].displayName;
  WriteAt(1, 0, message);
}

}  // namespace grapheos
