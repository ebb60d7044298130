// di, sh and pa in the whole program, run headless from key scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/run.h"

namespace {

using testsupport::Picture;
using testsupport::ReadFile;
using testsupport::ReadPng;
using testsupport::RunGrapheos;
using testsupport::RunResult;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& wanted) {
  return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

// Two rows of a text shot as one line that the screen wrapped at its last column.
std::string Unwrap(std::string first, const std::string& second) {
  first.resize(80, ' ');
  return first + second;
}

int Bells(const std::string& out) { return static_cast<int>(std::count(out.begin(), out.end(), '\a')); }

RunResult RunKeys(const std::string& keys, const std::string& workDir = {},
              const std::vector<std::string>& env = {}) {
  return RunGrapheos({"--headless", "--keys", keys}, workDir, env);
}

// A shell's traces stay in a folder of the test's own.
std::vector<std::string> ShellEnvironment(const std::string& comspec) {
  const std::string home = testsupport::MakeTempDir();
  return {"COMSPEC=" + comspec, "HOME=" + home, "HISTFILE=/dev/null", "ENV=",
          "MESA_SHADER_CACHE_DISABLE=true"};
}

TEST(DirectoryCommand, ListsRecallsAndReturns) {
  const std::string dir = testsupport::MakeTempDir();
  const std::string shots = testsupport::MakeTempDir();
  testsupport::WriteFile(dir + "/one.txt", "1");
  testsupport::WriteFile(dir + "/two.drw", "2");
  std::filesystem::create_directory(dir + "/sub");
  // Up before the first listing only beeps; after it, it brings the mask back.
  const RunResult r = RunKeys("di{Enter}{Up}*.TXT{Enter}{Up}{Shot " + shots +
                              "/list.txt}{Esc}{Enter}0{Enter}quit{Enter}",
                          dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Bells(r.out), 1);
  const std::vector<std::string> screen = Lines(ReadFile(shots + "/list.txt"));
  ASSERT_GE(screen.size(), 8u);
  EXPECT_EQ(screen[0], "Enter a directory mask, e.g. *.* (Enter 0 to exit directory)");
  EXPECT_EQ(screen[1], "? *.TXT");
  EXPECT_EQ(screen[2], "Directory using mask " + dir + "/*.TXT");
  EXPECT_EQ(screen[3], "one.txt");
  EXPECT_TRUE(screen[4].starts_with("   1 files, 0 directories, ")) << screen[4];
  // The totals line is longer than a screen line and goes on in the next.
  const std::string totals = Unwrap(screen[4], screen[5]);
  EXPECT_TRUE(totals.ends_with(" on " + dir + "/")) << totals;
  EXPECT_EQ(screen[6], "Enter a directory mask, e.g. *.* (Enter 0 to exit directory)");
  EXPECT_EQ(screen[7], "? *.TXT");
}

TEST(DirectoryCommand, ZeroWithBlanksReturnsToTheDrawingPixelForPixel) {
  const std::string shots = testsupport::MakeTempDir();
  const RunResult r = RunKeys("li 2,3,6{Enter}ci 0,0,300{Enter}{Shot " + shots +
                          "/before.png}di{Enter} 0 {Enter}{Shot " + shots +
                          "/after.png}quit{Enter}");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  Picture before, after;
  ASSERT_TRUE(ReadPng(shots + "/before.png", before));
  ASSERT_TRUE(ReadPng(shots + "/after.png", after));
  // The drawing window, frame included, comes back pixel for pixel.
  EXPECT_EQ(testsupport::DifferingPixels(after, before, nullptr, 8, 332), 0);
  // The frame of the command window is there again; the title strip stays blank.
  for (int x = 0; x < 640; ++x) {
    EXPECT_EQ(after.at(x, 349), 14) << x;
    for (int y = 0; y < 8; ++y) EXPECT_EQ(after.at(x, y), 0) << x << "," << y;
  }
}

TEST(DirectoryCommand, TooLittleMemoryGivesTheMessageAndLeavesTheScreen) {
  // Two buffers for the upper half of the screen, in the four-plane layout.
  const int twoBuffers = 2 * (6 + 175 * 4 * 80);
  // Enough to start; too little by the memory test; enough for the test but not for both
  // buffers, which must not let the command go on either.
  for (const int maxAvail : {50000, twoBuffers - 100}) {
    const std::string shots = testsupport::MakeTempDir();
    const RunResult r = RunGrapheos(
        {"--headless", "--keys",
         "li 1,2,3{Enter}{Shot " + shots + "/a.png}di{Enter}{Shot " + shots + "/m.txt}{Shot " +
             shots + "/m.png}quit{Enter}"},
        {}, {"GRAPHEOS_MAXAVAIL=" + std::to_string(maxAvail)});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> rows = Lines(ReadFile(shots + "/m.txt"));
    ASSERT_EQ(rows.size(), 2u) << maxAvail;
    EXPECT_EQ(rows[1], "Insufficient memory for directory") << maxAvail;
    Picture before, after;
    ASSERT_TRUE(ReadPng(shots + "/a.png", before));
    ASSERT_TRUE(ReadPng(shots + "/m.png", after));
    EXPECT_EQ(testsupport::DifferingPixels(after, before, nullptr, 0, 332), 0) << maxAvail;
  }
}

TEST(DirectoryCommand, AbortConfirmedWithTabEndsTheRun) {
  const std::string shots = testsupport::MakeTempDir();
  const RunResult r = RunGrapheos({"--headless", "--screenshot", shots + "/end.txt", "--keys",
                                   "di{Enter}ab{Ctrl-C}{Tab}"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The exit report, then a line end, where the user still sees it.
  const std::size_t report = r.out.find(" DATE: ");
  ASSERT_NE(report, std::string::npos) << r.out;
  const std::size_t elapsed = r.out.find("   ELAPSED: ", report);
  ASSERT_NE(elapsed, std::string::npos) << r.out;
  EXPECT_TRUE(r.out.ends_with("\n")) << r.out;
  const std::vector<std::string> screen = Lines(ReadFile(shots + "/end.txt"));
  ASSERT_GE(screen.size(), 4u);
  EXPECT_EQ(screen[1], "? ab");
  EXPECT_EQ(screen[2], "You requested program abort");
  EXPECT_EQ(screen[3], "Press TAB to confirm, any other key to cancel");
}

TEST(ShellCommand, RunsTheShellWithTheMarkAndReturns) {
  const std::string shots = testsupport::MakeTempDir();
  const RunResult r = RunGrapheos(
      {"--headless", "--keys",
       "li 1,1,1{Enter}{Shot " + shots + "/before.png}sh{Enter}echo hi{Enter}{Shot " + shots +
           "/shell.txt}exit{Enter}{Shot " + shots + "/after.png}quit{Enter}"},
      {}, ShellEnvironment("/bin/sh"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> screen = Lines(ReadFile(shots + "/shell.txt"));
  ASSERT_FALSE(screen.empty());
  EXPECT_EQ(screen[0], "Type EXIT to return to GRAPHEOS");
  const std::string all = ReadFile(shots + "/shell.txt");
  EXPECT_NE(all.find("[QX] echo hi"), std::string::npos) << all;
  EXPECT_TRUE(HasLine(screen, "hi")) << all;
  Picture before, after;
  ASSERT_TRUE(ReadPng(shots + "/before.png", before));
  ASSERT_TRUE(ReadPng(shots + "/after.png", after));
  // The drawing window, frame included, comes back pixel for pixel.
  EXPECT_EQ(testsupport::DifferingPixels(after, before, nullptr, 8, 332), 0);
}

TEST(ShellCommand, MissingCommandProcessorIsReportedAndAKeyReturns) {
  const std::string shots = testsupport::MakeTempDir();
  const RunResult r = RunGrapheos(
      {"--headless", "--keys",
       "sh{Enter}{Shot " + shots + "/fail.txt}x{Shot " + shots + "/back.txt}quit{Enter}"},
      {}, ShellEnvironment("/nonexistent/command"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> screen = Lines(ReadFile(shots + "/fail.txt"));
  ASSERT_GE(screen.size(), 3u);
  EXPECT_EQ(screen[0], "Cannot run MsDos shell");
  EXPECT_EQ(screen[1], "Command processor /nonexistent/command not found");
  EXPECT_EQ(screen[2], "Press any key");
  // Back at the prompt, and the key that answered is not typed there.
  const std::vector<std::string> rows = Lines(ReadFile(shots + "/back.txt"));
  ASSERT_GE(rows.size(), 1u);
  EXPECT_EQ(rows[0], ">");
}

TEST(PauseCommand, CommandFileWaitsForOneKeyThatIsNotInput) {
  const std::string dir = testsupport::MakeTempDir();
  const std::string shots = testsupport::MakeTempDir();
  testsupport::WriteFile(dir + "/p.drw", "pa\nli 1,1,1\n");
  const RunResult r = RunKeys("ld p{Enter}{Shot " + shots + "/pause.txt}x{Shot " + shots +
                              "/after.txt}quit{Enter}",
                          dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> paused = Lines(ReadFile(shots + "/pause.txt"));
  ASSERT_EQ(paused.size(), 2u);
  EXPECT_EQ(paused[1], "Pause: Press any key");
  const std::vector<std::string> after = Lines(ReadFile(shots + "/after.txt"));
  ASSERT_GE(after.size(), 1u);
  EXPECT_EQ(after[0], ">");
}

}  // namespace
