// A command file of 10,000 accepted drawing commands, run by the interpreter as --run runs
// it: every line read, shown on the prompt row, split, converted, looked up and drawn.
#include <benchmark/benchmark.h>

#include <string>

#include "command/command.h"
#include "plane/layout.h"
#include "plane/plane.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/session.h"
#include "program/options.h"
#include "program/state.h"

namespace {

using namespace grapheos;

std::string TempPath(const std::string& name) {
  std::string dir = dos::GetEnv("TMPDIR");
  if (dir.empty()) dir = "/tmp";
  return dir + "/grapheos-bench-" + name;
}

// Segments, lines and points spread over the plane, with a comment and an ink change now and
// then, as a drawing made by hand would have them. scripts/bench.sh writes the same file for
// its whole-run measurements: change both together.
std::string WriteCommandFile(int commands) {
  const std::string path = TempPath("commands.drw");
  dos::TextFile file;
  file.Rewrite(path);
  for (int i = 0; i < commands; ++i) {
    const int a = i % 17 - 8, b = i % 13 - 6, c = i % 7;
    switch (i % 4) {
      case 0: file.WriteLine("sg " + std::to_string(a) + "," + std::to_string(b) + ", " +
                             std::to_string(b) + "," + std::to_string(a)); break;
      case 1: file.WriteLine("li " + std::to_string(a) + ".5 " + std::to_string(b + 7) + " " +
                             std::to_string(c) + " ! a line"); break;
      case 2: file.WriteLine("l2 " + std::to_string(c) + ",-0." + std::to_string(c + 1)); break;
      default: file.WriteLine(i % 400 == 3 ? "ik " + std::to_string(i % 3 + 1)
                                           : "po " + std::to_string(a) + "," + std::to_string(b));
    }
  }
  file.Close();
  return path;
}

void RunFileOnce(const std::string& path) {
  RunFile = path;
  RunFileThenQuit = true;
  RunCommandLoop();   // returns when the file has finished
}

void Setup() {
  platform::DisplayOptions options;
  options.headless = true;
  options.keyScriptGiven = true;
  platform::StartPlatform(options);
  gfx::ResetForTest();
  ResetPlane();
  DrawFrames();
  SelectCommandWindow();
}

void BM_CommandFile10000(benchmark::State& state) {
  Setup();
  const std::string path = WriteCommandFile(10000);
  for (auto _ : state) RunFileOnce(path);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_CommandFile10000)->Unit(benchmark::kMillisecond);

// The same loop with an empty file: what every run costs before the first command.
void BM_CommandFileEmpty(benchmark::State& state) {
  Setup();
  const std::string path = WriteCommandFile(0);
  for (auto _ : state) RunFileOnce(path);
}
BENCHMARK(BM_CommandFileEmpty)->Unit(benchmark::kMillisecond);

}  // namespace
