// A graphics screen without a display for drawing-plane tests: the plane at its defaults, the
// command window selected as every command finds it, and pixel helpers in drawing-window
// coordinates (the drawing window's inner viewport starts at absolute pixel (1, 9)).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "plane/layout.h"
#include "plane/plane.h"
#include "platform/graph.h"
#include "platform/screen.h"

namespace planetest {

inline constexpr int kLeft = 1;     // absolute corner of the drawing window's inner viewport
inline constexpr int kTop = 9;
inline constexpr int kWidth = 638;  // pixel columns 0 to 637
inline constexpr int kHeight = 323; // pixel rows 0 to 322
inline constexpr int kYellow = 14;
inline constexpr std::uint8_t kSentinel = 5;   // paints everything outside the drawing window

using PixelSet = std::set<std::pair<int, int>>;

inline std::uint8_t& Absolute(int x, int y) {
  return platform::TheScreen().pixels[static_cast<std::size_t>(y) * platform::kScreenWidth + x];
}

// A pixel of the drawing window, (0, 0) its top-left corner.
inline int At(int x, int y) { return Absolute(x + kLeft, y + kTop); }

inline bool InsideDrawingWindow(int ax, int ay) {
  return ax >= kLeft && ax < kLeft + kWidth && ay >= kTop && ay < kTop + kHeight;
}

class PlaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx::ResetForTest();
    grapheos::ResetPlane();
    grapheos::SelectCommandWindow();
  }

  // Every pixel of the drawing window that is not background.
  static PixelSet Drawn() {
    PixelSet set;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (At(x, y) != 0) set.insert({x, y});
    return set;
  }

  static std::vector<std::uint8_t> DrawingWindow() {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) pixels.push_back(static_cast<std::uint8_t>(At(x, y)));
    return pixels;
  }

  // Marks every pixel outside the drawing window, so that a stray write shows.
  static void PaintOutside() {
    for (int y = 0; y < platform::kScreenHeight; ++y)
      for (int x = 0; x < platform::kScreenWidth; ++x)
        if (!InsideDrawingWindow(x, y)) Absolute(x, y) = kSentinel;
  }
  static int StraysOutside() {
    int strays = 0;
    for (int y = 0; y < platform::kScreenHeight; ++y)
      for (int x = 0; x < platform::kScreenWidth; ++x)
        if (!InsideDrawingWindow(x, y) && Absolute(x, y) != kSentinel) ++strays;
    return strays;
  }

  // The protocol every drawing command ends with.
  static void ExpectCommandWindowAndYellow() {
    EXPECT_EQ(grapheos::WindowWidth, 637);
    EXPECT_EQ(grapheos::WindowHeight, 15);
    EXPECT_EQ(gfx::GetColor(), grapheos::StandardColor);
  }
};

}  // namespace planetest
