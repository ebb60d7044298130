// Helpers for the graphics device's pixel tests: a fresh screen per test, absolute pixel reads.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "platform/graph.h"
#include "platform/screen.h"

namespace graphtest {

using Points = std::set<std::pair<int, int>>;

// Absolute screen pixel.
inline int At(int x, int y) {
  return platform::TheScreen().pixels[static_cast<std::size_t>(y) * platform::kScreenWidth + x];
}

// Every non-zero pixel of the screen, as absolute (x, y).
inline Points Lit() {
  Points points;
  for (int y = 0; y < platform::kScreenHeight; ++y)
    for (int x = 0; x < platform::kScreenWidth; ++x)
      if (At(x, y)) points.insert({x, y});
  return points;
}

// A picture of a region for failure messages: '.' for 0, hex digit otherwise.
inline std::string Dump(int x0, int y0, int x1, int y1) {
  std::string s = "\n";
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) s += "0123456789abcdef"[At(x, y)] == '0' ? '.' : "0123456789abcdef"[At(x, y)];
    s += '\n';
  }
  return s;
}

// Every test starts in graphics mode with default settings and a black screen.
class GraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx::ResetForTest();
    gfx::GraphResult();
  }
};

}  // namespace graphtest
