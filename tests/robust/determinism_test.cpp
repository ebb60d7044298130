// Determinism: the same key script gives byte-identical screenshots run after run, and a
// headless run needs no display at all: with DISPLAY and WAYLAND_DISPLAY unset and a video
// driver name that does not exist, it starts and draws the same, because headless never
// starts SDL video.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/run.h"

namespace {

using testsupport::MakeTempDir;
using testsupport::ReadFile;
using testsupport::RunGrapheos;
using testsupport::WriteFile;

// A session that touches every kind of drawing and the help pages. (The directory listing is
// left out: it shows the folder's name and the free space, which differ from run to run.)
const std::string kSession =
    "ld optima{Enter}{Shot a.png}"
    "ax{Enter}gr{Enter}ik lightred{Enter}li 2,3,6{Enter}sg -3,-2,4,1{Enter}ci 1,1,3{Enter}"
    "ar 0,0,2,30,300{Enter}tr 1,1,3{Enter}br 2,2,4,3{Enter}fi 3,2.5,5,blue{Enter}"
    "lb -4,3,Same Every Time{Enter}po 3,3{Enter}pi 4,4{Enter}{Shot b.png}{Shot b.txt}"
    "?{Enter}{Shot help.png}{Esc}{Shot c.png}"
    "quit{Enter}";

// Runs the session in a fresh folder holding the example; returns the folder.
std::string RunSession(const std::vector<std::string>& env) {
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/optima.drw", ReadFile(std::string(GRAPHEOS_SOURCE_DIR) + "/examples/optima.drw"));
  const auto run = RunGrapheos({"--headless", "--keys", kSession, "--screenshot", "end.png"},
                               dir, env);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return dir;
}

TEST(Determinism, SameScriptSameBytesEvenWithoutADisplay) {
  // Unset (a name without "=") and a bogus driver: a window could not start here.
  const std::vector<std::string> noDisplay = {"DISPLAY", "WAYLAND_DISPLAY",
                                              "SDL_VIDEODRIVER=no-such-driver"};
  const std::vector<std::string> dirs = {RunSession({}), RunSession({}), RunSession(noDisplay)};
  for (const char* shot : {"a.png", "b.png", "b.txt", "help.png", "c.png", "end.png"}) {
    SCOPED_TRACE(shot);
    const std::string first = ReadFile(dirs[0] + "/" + shot);
    ASSERT_FALSE(first.empty());
    for (std::size_t i = 1; i < dirs.size(); ++i) {
      EXPECT_TRUE(ReadFile(dirs[i] + "/" + shot) == first) << "run " << i + 1 << " differs";
    }
  }
}

}  // namespace
