// The real-window test fixture: a private Xvfb per test, the program started in it, typed to
// with xdotool, its window captured with ImageMagick's import and compared with the headless
// screen of the same keys.
#pragma once

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/screen.h"
#include "support/run.h"

namespace windowtest {

using testsupport::MakeTempDir;
using testsupport::Picture;
using testsupport::ReadFile;
using testsupport::ReadPng;
using testsupport::RunGrapheos;

using Clock = std::chrono::steady_clock;
using testsupport::MakeTempDir;
using testsupport::Picture;
using testsupport::ReadFile;
using testsupport::ReadPng;
using testsupport::RunGrapheos;

// Waits until the condition holds: true, or false when `seconds` passed first.
inline bool WaitForCondition(const std::function<bool()>& condition, double seconds = 15) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// The process id a shell wrote into `path` (its ENV file writes "echo $$ > path"), once the
// line is whole; 0 when none came within the time.
inline pid_t WaitForShellPid(const std::string& path) {
  pid_t pid = 0;
  WaitForCondition([&] {
    const std::string text = testsupport::ReadFile(path);
    return !text.empty() && text.back() == '\n' && (pid = std::atoi(text.c_str())) > 0;
  });
  return pid;
}

// True once the process is gone (ended and reaped by its parent).
inline bool WaitForGone(pid_t pid) {
  return WaitForCondition([&] { return kill(pid, 0) != 0 && errno == ESRCH; });
}

inline bool OnPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Environment for everything started here: traces of windows and shells stay in a temporary
// home. The X11 libraries that SDL loads and unloads again keep allocations that a leak
// checker can only report as anonymous, so the sanitizer build checks leaks headless only.
inline std::vector<std::string> BaseEnvironment(const std::string& home) {
  return {"HOME=" + home, "HISTFILE=/dev/null", "MESA_SHADER_CACHE_DISABLE=true",
          "XDG_RUNTIME_DIR=" + home, "SDL_AUDIODRIVER=dummy", "LSAN_OPTIONS=detect_leaks=0"};
}

// A child process with its output in files; ended by the destructor if still running.
class Process {
 public:
  Process(const std::vector<std::string>& argv, const std::vector<std::string>& env,
          const std::string& workDir, int extraFd = -1) {
    const std::string scratch = MakeTempDir();
    outPath_ = scratch + "/out";
    errPath_ = scratch + "/err";
    pid_ = fork();
    if (pid_ == 0) {
      if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(127);
      const int in = open("/dev/null", O_RDONLY);
      const int out = open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(in, 0);
      dup2(out, 1);
      dup2(err, 2);
      if (extraFd >= 0) dup2(extraFd, 3);
      for (const auto& e : env) putenv(strdup(e.c_str()));
      std::vector<char*> args;
      for (const auto& a : argv) args.push_back(strdup(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
  }
  ~Process() { Stop(SIGKILL); }
  // Ends the process if it still runs.
  void Stop(int signal) {
    if (pid_ > 0 && !done_) {
      kill(pid_, signal);
      if (Wait(10) < 0) {
        kill(pid_, SIGKILL);
        Wait(10);
      }
    }
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // The exit code, or -1 when the process is still running after `seconds`.
  int Wait(double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done_) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        done_ = true;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (Clock::now() > deadline) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return code_;
  }
  pid_t pid() const { return pid_; }
  std::string Out() const { return ReadFile(outPath_); }
  std::string Err() const { return ReadFile(errPath_); }

 private:
  pid_t pid_ = -1;
  bool done_ = false;
  int code_ = -1;
  std::string outPath_, errPath_;
};

// Runs a tool to its end (at most `seconds`) and gives its standard output.
inline std::string Tool(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 int& code, double seconds = 15) {
  Process p(argv, env, {});
  code = p.Wait(seconds);
  return p.Out();
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import"})
      if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    home_ = MakeTempDir();
    work_ = MakeTempDir();
    // Xvfb picks a free display itself and names it on the pipe once it accepts clients;
    // -noreset keeps it from refusing connections while it resets after its last client.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    xvfb_ = std::make_unique<Process>(
        std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp", "-r", "-noreset"},
        BaseEnvironment(home_), std::string{}, ready[1]);
    close(ready[1]);
    std::string number;
    pollfd p{ready[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 10000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (number.empty()) GTEST_SKIP() << "Xvfb did not start";
    display_ = ":" + number;
  }

  // Xvfb ends by itself and removes its socket and lock file.
  void TearDown() override {
    if (xvfb_) xvfb_->Stop(SIGTERM);
  }

  std::vector<std::string> Environment() const {
    auto env = BaseEnvironment(home_);
    env.push_back("DISPLAY=" + display_);
    return env;
  }

  std::unique_ptr<Process> StartProgram(std::vector<std::string> args = {},
                                        std::vector<std::string> extraEnv = {}) {
    std::vector<std::string> argv = {GRAPHEOS_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    auto env = Environment();
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    return std::make_unique<Process>(argv, env, work_);
  }

  // The program's window, once it is mapped (and titled as `title`, a regular expression).
  std::string FindWindow(const std::string& title = "^grapheos$") {
    int code = 0;
    std::string out = Tool({"xdotool", "search", "--sync", "--onlyvisible", "--name", title},
                           Environment(), code, 15);
    std::istringstream in(out);
    std::string id;
    in >> id;
    return id;
  }

  void Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    int code = 0;
    Tool(args, Environment(), code);
    EXPECT_EQ(code, 0) << args[1];
  }

  // Types text as keys; a line feed is the Enter key (xdotool would send a Linefeed key).
  void Type(const std::string& window, const std::string& text) {
    Xdotool({"windowfocus", "--sync", window});
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      if (end > start) Xdotool({"type", "--delay", "30", text.substr(start, end - start)});
      if (end < text.size()) Xdotool({"key", "Return"});
      start = end + 1;
    }
  }

  bool CaptureWindow(const std::string& window, Picture& picture) {
    const std::string path = MakeTempDir() + "/window.png";
    int code = 0;
    Tool({"import", "-window", window, path}, Environment(), code);
    return code == 0 && ReadPng(path, picture);
  }

  // The headless program's screen after the same keys, at its first wait for a key.
  Picture HeadlessPicture(const std::string& keys, const std::string& workDir = {},
                          std::vector<std::string> extraEnv = {}) {
    const std::string path = MakeTempDir() + "/headless.png";
    auto env = BaseEnvironment(home_);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    testsupport::RunGrapheos({"--headless", "--keys", keys + "{Shot " + path + "}quit\n"},
                             workDir, env);
    Picture picture;
    EXPECT_TRUE(ReadPng(path, picture));
    return picture;
  }

  // Screen pixels that differ from the window, sampled at the middle of each scaled pixel.
  // Only screen rows firstRow to lastRow are compared.
  static int Differences(const Picture& screen, const Picture& window, int firstRow = 0,
                         int lastRow = platform::kScreenHeight - 1) {
    const int height = window.height - window.height % platform::kScreenHeight;
    const int scale = height / platform::kScreenHeight;
    if (scale < 1) return -1;
    const int width = (height * 4 + 1) / 3;
    const int left = (window.width - width) / 2, top = (window.height - height) / 2;
    int differences = 0;
    for (int y = firstRow; y <= lastRow; ++y) {
      for (int x = 0; x < platform::kScreenWidth; ++x) {
        const int wx = left + static_cast<int>((x + 0.5) * width / platform::kScreenWidth);
        const int wy = top + y * scale + scale / 2;
        if (screen.at(x, y) != window.at(wx, wy)) ++differences;
      }
    }
    return differences;
  }

  // Waits until the window shows the picture (the first present may take a moment).
  int WaitForPicture(const std::string& window, const Picture& expected, int firstRow = 0,
                     int lastRow = platform::kScreenHeight - 1) {
    int differences = -1;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    do {
      Picture shown;
      if (CaptureWindow(window, shown)) {
        differences = Differences(expected, shown, firstRow, lastRow);
        if (differences == 0) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } while (Clock::now() < deadline);
    return differences;
  }

  std::string home_, work_, display_;
  std::unique_ptr<Process> xvfb_;
};

}  // namespace windowtest
