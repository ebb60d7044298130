// Stop signals and the close button end a run in the window as closing it does, wherever the
// run is: at the prompt, in a pause, in the directory listing, in the shell (one that ignores
// SIGHUP), and in the middle of a long command file.
#include <signal.h>

#include <filesystem>
#include <fstream>

#include "window/window_fixture.h"
#include "window/x_close.h"

namespace {

using namespace windowtest;
namespace fs = std::filesystem;

// Where the run is when it is stopped; each state is reached by its own branch of the switch
// below.
enum class State { Prompt, Pause, Listing, Shell, CommandFile };

struct Case {
  const char* name;
  State state;
  int signal;   // 0: the window's close button
};

const Case kCases[] = {
    {"prompt HUP", State::Prompt, SIGHUP},
    {"pause INT", State::Pause, SIGINT},
    {"listing TERM", State::Listing, SIGTERM},
    {"shell HUP", State::Shell, SIGHUP},
    {"file TERM", State::CommandFile, SIGTERM},
    {"file close button", State::CommandFile, 0},
};

// Polls every 50 ms until the condition holds (true) or the deadline passes (false); the condition
// is checked before the deadline, so one that holds late still counts.
bool WaitUntil(const auto& condition, double seconds = 15) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

TEST_F(WindowTest, StopSignalsAndTheCloseButtonEndTheRunWhereverItIs) {
  if (!OnPath("sh")) GTEST_SKIP() << "no sh";
  const std::string tmp = MakeTempDir();   // the run's TMPDIR: left empty
  // The pa on the second line is where the Pause state waits, with the line already drawn.
  testsupport::WriteFile(work_ + "/p.drw", "li 2,3,6\npa\nci 0,0,2\n");
  // Read by /bin/sh through ENV: it ignores SIGHUP, so the Shell case shows that the stop ends a
  // shell the hang-up alone would not, and it writes the shell's pid.
  testsupport::WriteFile(work_ + "/shell.rc", "trap '' HUP\necho $$ > shell.pid\n");
  {
    // Seconds of work even in the optimised build.
    std::ofstream big(work_ + "/big.drw");
    // Three million lines keep the CommandFile state busy long enough for the stop to land
    // mid-file.
    for (int i = 0; i < 3000000; ++i) big << "li 1,2,3\n";
  }
  // Built once, before the loop: the reference screen the Listing state must reach before it is
  // signalled.
  const Picture listing = HeadlessPicture("li 2,3,6\ndi\n", work_);
  const std::string presents = home_ + "/presents.log";

  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Leftovers of the previous case are removed, so each wait below sees only this case's files.
    fs::remove(work_ + "/rec.drw");
    fs::remove(work_ + "/shell.pid");
    fs::remove(presents);
    std::vector<std::string> args = {"/rrec.drw"};
    if (c.state == State::Pause) args.insert(args.end(), {"--run", "p.drw"});
    if (c.state == State::CommandFile) args.insert(args.end(), {"--run", "big.drw"});
    auto program = StartProgram(args, {"COMSPEC=/bin/sh", "ENV=" + work_ + "/shell.rc",
                                       "TMPDIR=" + tmp, "GRAPHEOS_PRESENT_LOG=" + presents});
    pid_t shell = -1;
    std::string window;
    switch (c.state) {
      case State::Prompt:
        window = FindWindow();
        ASSERT_FALSE(window.empty()) << program->Err();
        Type(window, "li 2,3,6\n");
        // The signal is sent only after the typed line is in the recording, so the recording check
        // below is meaningful.
        ASSERT_TRUE(WaitUntil([&] { return ReadFile(work_ + "/rec.drw") == "li 2 3 6\r\n"; }));
        break;
      case State::Pause:
        window = FindWindow("^grapheos - p\\.drw$");
        ASSERT_FALSE(window.empty()) << program->Err();
        break;
      case State::Listing:
        window = FindWindow();
        ASSERT_FALSE(window.empty()) << program->Err();
        Type(window, "li 2,3,6\ndi\n");
        ASSERT_EQ(WaitForPicture(window, listing), 0);
        break;
      case State::Shell:
        window = FindWindow();
        ASSERT_FALSE(window.empty()) << program->Err();
        Type(window, "li 2,3,6\nsh\n");
        ASSERT_TRUE(WaitUntil([&] {
          const std::string text = ReadFile(work_ + "/shell.pid");
          // The pid is parsed only once its line ends in a newline, so a half-written number is
          // never taken.
          return !text.empty() && text.back() == '\n' && (shell = std::atoi(text.c_str())) > 0;
        }));
        break;
      case State::CommandFile:
        window = FindWindow("^grapheos - big\\.drw$");
        ASSERT_FALSE(window.empty()) << program->Err();
        break;
    }
    if (c.signal != 0) {
      kill(program->pid(), c.signal);
    } else {
      ASSERT_TRUE(SendCloseRequest(display_, window));
    }
    // Every way of stopping counts as a normal end: exit code 0 and the closing report on standard
    // output.
    EXPECT_EQ(program->Wait(15), 0) << program->Err();
    EXPECT_NE(program->Out().find("/rec.drw ready\n DATE: "), std::string::npos)
        << program->Out();
    EXPECT_NE(program->Out().find("   ELAPSED: "), std::string::npos) << program->Out();
    const std::string recording = ReadFile(work_ + "/rec.drw");
    // Pause and CommandFile typed nothing, so their recording stays empty; the others typed "li
    // 2,3,6", recorded as "li 2 3 6\r\n".
    EXPECT_EQ(recording, c.state == State::Pause || c.state == State::CommandFile
                             ? ""
                             : "li 2 3 6\r\n");
    if (c.state == State::Shell) {
      // ESRCH means the pid names no process: the HUP-ignoring shell must be gone within 5
      // seconds.
      EXPECT_TRUE(WaitUntil([&] { return kill(shell, 0) != 0 && errno == ESRCH; }, 5))
          << "shell " << shell << " stays";
    }
    if (c.state == State::CommandFile) {
      // Ended in the middle of the file: the prompt never waited, so nothing was presented.
      EXPECT_EQ(ReadFile(presents).find("picture"), std::string::npos) << ReadFile(presents);
    }
    // No case leaves anything in the run's TMPDIR.
    EXPECT_TRUE(fs::is_empty(tmp));
  }
}

}  // namespace
