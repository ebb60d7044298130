// The drawing plane's heaviest commands at their worst: grids at the finest notching, a fill
// of the whole window, and one line through the whole plane-to-pixel chain.
#include <benchmark/benchmark.h>

#include "plane/layout.h"
#include "plane/plane.h"
#include "platform/graph.h"

namespace {

using namespace grapheos;

void FreshPlane(Real notch) {
  gfx::ResetForTest();
  ResetPlane();
  Plane.NotchX = notch;
  Plane.NotchY = notch;
  SelectCommandWindow();
}

void BM_PixelGridFinest(benchmark::State& state) {   // gr1 at notching 1,1
  FreshPlane(1);
  for (auto _ : state) PixelGridCommand("e");
}
BENCHMARK(BM_PixelGridFinest)->Unit(benchmark::kMillisecond);

void BM_DottedGridFinest(benchmark::State& state) {  // gr at notching 1,1
  FreshPlane(1);
  for (auto _ : state) GridCommand("e");
}
BENCHMARK(BM_DottedGridFinest)->Unit(benchmark::kMillisecond);

void BM_FillEmptyWindow(benchmark::State& state) {   // fi 0,0 on a cleared window
  FreshPlane(80);
  for (auto _ : state) {
    state.PauseTiming();
    ClearDrawingWindow();
    state.ResumeTiming();
    FillArea(0, 0, 0, "", 2);
  }
}
BENCHMARK(BM_FillEmptyWindow)->Unit(benchmark::kMillisecond);

void BM_GeneralLine(benchmark::State& state) {       // li 2,3,6
  FreshPlane(80);
  for (auto _ : state) PlotGeneralLine(2, 3, 6, "e");
}
BENCHMARK(BM_GeneralLine)->Unit(benchmark::kMicrosecond);

void BM_MapPoint(benchmark::State& state) {          // one plane point to its pixel
  FreshPlane(80);
  SelectDrawingWindow();
  Real x = 1.25;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FieldToPixelX(PlaneToFieldX(x)) + FieldToPixelY(PlaneToFieldY(x)));
    x += 0.001;
  }
}
BENCHMARK(BM_MapPoint);

}  // namespace
