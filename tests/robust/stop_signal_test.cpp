// SIGTERM, SIGHUP and SIGINT delivered to a real headless run end it as closing the window
// does: the recording closed with its " ready" line, the report written, the shell's child
// ended (also one that ignores SIGHUP), the terminal as it was, exit code 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/run.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testsupport::ReadFile;

// Where the run is when the signal comes.
enum class State { Prompt, Pause, Shell, CommandFile };

struct Case {
  const char* name;
  State state;
  int signal;
};

const Case kCases[] = {
    {"prompt TERM", State::Prompt, SIGTERM},
    {"prompt HUP", State::Prompt, SIGHUP},
    {"prompt INT", State::Prompt, SIGINT},
    {"pause HUP", State::Pause, SIGHUP},
    {"shell TERM", State::Shell, SIGTERM},
    {"shell HUP", State::Shell, SIGHUP},
    {"file INT", State::CommandFile, SIGINT},
    {"file HUP", State::CommandFile, SIGHUP},
};

bool WaitUntil(const auto& condition, double seconds = 20) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::string ProcFile(pid_t pid, const char* name) {
  return ReadFile("/proc/" + std::to_string(pid) + "/" + name);
}

// Asleep reading its key script from the terminal: the run waits for a key.
bool WaitsOnTheTerminal(pid_t pid) { return ProcFile(pid, "wchan").find("poll") != std::string::npos; }

// Processor time used, in clock ticks.
long CpuTicks(pid_t pid) {
  const std::string stat = ProcFile(pid, "stat");
  const std::size_t end = stat.rfind(')');
  if (end == std::string::npos) return 0;
  std::istringstream in(stat.substr(end + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && in >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

bool Gone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

TEST(StopSignal, EndsAHeadlessRunAsClosingTheWindowDoes) {
  const std::string work = testsupport::MakeTempDir();
  const std::string tmp = testsupport::MakeTempDir();   // the run's TMPDIR: left empty
  testsupport::WriteFile(work + "/p.drw", "li 2,3,6\npa\nbogus\n");
  testsupport::WriteFile(work + "/shell.rc", "trap '' HUP\necho $$ > shell.pid\n");
  {
    // Long enough that a signal always comes before its end, which is a rejected line.
    std::ofstream big(work + "/big.drw");
    for (int i = 0; i < 1000000; ++i) big << "li 1,2,3\n";
    big << "bogus\n";
  }

  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fs::remove(work + "/rec.drw");
    fs::remove(work + "/shell.pid");
    std::vector<std::string> args = {GRAPHEOS_EXE, "--headless", "/rrec.drw"};
    if (c.state == State::Pause) args.insert(args.end(), {"--run", "p.drw"});
    if (c.state == State::CommandFile) args.insert(args.end(), {"--run", "big.drw"});
    if (c.state == State::Shell) {
      // The shell ignores SIGHUP (its start-up file says so), then the script types into it
      // slowly for a long time.
      std::string keys = "li 2,3,6{Enter}sh{Enter}" + std::string(400, 'x');
      args.insert(args.end(), {"--keys", keys});
    }

    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios before{};
    tcgetattr(slave, &before);
    const std::string out = tmp + "/../" + fs::path(tmp).filename().string() + ".out";
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(work.c_str()) != 0) _exit(127);
      const int file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(slave, 0);
      dup2(file, 1);
      dup2(file, 2);
      close(master);
      setenv("TMPDIR", tmp.c_str(), 1);
      setenv("COMSPEC", "/bin/sh", 1);
      setenv("SHELL", "/bin/sh", 1);
      setenv("ENV", (work + "/shell.rc").c_str(), 1);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }

    pid_t shell = -1;
    switch (c.state) {
      case State::Prompt:
      case State::Pause:
        ASSERT_TRUE(WaitUntil([&] { return WaitsOnTheTerminal(pid); }));
        break;
      case State::Shell:
        ASSERT_TRUE(WaitUntil([&] {
          const std::string text = ReadFile(work + "/shell.pid");
          return !text.empty() && text.back() == '\n' && (shell = std::atoi(text.c_str())) > 0;
        }));
        break;
      case State::CommandFile:
        // A tenth of a second of work: well past the start, well before the end.
        ASSERT_TRUE(WaitUntil([&] { return CpuTicks(pid) >= 10; }));
        break;
    }
    kill(pid, c.signal);
    int status = 0;
    ASSERT_TRUE(WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }));
    const std::string output = ReadFile(out);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("/rec.drw ready\n DATE: "), std::string::npos) << output;
    EXPECT_NE(output.find("   ELAPSED: "), std::string::npos) << output;
    const std::string recording = ReadFile(work + "/rec.drw");
    if (c.state == State::Shell) {
      EXPECT_EQ(recording, "li 2 3 6\r\n");
      EXPECT_TRUE(WaitUntil([&] { return Gone(shell); }, 5)) << "shell " << shell << " stays";
    } else {
      EXPECT_EQ(recording, "");
    }
    EXPECT_TRUE(fs::is_empty(tmp));
    termios after{};
    tcgetattr(slave, &after);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "the terminal was changed";
    close(master);
    close(slave);
    fs::remove(out);
  }
}

}  // namespace
