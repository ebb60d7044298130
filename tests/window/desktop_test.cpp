// The program as a user meets it in a real window (Xvfb): commands typed with xdotool, the
// fullscreen keys, the screenshot key, help, the directory listing, the shell, the title while
// a command file runs, lazy presentation, and closing the window.
#include <signal.h>

#include <cstdio>
#include <fstream>

#include "program/shared.h"
#include "window/window_fixture.h"
#include "window/x_close.h"

namespace {

using namespace windowtest;

// The lines of a file (line ends "\r\n" or "\n").
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

int Count(const std::vector<std::string>& lines, const std::string& start) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.rfind(start, 0) == 0;
  }));
}

class DesktopTest : public WindowTest {
 protected:
  std::string PresentLog() const { return home_ + "/presents.log"; }
  std::vector<std::string> Presents() const { return Lines(ReadFile(PresentLog())); }

  // Waits until the last present was made in the given state ("fullscreen" or "window").
  bool WaitForPresentState(const std::string& state) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    do {
      const auto lines = Presents();
      if (!lines.empty() && lines.back().ends_with(" " + state)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (Clock::now() < deadline);
    return false;
  }

  std::string WindowName(const std::string& window) {
    int code = 0;
    std::string name = Tool({"xdotool", "getwindowname", window}, Environment(), code);
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
  }

  bool WaitForName(const std::string& window, const std::string& name) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    do {
      if (WindowName(window) == name) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (Clock::now() < deadline);
    return false;
  }

  std::string Geometry(const std::string& window) {
    int code = 0;
    return Tool({"xdotool", "getwindowgeometry", window}, Environment(), code);
  }
};

TEST_F(DesktopTest, TypedLineCommandDrawsTheLine) {
  const Picture expected = HeadlessPicture("li 2,3,6\n");
  const Picture empty = HeadlessPicture("");
  ASSERT_NE(Differences(expected, empty), 0);
  auto program = StartProgram();
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << program->Err();
  Type(window, "li 2,3,6\n");
  EXPECT_EQ(WaitForPicture(window, expected), 0);
  Type(window, "quit\n");
  EXPECT_EQ(program->Wait(15), 0) << program->Err();
}

// Xvfb has no window manager to make the window fill the screen, so what is checked is what
// the program itself does: it asks for fullscreen (and draws for the whole desktop), comes
// back to the window it had, and the picture is whole again and goes on answering keys.
TEST_F(DesktopTest, AltEnterAndF11SwitchFullscreenAndBackWithThePictureIntact) {
  const Picture drawn = HeadlessPicture("li 2,3,6\n");
  const Picture after = HeadlessPicture("li 2,3,6\nci 0,0,3\n");
  auto program = StartProgram({}, {"GRAPHEOS_PRESENT_LOG=" + PresentLog()});
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << program->Err();
  Type(window, "li 2,3,6\n");
  ASSERT_EQ(WaitForPicture(window, drawn), 0);
  for (const char* key : {"alt+Return", "F11"}) {
    SCOPED_TRACE(key);
    Xdotool({"key", key});
    EXPECT_TRUE(WaitForPresentState("fullscreen")) << ReadFile(PresentLog());
    EXPECT_NE(Presents().back().find(" 1280x1024 "), std::string::npos) << Presents().back();
    Xdotool({"key", key});
    EXPECT_TRUE(WaitForPresentState("window")) << ReadFile(PresentLog());
    EXPECT_NE(Presents().back().find(" 933x700 "), std::string::npos) << Presents().back();
    EXPECT_NE(Geometry(window).find("933x700"), std::string::npos) << Geometry(window);
    EXPECT_EQ(WaitForPicture(window, drawn), 0);
  }
  Type(window, "ci 0,0,3\n");
  EXPECT_EQ(WaitForPicture(window, after), 0);
  Type(window, "quit\n");
  EXPECT_EQ(program->Wait(15), 0) << program->Err();
}

TEST_F(DesktopTest, CtrlF5WritesTheSameFileAsTheHeadlessShot) {
  const std::string keys = "ik lightred\nli 2,3,6\nci 1,1,2\n";
  const std::string headless = MakeTempDir() + "/headless.png";
  RunGrapheos({"--headless", "--keys", keys + "{Shot " + headless + "}quit\n"}, {},
              BaseEnvironment(home_));
  Picture expected;
  ASSERT_TRUE(ReadPng(headless, expected));
  auto program = StartProgram();
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << program->Err();
  Type(window, keys);
  ASSERT_EQ(WaitForPicture(window, expected), 0);
  Xdotool({"key", "ctrl+F5"});
  Xdotool({"key", "ctrl+F5"});
  Type(window, "quit\n");
  EXPECT_EQ(program->Wait(15), 0) << program->Err();
  // Each press names its file on standard output; no file is overwritten.
  EXPECT_NE(program->Out().find("grapheos-001.png\ngrapheos-002.png\n"), std::string::npos)
      << program->Out();
  for (const char* name : {"/grapheos-001.png", "/grapheos-002.png"}) {
    Picture shot;
    ASSERT_TRUE(ReadPng(work_ + name, shot)) << name;
    EXPECT_EQ(shot.width, platform::kScreenWidth);
    EXPECT_EQ(shot.height, platform::kScreenHeight);
    EXPECT_TRUE(shot.index == expected.index) << name;
    EXPECT_EQ(ReadFile(work_ + name), ReadFile(headless)) << name << " differs byte for byte";
  }
}

TEST_F(DesktopTest, HelpShowsBothPagesAndPutsTheDrawingBack) {
  const Picture drawn = HeadlessPicture("li 2,3,6\n");
  const Picture page1 = HeadlessPicture("li 2,3,6\n?\n");
  const Picture page2 = HeadlessPicture("li 2,3,6\n?\nx");
  const Picture back = HeadlessPicture("li 2,3,6\n?\nxx");
  ASSERT_NE(Differences(page1, page2), 0);
  auto program = StartProgram();
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << program->Err();
  Type(window, "li 2,3,6\n");
  ASSERT_EQ(WaitForPicture(window, drawn), 0);
  Type(window, "?\n");
  EXPECT_EQ(WaitForPicture(window, page1), 0);
  Type(window, "x");
  EXPECT_EQ(WaitForPicture(window, page2), 0);
  Type(window, "x");
  EXPECT_EQ(WaitForPicture(window, back), 0);
  Type(window, "quit\n");
  EXPECT_EQ(program->Wait(15), 0) << program->Err();
}

TEST_F(DesktopTest, DirectoryListsTheFolderAndZeroReturnsToTheDrawing) {
  testsupport::WriteFile(work_ + "/lines.drw", "li 2,3,6\r\n");
  const Picture ask = HeadlessPicture("li 2,3,6\ndi\n", work_);
  const Picture listed = HeadlessPicture("li 2,3,6\ndi\n\n", work_);
  const Picture back = HeadlessPicture("li 2,3,6\ndi\n\n0\n", work_);
  auto program = StartProgram();
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << program->Err();
  Type(window, "li 2,3,6\ndi\n");
  EXPECT_EQ(WaitForPicture(window, ask), 0);
  // The mask line, the folder's name and its entries; the totals below name the free space,
  // which moves on a busy disk.
  Type(window, "\n");
  EXPECT_EQ(WaitForPicture(window, listed, 0, 4 * 14 - 1), 0);
  Type(window, "0\n");
  EXPECT_EQ(WaitForPicture(window, back), 0);
  Type(window, "quit\n");
  EXPECT_EQ(program->Wait(15), 0) << program->Err();
}

TEST_F(DesktopTest, ShellEchoesAndExitReturnsToTheDrawing) {
  if (!OnPath("sh")) GTEST_SKIP() << "no sh";
  const std::vector<std::string> shell = {"COMSPEC=/bin/sh", "ENV=" + work_ + "/shell.rc"};
  testsupport::WriteFile(home_ + "/.profile", "");
  testsupport::WriteFile(work_ + "/shell.rc", "echo $$ > shell.pid\n");
  const Picture back = HeadlessPicture("li 2,3,6\nsh\nexit\n", work_, shell);
  std::remove((work_ + "/shell.pid").c_str());
  auto program = StartProgram({}, shell);
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << program->Err();
  Type(window, "li 2,3,6\nsh\n");
  ASSERT_GT(WaitForShellPid(work_ + "/shell.pid"), 0) << "the shell did not start";
  Type(window, "echo typed-in-the-window > echo.txt\n");
  Type(window, "exit\n");
  EXPECT_EQ(WaitForPicture(window, back), 0);
  Type(window, "quit\n");
  EXPECT_EQ(program->Wait(15), 0) << program->Err();
  EXPECT_EQ(ReadFile(work_ + "/echo.txt"), "typed-in-the-window\n");
}

TEST_F(DesktopTest, TitleNamesTheCommandFileWhileItRunsThenThePromptWaits) {
  testsupport::WriteFile(work_ + "/titled.drw", "ik lightgreen\r\nli 2,3,6\r\npa\r\nci 0,0,2\r\n");
  const Picture expected = HeadlessPicture("ld titled.drw\n ", work_);
  auto program = StartProgram({"--run", "titled.drw"});
  // The file waits at pa: the title names it.
  const std::string window = FindWindow("^grapheos - titled\\.drw$");
  ASSERT_FALSE(window.empty()) << program->Err();
  Type(window, " ");
  EXPECT_TRUE(WaitForName(window, "grapheos")) << WindowName(window);
  // The file has run to its end and the prompt waits; the drawing window shows its work.
  EXPECT_EQ(WaitForPicture(window, expected, 0, 332), 0);
  Type(window, "quit\n");
  EXPECT_EQ(program->Wait(15), 0) << program->Err();
}

TEST_F(DesktopTest, ThousandCommandsThenAWaitPresentOnce) {
  std::string file;
  for (int i = 0; i < 1000; ++i) file += "li 1," + std::to_string(1 + i % 7) + "," + std::to_string(i % 23) + "\r\n";
  testsupport::WriteFile(work_ + "/many.drw", file);
  const Picture typed = HeadlessPicture("ld many.drw\nx", work_);
  auto program = StartProgram({"--run", "many.drw"}, {"GRAPHEOS_PRESENT_LOG=" + PresentLog()});
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << program->Err();
  // The prompt after the file presents; then a typed key, once shown, presents again. Drawing
  // the thousand lines presented nothing, so those are the only two pictures.
  ASSERT_TRUE(WaitForCondition([&] { return Count(Presents(), "picture ") >= 1; }))
      << ReadFile(PresentLog());
  Type(window, "x");
  EXPECT_EQ(WaitForPicture(window, typed), 0);
  const auto presents = Presents();
  // "picture": the screen changed; "again": the window asked to be redrawn.
  EXPECT_EQ(Count(presents, "picture "), 2) << ReadFile(PresentLog());
  EXPECT_EQ(Count(presents, "picture ") + Count(presents, "again "),
            static_cast<int>(presents.size()));
  Xdotool({"key", "BackSpace"});
  Type(window, "quit\n");
  EXPECT_EQ(program->Wait(15), 0) << program->Err();
}

// The close button and a termination signal end the run as quit does: every typed command is
// in the recording, which closes with its " ready" line naming its expanded, lower-cased path;
// the exit report follows (no line end after it), and the exit code is 0.
TEST_F(DesktopTest, ClosingTheWindowOrATerminationSignalEndsTheRunAsQuitDoes) {
  const struct {
    const char* name;
    int signal;   // 0: the window's close button
  } cases[] = {{"close button", 0}, {"SIGTERM", SIGTERM}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove((work_ + "/rec.drw").c_str());
    auto program = StartProgram({"/rrec.drw"});
    const std::string window = FindWindow();
    ASSERT_FALSE(window.empty()) << program->Err();
    Type(window, "li 2,3,6\nik r\nci 1,1,2\n");
    const std::string recorded = "li 2 3 6\r\nik r\r\nci 1 1 2\r\n";
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (ReadFile(work_ + "/rec.drw") != recorded && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (c.signal != 0) {
      kill(program->pid(), c.signal);
    } else {
      ASSERT_TRUE(SendCloseRequest(display_, window));
    }
    EXPECT_EQ(program->Wait(15), 0) << program->Err();
    EXPECT_EQ(ReadFile(work_ + "/rec.drw"), recorded);
    const std::string out = program->Out();
    const std::string ready = grapheos::LowerCase(work_) + "/rec.drw ready\n DATE: ";
    EXPECT_EQ(out.substr(0, ready.size()), ready) << out;
    EXPECT_NE(out.find("   ELAPSED: "), std::string::npos) << out;
    EXPECT_FALSE(out.ends_with('\n')) << out;
  }
}

}  // namespace
