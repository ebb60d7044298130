// The rasterizer's hot paths, each timed as a whole loop of one primitive in the drawing
// window's viewport (1, 9)-(638, 331). "per_item" is the time of one primitive.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/graph.h"

namespace {

// kWidth and kHeight are the last x and y, not counts: the loops below wrap with kWidth + 1 and
// kHeight + 1, which are 638 columns and 323 rows.
constexpr int kWidth = 637;    // the window is x = 0..637, y = 0..322 inside its viewport
constexpr int kHeight = 322;

void DrawingWindow() {
  gfx::ResetForTest();
  gfx::SetViewPort(1, 9, 638, 331, true);
  gfx::SetColor(14);
}

// The inverted, iteration-invariant rate turns perLoop items per loop into seconds per item. With
// 2500 lines, per_item is one loop's time divided by 2500.
void Report(benchmark::State& state, int perLoop) {
  state.SetItemsProcessed(state.iterations() * perLoop);
  state.counters["per_item"] = benchmark::Counter(
      perLoop, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Lines from edge to edge: half of them left to right, half top to bottom.
void DrawLines(int count) {
  for (int k = 0; k < count; ++k) {
    // Odd k runs from the left edge to the right edge, and even k from the top to the bottom. For
    // example, k = 1 gives Line(0, 7, 637, 322 - 13 = 309).
    if (k & 1)
      gfx::Line(0, (k * 7) % (kHeight + 1), kWidth, kHeight - (k * 13) % (kHeight + 1));
    else
      gfx::Line((k * 11) % (kWidth + 1), 0, kWidth - (k * 5) % (kWidth + 1), kHeight);
  }
}

void BM_Lines(benchmark::State& state) {
  DrawingWindow();
  for (auto _ : state) DrawLines(2500);
  Report(state, 2500);
}
BENCHMARK(BM_Lines);

void BM_PatternedLines(benchmark::State& state) {
  DrawingWindow();
  gfx::SetLineStyle(gfx::UserBitLn, 0x1111, gfx::NormWidth);
  for (auto _ : state) DrawLines(2500);
  Report(state, 2500);
}
BENCHMARK(BM_PatternedLines);

void BM_PutPixel(benchmark::State& state) {
  DrawingWindow();
  for (auto _ : state) {
    int x = 0, y = 0;
    // The steps of 37 and 91 wrap back inside the window, so the points spread across it. For
    // example, x = 629 steps to 666 and wraps to 666 - 638 = 28.
    for (int k = 0; k < 1500000; ++k) {
      gfx::PutPixel(x, y, k & 15);
      x += 37;
      if (x > kWidth) x -= kWidth + 1;
      y += 91;
      if (y > kHeight) y -= kHeight + 1;
    }
  }
  Report(state, 1500000);
}
BENCHMARK(BM_PutPixel);

void BM_FloodFill(benchmark::State& state) {
  DrawingWindow();
  for (auto _ : state) {
    for (int k = 0; k < 100; ++k) {
      // The fill colour alternates between 2 and 4, so each fill meets the area in the other
      // colour and repaints all of it.
      gfx::SetFillStyle(gfx::SolidFill, (k & 1) ? 2 : 4);
      gfx::FloodFill(kWidth / 2, kHeight / 2, 15);
    }
  }
  Report(state, 100);
}
BENCHMARK(BM_FloodFill);

void BM_ThickCircles(benchmark::State& state) {
  DrawingWindow();
  gfx::SetLineStyle(gfx::SolidLn, 0, gfx::ThickWidth);
  for (auto _ : state)
    for (int k = 0; k < 10000; ++k) gfx::Circle(20 + (k * 17) % 600, 15 + (k * 29) % 290, 11);
  Report(state, 10000);
}
BENCHMARK(BM_ThickCircles);

void BM_Arcs(benchmark::State& state) {
  DrawingWindow();
  for (auto _ : state)
    for (int k = 0; k < 10000; ++k) gfx::Ellipse(5 + (k * 17) % 590, 30 + (k * 29) % 290, 0, 90, 34, 24);
  Report(state, 10000);
}
BENCHMARK(BM_Arcs);

void BM_Text(benchmark::State& state) {
  DrawingWindow();
  const std::string text = "The line 2x + 3y = 6 crosses the y axis.";   // 40 characters
  for (auto _ : state)
    for (int k = 0; k < 10000; ++k) gfx::OutTextXY(1 + 8 * (k % 39), 8 * (k % 40), text);
  Report(state, 10000);
}
BENCHMARK(BM_Text);

void BM_Bars(benchmark::State& state) {
  DrawingWindow();
  gfx::SetFillStyle(gfx::InterleaveFill, 3);
  for (auto _ : state)
    for (int k = 0; k < 10000; ++k) {
      // The modulus keeps each bar inside the window. x is at most 605, so x + 31 ≤ 636, and y is
      // at most 306, so y + 15 ≤ 321.
      const int x = (k * 37) % (kWidth - 31), y = (k * 23) % (kHeight - 15);
      gfx::Bar(x, y, x + 31, y + 15);
    }
  Report(state, 10000);
}
BENCHMARK(BM_Bars);

}  // namespace
