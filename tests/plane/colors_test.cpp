// The colour vocabulary, the ink and the ik confirmation.
#include <string>

#include "plane_fixture.h"

namespace planetest {
namespace {

using namespace grapheos;

// One spelling per row, with what ColorIndex and IsColorName must return for it.
struct ColorCase {
  const char* text;
  int index;        // ColorIndex
  bool isName;      // IsColorName
};

// Full names in any letter case, the letters b, g, r and y, and the digits 0 to 3 are names.
// Anything else, including padded, near-miss and empty text, is not a name and maps to 14.
TEST(Colors, NamesShortFormsAndEverythingElse) {
  const ColorCase cases[] = {
      {"black", 0, true},        {"b", 0, true},           {"B", 0, true},
      {"0", 0, true},            {"blue", 1, true},        {"Blue", 1, true},
      {"green", 2, true},        {"cyan", 3, true},        {"red", 4, true},
      {"magenta", 5, true},      {"brown", 6, true},       {"lightgray", 7, true},
      {"darkgray", 8, true},     {"lightblue", 9, true},   {"lightgreen", 10, true},
      {"g", 10, true},           {"1", 10, true},          {"lightcyan", 11, true},
      {"lightred", 12, true},    {"LightRed", 12, true},   {"r", 12, true},
      {"R", 12, true},           {"2", 12, true},          {"lightmagenta", 13, true},
      {"yellow", 14, true},      {"YELLOW", 14, true},     {"y", 14, true},
      {"3", 14, true},           {"white", 15, true},
      // Not colours: all of them draw Yellow.
      {"e", 14, false},          {"4", 14, false},         {"9", 14, false},
      {"w", 14, false},          {"", 14, false},          {" red", 14, false},
      {"red ", 14, false},       {"light red", 14, false}, {"lightgrey", 14, false},
      {"bl", 14, false},         {"yellowish", 14, false}, {"lightmagentaa", 14, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColorIndex(c.text), c.index) << '"' << c.text << '"';
    EXPECT_EQ(IsColorName(c.text), c.isName) << '"' << c.text << '"';
  }
}

// ColorNames is indexed by palette number, and both its name and its display name map back to that
// index.
TEST(Colors, TableRowsAreThePaletteInOrder) {
  const char* display[16] = {"Black",     "Blue",      "Green",      "Cyan",
                             "Red",       "Magenta",   "Brown",      "LightGray",
                             "DarkGray",  "LightBlue", "LightGreen", "LightCyan",
                             "LightRed",  "LightMagenta", "Yellow",  "White"};
  for (int i = 0; i < 16; ++i) {
    const ColorName& row = ColorNames[static_cast<std::size_t>(i)];
    EXPECT_EQ(row.displayName, display[i]);
    EXPECT_EQ(ColorIndex(row.name), i);
    EXPECT_EQ(ColorIndex(row.displayName), i);   // any letter case
  }
}

// Each call changes the device colour straight away, and the non-name "e" falls back to 14.
TEST_F(PlaneTest, ApplyInkSetsTheDrawingColour) {
  ApplyInk("r");
  EXPECT_EQ(gfx::GetColor(), 12);
  ApplyInk("b");
  EXPECT_EQ(gfx::GetColor(), 0);
  ApplyInk("e");
  EXPECT_EQ(gfx::GetColor(), 14);
}

// The message goes to text row 1 with the display name, whatever form the ink was given in, and
// the drawing colour is set back to StandardColor afterwards.
TEST_F(PlaneTest, ReportInkColorShowsTheDisplayName) {
  const struct { const char* ink; const char* shown; } cases[] = {
      {"R", "The color has been set to LightRed"},
      {"b", "The color has been set to Black"},
      {"3", "The color has been set to Yellow"},
      {"lightmagenta", "The color has been set to LightMagenta"},
  };
  for (const auto& c : cases) {
    ClearRow(1);
    ReportInkColor(c.ink);
    const auto& row = platform::TheScreen().notedText[1];
    const std::string shown(c.shown);
    // Only a prefix of the row is compared, since the row is wider than the message.
    EXPECT_EQ(std::string(row.data(), shown.size()), shown);
    EXPECT_EQ(gfx::GetColor(), StandardColor);
  }
}

// Redrawing the same segment in black (index 0) covers exactly the same pixels, so nothing remains
// drawn.
TEST_F(PlaneTest, BlackInkErasesWhatItRedraws) {
  DrawSegment(0, 0, 3, 2, "r");
  ASSERT_FALSE(Drawn().empty());
  DrawSegment(0, 0, 3, 2, "black");
  EXPECT_TRUE(Drawn().empty());
}

}  // namespace
}  // namespace planetest
