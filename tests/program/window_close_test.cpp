// Closing the window ends the run as quit does: the recording file is closed with its line,
// the exit report is written, and the exit code is 0. Needs xvfb-run and xdotool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "program/shared.h"
#include "support/run.h"

namespace {

bool Have(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(WindowClose, EndsTheRunAsQuitDoes) {
  if (!Have("xvfb-run") || !Have("xdotool")) GTEST_SKIP() << "xvfb-run and xdotool needed";
  const std::string dir = testsupport::MakeTempDir();
  const std::string home = testsupport::MakeTempDir();
  // Type one command, wait until it is recorded, then ask the window to close (SDL turns
  // SIGTERM into the same quit event as the close button).
  testsupport::WriteFile(dir + "/close.sh", R"(exe=$1
"$exe" /rrec.drw > out.txt 2> err.txt &
pid=$!
win=$(xdotool search --sync --onlyvisible --name grapheos | head -1)
xdotool windowfocus --sync "$win" type --delay 20 'li 2,3,6'
xdotool key --window "$win" Return
tries=0
until grep -q 'li 2 3 6' rec.drw 2>/dev/null || [ $tries -ge 200 ]; do sleep 0.1; tries=$((tries+1)); done
kill -TERM $pid
wait $pid
echo $? > rc.txt
)");
  const std::string command = "cd '" + dir + "' && HOME='" + home +
                              "' HISTFILE=/dev/null MESA_SHADER_CACHE_DISABLE=true "
                              "SDL_AUDIODRIVER=dummy LSAN_OPTIONS=detect_leaks=0 timeout 120 xvfb-run -a sh close.sh '" +
                              GRAPHEOS_EXE + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(testsupport::ReadFile(dir + "/rc.txt"), "0\n");
  EXPECT_EQ(testsupport::ReadFile(dir + "/rec.drw"), "li 2 3 6\r\n");
  const std::string out = testsupport::ReadFile(dir + "/out.txt");
  // The recording file's name is shown as its expanded, lower-cased path.
  const std::string ready = grapheos::LowerCase(dir) + "/rec.drw ready\n DATE: ";
  EXPECT_EQ(out.substr(0, ready.size()), ready) << out;
  EXPECT_NE(out.find("   ELAPSED: "), std::string::npos) << out;
  EXPECT_NE(out.back(), '\n');
}

}  // namespace
