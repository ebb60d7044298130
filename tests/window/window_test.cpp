// The window display in a real X server (Xvfb): the program runs in its window, is typed to
// with xdotool, and its window shows the same picture as a headless run of the same keys.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/screen.h"
#include "support/run.h"

namespace {

using Clock = std::chrono::steady_clock;
using testsupport::MakeTempDir;
using testsupport::Picture;
using testsupport::ReadFile;
using testsupport::ReadPng;
using testsupport::RunGrapheos;

bool OnPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Environment for everything started here: traces of windows and shells stay in a temporary
// home. The X11 libraries that SDL loads and unloads again keep allocations that a leak
// checker can only report as anonymous, so the sanitizer build checks leaks headless only.
std::vector<std::string> BaseEnvironment(const std::string& home) {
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
std::string Tool(const std::vector<std::string>& argv, const std::vector<std::string>& env,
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
    // Xvfb picks a free display itself and names it on the pipe once it accepts clients.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    xvfb_ = std::make_unique<Process>(
        std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp", "-r"},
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

  // The program's window, once it is mapped.
  std::string FindWindow() {
    int code = 0;
    std::string out = Tool({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^grapheos$"},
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
  Picture HeadlessPicture(const std::string& keys) {
    const std::string path = MakeTempDir() + "/headless.png";
    testsupport::RunGrapheos({"--headless", "--keys", keys + "{Shot " + path + "}quit\n"}, {},
                             BaseEnvironment(home_));
    Picture picture;
    EXPECT_TRUE(ReadPng(path, picture));
    return picture;
  }

  // Screen pixels that differ from the window, sampled at the middle of each scaled pixel.
  static int Differences(const Picture& screen, const Picture& window) {
    const int height = window.height - window.height % platform::kScreenHeight;
    const int scale = height / platform::kScreenHeight;
    if (scale < 1) return -1;
    const int width = (height * 4 + 1) / 3;
    const int left = (window.width - width) / 2, top = (window.height - height) / 2;
    int differences = 0;
    for (int y = 0; y < platform::kScreenHeight; ++y) {
      for (int x = 0; x < platform::kScreenWidth; ++x) {
        const int wx = left + static_cast<int>((x + 0.5) * width / platform::kScreenWidth);
        const int wy = top + y * scale + scale / 2;
        if (screen.at(x, y) != window.at(wx, wy)) ++differences;
      }
    }
    return differences;
  }

  // Waits until the window shows the picture (the first present may take a moment).
  int WaitForPicture(const std::string& window, const Picture& expected) {
    int differences = -1;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    do {
      Picture shown;
      if (CaptureWindow(window, shown)) {
        differences = Differences(expected, shown);
        if (differences == 0) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } while (Clock::now() < deadline);
    return differences;
  }

  std::string home_, work_, display_;
  std::unique_ptr<Process> xvfb_;
};

TEST_F(WindowTest, QuitTypedInTheWindowEndsTheRun) {
  const Picture expected = HeadlessPicture("");
  ASSERT_EQ(expected.width, platform::kScreenWidth);
  auto program = StartProgram();
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << program->Err();

  // A desktop of 1280 x 1024 fits vertical scale 2: 700 rows, 933 columns at 4:3.
  int code = 0;
  const std::string geometry =
      Tool({"xdotool", "getwindowgeometry", window}, Environment(), code);
  EXPECT_NE(geometry.find("933x700"), std::string::npos) << geometry;

  EXPECT_EQ(WaitForPicture(window, expected), 0);
  Type(window, "quit");
  Xdotool({"key", "Return"});
  EXPECT_EQ(program->Wait(15), 0) << program->Err();
  EXPECT_NE(program->Out().find("ELAPSED: "), std::string::npos) << program->Out();
}

TEST_F(WindowTest, WindowShowsWhatTheHeadlessScreenShows) {
  const std::string keys = "ik r\nli 1,1,4\n";
  const Picture expected = HeadlessPicture(keys);
  ASSERT_EQ(expected.width, platform::kScreenWidth);
  auto program = StartProgram();
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << program->Err();
  Type(window, keys);
  EXPECT_EQ(WaitForPicture(window, expected), 0);
  Type(window, "quit\n");
  EXPECT_EQ(program->Wait(15), 0) << program->Err();
}

TEST_F(WindowTest, ScaleOptionFixesTheVerticalScale) {
  auto program = StartProgram({"--scale", "1"});
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << program->Err();
  int code = 0;
  const std::string geometry =
      Tool({"xdotool", "getwindowgeometry", window}, Environment(), code);
  EXPECT_NE(geometry.find("467x350"), std::string::npos) << geometry;
  Type(window, "quit\n");
  EXPECT_EQ(program->Wait(15), 0) << program->Err();
}

TEST_F(WindowTest, CtrlF5WritesScreenshotsWithoutOverwriting) {
  const Picture expected = HeadlessPicture("");
  testsupport::WriteFile(work_ + "/grapheos-001.png", "mine");
  auto program = StartProgram();
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << program->Err();
  ASSERT_EQ(WaitForPicture(window, expected), 0);
  Xdotool({"windowfocus", "--sync", window});
  Xdotool({"key", "ctrl+F5"});
  Type(window, "quit\n");
  EXPECT_EQ(program->Wait(15), 0) << program->Err();
  EXPECT_EQ(ReadFile(work_ + "/grapheos-001.png"), "mine");
  EXPECT_NE(program->Out().find("grapheos-002.png"), std::string::npos) << program->Out();
  Picture shot;
  ASSERT_TRUE(ReadPng(work_ + "/grapheos-002.png", shot));
  ASSERT_EQ(shot.width, platform::kScreenWidth);
  ASSERT_EQ(shot.height, platform::kScreenHeight);
  EXPECT_EQ(shot.index, expected.index);
}

TEST_F(WindowTest, TerminationSignalEndsTheRunAsQuitDoes) {
  const Picture expected = HeadlessPicture("");
  auto program = StartProgram();
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << program->Err();
  ASSERT_EQ(WaitForPicture(window, expected), 0);
  kill(program->pid(), SIGTERM);
  EXPECT_EQ(program->Wait(15), 0) << program->Err();
  EXPECT_NE(program->Out().find("ELAPSED: "), std::string::npos) << program->Out();
}

TEST_F(WindowTest, ShellRunsInTheWindowWithTheMark) {
  if (!OnPath("sh")) GTEST_SKIP() << "no sh";
  auto program = StartProgram({}, {"COMSPEC=/bin/sh"});
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << program->Err();
  // The shell's screen is the text screen; a person types at any time.
  testsupport::WriteFile(home_ + "/.profile", "");
  Type(window, "sh\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Type(window, "echo $PS1 > ps1.txt\n");
  Type(window, "exit\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Type(window, "quit\n");
  EXPECT_EQ(program->Wait(15), 0) << program->Err();
  EXPECT_NE(ReadFile(work_ + "/ps1.txt").find("[QX]"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(WindowTest, ResizedWindowKeepsWholePixelsLetterboxed) {
  const Picture expected = HeadlessPicture("");
  auto program = StartProgram();
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << program->Err();
  // 1000 x 1000 holds vertical scale 2 (933 x 700), centred with black around it.
  Xdotool({"windowmove", "--sync", window, "0", "0"});   // wholly on the 1280 x 1024 screen
  Xdotool({"windowsize", "--sync", window, "1000", "1000"});
  EXPECT_EQ(WaitForPicture(window, expected), 0);
  Picture shown;
  ASSERT_TRUE(CaptureWindow(window, shown));
  ASSERT_EQ(shown.width, 1000);
  ASSERT_EQ(shown.height, 1000);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{500, 149}, {500, 850}, {32, 500}, {966, 500}})
    EXPECT_EQ(shown.at(x, y), 0) << x << "," << y;
  // The title line's yellow reaches the picture's top row at 150.
  int yellow = 0;
  for (int x = 33; x < 966; ++x) yellow += shown.at(x, 150) == 14;
  EXPECT_GT(yellow, 0);
  Type(window, "quit\n");
  EXPECT_EQ(program->Wait(15), 0) << program->Err();
}

TEST_F(WindowTest, BeepRingsTheBellWithoutNoise) {
  // No sound device here: the tone is silent, and nothing is said about it.
  auto program = StartProgram({}, {"SDL_AUDIODRIVER="});
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << program->Err();
  Type(window, "xyz\n");
  Type(window, "quit\n");
  EXPECT_EQ(program->Wait(15), 0) << program->Err();
  EXPECT_NE(program->Out().find('\a'), std::string::npos);
  EXPECT_EQ(program->Err(), "");
}

// Without any display the adapter check finds no graphics, quietly.
TEST(WindowAvailability, NoDisplayMeansNoGraphics) {
  const std::string home = MakeTempDir();
  auto env = BaseEnvironment(home);
  env.insert(env.end(), {"DISPLAY=", "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR=", "SDL_VIDEODRIVER="});
  const auto result = RunGrapheos({}, {}, env);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.out.find("NO GRAPHICS"), std::string::npos) << result.out;
  EXPECT_EQ(result.err, "");
}

}  // namespace

namespace {

TEST_F(WindowTest, ScreenshotOptionWritesTheLastPictureShown) {
  const std::string headlessShot = MakeTempDir() + "/headless.png";
  RunGrapheos({"--headless", "--screenshot", headlessShot, "--keys", "ik g\nli 1,-1,2\nquit\n"},
              {}, BaseEnvironment(home_));
  Picture expected;
  ASSERT_TRUE(ReadPng(headlessShot, expected));
  auto program = StartProgram({"--screenshot", "end.png"});
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << program->Err();
  Type(window, "ik g\nli 1,-1,2\nquit\n");
  EXPECT_EQ(program->Wait(15), 0) << program->Err();
  Picture shot;
  ASSERT_TRUE(ReadPng(work_ + "/end.png", shot));
  EXPECT_TRUE(shot.index == expected.index) << "the window's end-of-run shot differs from the headless one";
}

}  // namespace
