// Shots: the screen as an indexed PNG, pixel for pixel, and its text as UTF-8.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/screen.h"
#include "platform/shot.h"
#include "support/run.h"

namespace {

using platform::Screen;

// Pixels are stored row-major, 640 per row, so index 349 * 640 + 639 is the bottom-right corner;
// the test checks it lands at (639, 349) and not beside it. Each PNG pixel must hold the palette
// index itself, and untouched pixels must stay 0.
TEST(Shot, PngHoldsEveryPixelInItsPaletteColour) {
  auto screen = std::make_unique<Screen>();
  screen->graphicsMode = true;
  for (int i = 0; i < 16; ++i) screen->pixels[i] = static_cast<std::uint8_t>(i);
  screen->pixels[349 * 640 + 639] = 14;
  const std::string path = testsupport::MakeTempDir() + "/s.png";
  ASSERT_TRUE(platform::WriteShot(*screen, path));
  testsupport::Picture picture;
  ASSERT_TRUE(testsupport::ReadPng(path, picture));
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 350);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(picture.at(i, 0), i);
  EXPECT_EQ(picture.at(16, 0), 0);
  EXPECT_EQ(picture.at(639, 349), 14);
  EXPECT_EQ(picture.at(638, 349), 0);
}

// In text mode the 80 by 25 cells are converted from code page 437 to UTF-8, one row per line.
// Trailing blanks are dropped, so an empty row is a bare line feed. Untouched cell 3 shows as a
// space, and the last row keeps its 79 leading spaces.
TEST(Shot, TextModeGivesTheTwentyFiveRowsAsUtf8) {
  auto screen = std::make_unique<Screen>();
  screen->cells[0] = {'A', 0x07};
  screen->cells[1] = {0xC9, 0x07};     // box corner
  screen->cells[2] = {0x82, 0x07};     // e acute
  screen->cells[4] = {'b', 0x07};
  screen->cells[24 * 80 + 79] = {'z', 0x07};
  const std::string path = testsupport::MakeTempDir() + "/s.txt";
  ASSERT_TRUE(platform::WriteShot(*screen, path));
  std::string expected = "A\xE2\x95\x94\xC3\xA9 b\n";
  for (int row = 1; row < 24; ++row) expected += "\n";
  expected += std::string(79, ' ') + "z\n";
  EXPECT_EQ(testsupport::ReadFile(path), expected);
}

// In graphics mode a text shot holds the noted command-window rows instead of pixels, and the
// ending matches in either case (".TXT"). The expected file is exactly the two lines with no
// padding.
TEST(Shot, GraphicsModeGivesTheCommandWindowRows) {
  auto screen = std::make_unique<Screen>();
  screen->graphicsMode = true;
  for (auto& row : screen->notedText) row.fill(' ');
  const std::string prompt = ">li 2,3,6";
  const std::string message = "Line: y = 2 - 0.6667x";
  std::copy(prompt.begin(), prompt.end(), screen->notedText[0].begin());
  std::copy(message.begin(), message.end(), screen->notedText[1].begin());
  const std::string path = testsupport::MakeTempDir() + "/s.TXT";
  ASSERT_TRUE(platform::WriteShot(*screen, path));
  EXPECT_EQ(testsupport::ReadFile(path), prompt + "\n" + message + "\n");
}

// Endings other than png and txt are refused. A missing directory fails for either format. Every
// failure returns false rather than throwing.
TEST(Shot, UnknownEndingOrUnwritablePathFails) {
  Screen screen;
  const std::string dir = testsupport::MakeTempDir();
  EXPECT_FALSE(platform::WriteShot(screen, dir + "/s.bmp"));
  EXPECT_FALSE(platform::WriteShot(screen, dir + "/missing/s.png"));
  EXPECT_FALSE(platform::WriteShot(screen, dir + "/missing/s.txt"));
}

}  // namespace
