// dos::Exec: a child in a pseudo-terminal shown on the 80 x 25 text screen, typed to by the
// headless key script. Each run happens in a forked copy of the test, since the end of a key
// script ends the process that runs it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/dos.h"
#include "platform/screen.h"
#include "support/run.h"

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

constexpr const char* kCallerLine = "Type EXIT to return to GRAPHEOS";

struct ExecRun {
  int status = -1;       // the forked run's exit code (3: the key script ran out first)
  int result = -1;       // what Exec returned
  std::vector<std::string> rows;              // the 25 text rows, trailing blanks removed
  std::vector<std::vector<int>> attrs;        // attribute of each cell
  int cursorRow = -1, cursorColumn = -1;
  unsigned textWrites = 0;
  double cpuSeconds = 0;   // processor time the run took (user and system)

  std::string Screen() const {
    std::string all;
    for (const auto& r : rows) all += r + "\n";
    return all;
  }
  int FindRow(const std::string& text) const {
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
};

// A temporary home, so shells leave no history or settings behind. It is the test's own:
// a forked run that ends through the process's exit would remove the shared temporary folders.
struct Home {
  std::string dir = [] {
    std::string templ = (std::filesystem::temp_directory_path() / "grapheos-exec-XXXXXX").string();
    return std::string(mkdtemp(templ.data()));
  }();
  ~Home() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::vector<std::string> Environment(std::vector<std::string> extra = {}) const {
    std::vector<std::string> env = {"HOME=" + dir, "HISTFILE=/dev/null",
                                    "PATH=/usr/local/bin:/usr/bin:/bin", "LANG=C.UTF-8",
                                    "MESA_SHADER_CACHE_DISABLE=true"};
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
  }
};

// Runs Exec the way the shell command does: a line written on row 0, the cursor on row 1.
ExecRun RunExec(const std::string& program, const std::vector<std::string>& environment,
                const std::string& keys) {
  const Home scratch;
  const std::string out = scratch.dir + "/result";
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(30);   // a run that never ends fails instead of hanging the suite
    platform::InstallDisplay(platform::MakeHeadlessDisplay(keys, false, {}));
    platform::Screen& screen = platform::TheScreen();
    screen.graphicsMode = false;
    for (auto& cell : screen.cells) cell = platform::TextCell{' ', 0x07};
    for (int i = 0; kCallerLine[i] != '\0'; ++i)
      screen.cells[i].ch = static_cast<std::uint8_t>(kCallerLine[i]);
    screen.cursorRow = 1;
    screen.cursorColumn = 0;
    screen.textWrites = 0;
    const int result = dos::Exec(program, environment);
    std::ofstream file(out);
    file << result << ' ' << screen.cursorRow << ' ' << screen.cursorColumn << ' '
         << screen.textWrites << '\n';
    for (int row = 0; row < platform::kTextRows; ++row) {
      for (int col = 0; col < platform::kTextColumns; ++col)
        file << static_cast<int>(screen.cells[row * platform::kTextColumns + col].ch) << ' '
             << static_cast<int>(screen.cells[row * platform::kTextColumns + col].attr) << ' ';
      file << '\n';
    }
    file.close();
    std::_Exit(0);
  }
  ExecRun run;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::istringstream in(ReadFile(out));
  if (!(in >> run.result >> run.cursorRow >> run.cursorColumn >> run.textWrites)) return run;
  for (int row = 0; row < platform::kTextRows; ++row) {
    std::string text;
    std::vector<int> attrs;
    for (int col = 0; col < platform::kTextColumns; ++col) {
      int ch = 0, attr = 0;
      in >> ch >> attr;
      text += static_cast<char>(ch);
      attrs.push_back(attr);
    }
    text.erase(text.find_last_not_of(' ') + 1);
    run.rows.push_back(text);
    run.attrs.push_back(attrs);
  }
  return run;
}

std::string Script(const std::string& dir, const std::string& name, const std::string& body) {
  const std::string path = dir + "/" + name;
  WriteFile(path, "#!/bin/sh\n" + body);
  chmod(path.c_str(), 0755);
  return path;
}

bool ProcessAlive(pid_t pid) { return kill(pid, 0) == 0 || errno != ESRCH; }

TEST(Exec, ChildOutputAppearsBelowTheCallersLine) {
  Home home;
  const std::string program = Script(home.dir, "hello", "echo hi\n");
  // Spare keys: the child ends without needing any.
  const ExecRun run = RunExec(program, home.Environment(), "\n\n\n\n");
  ASSERT_EQ(run.status, 0) << run.Screen();
  EXPECT_EQ(run.result, 0);
  ASSERT_EQ(run.rows.size(), 25u);
  EXPECT_EQ(run.rows[0], kCallerLine);
  EXPECT_EQ(run.rows[1], "hi");
  EXPECT_EQ(run.cursorRow, 2);
  EXPECT_EQ(run.cursorColumn, 0);
  EXPECT_GT(run.textWrites, 0u);
}

TEST(Exec, ProgramsThatCannotStartGiveFileNotFound) {
  Home home;
  const std::string notExecutable = home.dir + "/plain.txt";
  WriteFile(notExecutable, "just text\n");
  chmod(notExecutable.c_str(), 0644);
  const struct {
    std::string program;
    const char* why;
  } cases[] = {
      {"", "no command processor named"},
      {home.dir + "/missing-shell", "no such file"},
      {"no-such-shell-anywhere", "not on the PATH"},
      {notExecutable, "not a program"},
      {home.dir, "a directory"},
  };
  for (const auto& c : cases) {
    const ExecRun run = RunExec(c.program, home.Environment(), "\n");
    EXPECT_EQ(run.status, 0) << c.why;
    EXPECT_EQ(run.result, 2) << c.why;
    // Nothing of a child reaches the screen.
    if (!run.rows.empty()) {
      EXPECT_EQ(run.rows[0], kCallerLine) << c.why;
      EXPECT_EQ(run.rows[1], "") << c.why;
    }
  }
}

TEST(Exec, ColoursBecomeTextAttributes) {
  Home home;
  const std::string program = Script(
      home.dir, "colours",
      "printf 'a\\033[31mr\\033[0m\\033[44mb\\033[0m\\033[1;32mg\\033[0m\\033[7mv\\033[0m\\n'\n");
  const ExecRun run = RunExec(program, home.Environment(), "\n\n\n\n");
  ASSERT_EQ(run.status, 0) << run.Screen();
  ASSERT_EQ(run.rows[1], "arbgv");
  const auto& a = run.attrs[1];
  EXPECT_EQ(a[0], 0x07);   // the screen's own colours
  EXPECT_EQ(a[1], 0x04);   // red on black
  EXPECT_EQ(a[2], 0x17);   // grey on blue
  EXPECT_EQ(a[3], 0x0A);   // bold green is light green
  EXPECT_EQ(a[4], 0x70);   // reversed
}

TEST(Exec, UnicodeBecomesCodePage437) {
  Home home;
  const std::string program =
      Script(home.dir, "unicode", "printf '\\342\\224\\214\\303\\251\\346\\274\\242\\n'\n");
  const ExecRun run = RunExec(program, home.Environment({"LANG=C.UTF-8"}), "\n\n\n\n");
  ASSERT_EQ(run.status, 0) << run.Screen();
  ASSERT_GE(run.rows[1].size(), 3u);
  EXPECT_EQ(static_cast<unsigned char>(run.rows[1][0]), 0xDA);   // box corner
  EXPECT_EQ(static_cast<unsigned char>(run.rows[1][1]), 0x82);   // e acute
  EXPECT_EQ(run.rows[1][2], '?');                                // not in the code page
}

TEST(Exec, LongOutputScrollsTheCallersLineAway) {
  Home home;
  const std::string program =
      Script(home.dir, "many", "i=1; while [ $i -le 30 ]; do echo line$i; i=$((i+1)); done\n");
  const ExecRun run = RunExec(program, home.Environment(), "\n\n\n\n");
  ASSERT_EQ(run.status, 0) << run.Screen();
  EXPECT_EQ(run.FindRow(kCallerLine), -1);
  EXPECT_EQ(run.rows[23], "line30");
  EXPECT_EQ(run.rows[0], "line7");
  EXPECT_EQ(run.cursorRow, 24);
}

TEST(Exec, ShPromptCarriesTheMark) {
  Home home;
  const struct {
    std::vector<std::string> env;
    std::string prompt;
  } cases[] = {
      {{}, "$ [QX] echo ok"},
      {{"PS1=% "}, "% [QX] echo ok"},
      {{"PS1=mine [QX] "}, "mine [QX] echo ok"},   // already marked: not twice
  };
  for (const auto& c : cases) {
    const ExecRun run = RunExec("/bin/sh", home.Environment(c.env), "echo ok\nexit\n");
    ASSERT_EQ(run.status, 0) << run.Screen();
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.rows[1], c.prompt) << run.Screen();
    EXPECT_EQ(run.rows[2], "ok") << run.Screen();
  }
}

TEST(Exec, BashPromptCarriesTheMarkAfterTheUsersRc) {
  if (access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "no bash";
  Home home;
  WriteFile(home.dir + "/.bashrc", "PS1='mine> '\n");
  const ExecRun run = RunExec("/bin/bash", home.Environment(), "echo ok\nexit\n");
  ASSERT_EQ(run.status, 0) << run.Screen();
  EXPECT_EQ(run.result, 0);
  const int row = run.FindRow("echo ok");
  ASSERT_GE(row, 0) << run.Screen();
  EXPECT_EQ(run.rows[row], "mine> [QX] echo ok") << run.Screen();
  EXPECT_EQ(run.rows[row + 1], "ok");
  EXPECT_EQ(run.rows[row + 2], "mine> [QX] exit");
}

TEST(Exec, KeysReachTheChildAsATerminalSendsThem) {
  if (access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "no bash";
  Home home;
  WriteFile(home.dir + "/.bashrc", "PS1='> '\n");
  // Backspace edits; Up recalls the last line and Left and Del edit it (abc becomes Xbc);
  // Ctrl-C interrupts the foreground program.
  const ExecRun run = RunExec(
      "/bin/bash", home.Environment(),
      "echo abx{Backspace}c\n{Up}{Left}{Left}{Left}{Del}X\nsleep 30\n{Ctrl-C}echo rc=$?\nexit\n");
  ASSERT_EQ(run.status, 0) << run.Screen();
  const std::string screen = run.Screen();
  EXPECT_NE(screen.find("\nabc\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\nXbc\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\nrc=130\n"), std::string::npos) << screen;
}

TEST(Exec, ChildEndIsSeenWhileABackgroundJobHoldsTheTerminal) {
  Home home;
  const std::string pidFile = home.dir + "/background.pid";
  // The job ignores the hang-up, so the terminal stays open long after the child has gone;
  // a run that waited for it would outlive the forked test's alarm.
  const std::string program = Script(
      home.dir, "background",
      "(trap '' HUP; exec sleep 60) &\necho $! > " + pidFile + "\necho done\n");
  const ExecRun run = RunExec(program, home.Environment(), "\n\n\n\n");
  const std::string pid = ReadFile(pidFile);
  if (!pid.empty()) kill(static_cast<pid_t>(std::atoi(pid.c_str())), SIGKILL);
  ASSERT_EQ(run.status, 0) << run.Screen();
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.rows[1], "done");
}

TEST(Exec, EndOfRunDoesNotLeaveTheChildBehind) {
  Home home;
  const std::string pidFile = home.dir + "/shell.pid";
  // The script runs out while the shell still runs: the run ends with code 3.
  const ExecRun run = RunExec("/bin/sh", home.Environment(), "echo $$ > " + pidFile + "\n");
  EXPECT_EQ(run.status, 3);
  const std::string text = ReadFile(pidFile);
  ASSERT_FALSE(text.empty()) << run.Screen();
  const pid_t shell = static_cast<pid_t>(std::atoi(text.c_str()));
  ASSERT_GT(shell, 1);
  EXPECT_FALSE(ProcessAlive(shell));
}

// Children that give a key script no quiet moment, or that have let go of their terminal:
// the keys still reach the child, and waiting for its end takes no processor time to speak of.
TEST(Exec, ChildrenThatNeverPauseOrLetGoOfTheirTerminal) {
  Home home;
  struct Case {
    std::string name;
    std::string body;
    std::string keys;
    std::string shown;   // a row the screen shows at the end
  };
  const Case cases[] = {
      {"prints without pause",
       "while :; do echo tick; sleep 0.05; done &\nread line\nkill $!\necho \"got $line\"\n", "x\n", "got x"},
      // Silent, so no key is offered before its end (a script that ran out would end the run).
      {"lets go of its terminal", "exec </dev/null >/dev/null 2>&1\nsleep 2\n", "", kCallerLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ExecRun run = RunExec(Script(home.dir, "child", c.body), home.Environment(), c.keys);
    ASSERT_EQ(run.status, 0) << run.Screen();
    EXPECT_EQ(run.result, 0);
    EXPECT_GE(run.FindRow(c.shown), 0) << run.Screen();
    // The child runs for a second or two; a wait that spins would take as much processor time.
    EXPECT_LT(run.cpuSeconds, 0.5);
  }
}

// The child speaks UTF-8 both ways: a typed ä (code page 437 byte 0x84) reaches it as the two
// bytes of its UTF-8, and the ≥ it prints shows as code page 437's glyph 0xF2.
TEST(Exec, TypedAndShownTextIsUtf8ForTheChild) {
  Home home;
  const std::string program = Script(
      home.dir, "echo", "read line\nprintf '%s' \"$line\" | od -An -tx1 | tr -s ' '\nprintf 'x \\342\\211\\245 0\\n'\n");
  const ExecRun run = RunExec(program, home.Environment({"LANG=C.UTF-8"}), "\xC3\xA4\n");
  ASSERT_EQ(run.status, 0) << run.Screen();
  EXPECT_GE(run.FindRow(" c3 a4"), 0) << run.Screen();
  EXPECT_GE(run.FindRow("x \xF2 0"), 0) << run.Screen();
}

}  // namespace
