// A long run: 10,000 commands from a command file, headless, must show no leak and no invalid
// access. Under valgrind in a build without sanitizers (where valgrind is installed:
// scripts/install-deps.sh installs it); in a sanitizer build, under its own LeakSanitizer.
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "support/run.h"

#if defined(__SANITIZE_ADDRESS__)
#define GRAPHEOS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GRAPHEOS_SANITIZED 1
#endif
#endif

namespace {

// 10,000 lines that keep to commands needing no keys: drawing of every kind, the plane's
// settings, the calculator, a fresh plane now and then, labels and comments.
std::string TenThousandCommands() {
  const char* const rows[] = {
      "ax", "gr", "li 2,3,6", "li 1,-1,0", "sg -3,-2,4,1", "ci 1,1,3", "ar 0,0,2,30,300",
      "tr 1,1,3", "br 2,2,4", "fi 3,2.5,5,blue", "po 3,3", "pi 4,4", "lb -4,3,Label Text",
      "ik lightred", "ik 2", "sc 2,3", "or 600,400", "no 50,20", "eq 0,0,1,1", "es 0,0,2,1,1",
      "ic 2,3,6", "ad 1,2", "sb 5,3.5", "ml 1e10,1e10", "dv 1,0", "cr 1,2,3,4", "cl",
      "! a comment", "li 0.001,1e38,1", "ci 1e30,1e30,1e30", "nw", "sc 1,1", "or 750,500", "no 100,100",
  };
  const std::size_t count = sizeof rows / sizeof rows[0];
  std::string text;
  for (std::size_t i = 0; i < 10000; ++i) text += std::string(rows[i % count]) + "\r\n";
  return text;
}

TEST(LongRun, TenThousandCommandsLeakNothing) {
  const std::string dir = testsupport::MakeTempDir();
  testsupport::WriteFile(dir + "/long.drw", TenThousandCommands());
#ifdef GRAPHEOS_SANITIZED
  // The program is built with the sanitizers: LeakSanitizer reports at its end by itself.
  const auto run = testsupport::RunGrapheos({"--headless", "--keys", "", "--run", "long.drw"}, dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
#else
  if (std::system("valgrind --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "valgrind is not installed";
  const std::string command =
      "cd '" + dir + "' && valgrind -q --leak-check=full --show-leak-kinds=definite,indirect"
      " --errors-for-leak-kinds=definite,indirect --error-exitcode=99 --log-file=valgrind.log '" +
      std::string(GRAPHEOS_EXE) + "' --headless --keys '' --run long.drw >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  ASSERT_NE(status, -1);
  const std::string log = testsupport::ReadFile(dir + "/valgrind.log");
  EXPECT_TRUE(WIFEXITED(status)) << log;
  EXPECT_EQ(WEXITSTATUS(status), 0) << log << testsupport::ReadFile(dir + "/err.txt");
  EXPECT_EQ(log, "");
#endif
}

}  // namespace
