// The window display in a real X server (Xvfb): the program runs in its window, is typed to
// with xdotool, and its window shows the same picture as a headless run of the same keys.
#include "window/window_fixture.h"

namespace {

using namespace windowtest;

TEST_F(WindowTest, QuitTypedInTheWindowEndsTheRun) {
  // The picture a headless run shows with no keys is the reference the window must match before
  // anything is typed.
  const Picture expected = HeadlessPicture("");
  ASSERT_EQ(expected.width, platform::kScreenWidth);
  auto program = StartProgram();
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << program->Err();

  // A desktop of 1280 x 1024 fits vertical scale 2: 700 rows, 933 columns at 4:3.
  int code = 0;
  const std::string geometry =
      Tool({"xdotool", "getwindowgeometry", window}, Environment(), code);
  // The 933x700 size follows from the desktop: 1024 rows hold two copies of 350 rows, so 700 rows,
  // and 700 × 4/3 gives the 933 columns.
  EXPECT_NE(geometry.find("933x700"), std::string::npos) << geometry;

  // WaitForPicture returns 0 once the window shows the expected picture, so typing only starts
  // after the first frame is up.
  EXPECT_EQ(WaitForPicture(window, expected), 0);
  Type(window, "quit");
  Xdotool({"key", "Return"});
  EXPECT_EQ(program->Wait(15), 0) << program->Err();
  EXPECT_NE(program->Out().find("ELAPSED: "), std::string::npos) << program->Out();
}

TEST_F(WindowTest, WindowShowsWhatTheHeadlessScreenShows) {
  // The same key string drives both runs, so any difference in the pictures comes from the window
  // display and not from the input.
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
  // With "--scale 1" the window keeps 350 rows and the matching 4:3 width of 467, even though the
  // desktop could hold scale 2.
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
  // A file already named grapheos-001.png, holding "mine", makes the screenshot take the next free
  // number.
  testsupport::WriteFile(work_ + "/grapheos-001.png", "mine");
  auto program = StartProgram();
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << program->Err();
  ASSERT_EQ(WaitForPicture(window, expected), 0);
  // The window is focused first so that the bare "key" command reaches it and not whatever window
  // held focus.
  Xdotool({"windowfocus", "--sync", window});
  Xdotool({"key", "ctrl+F5"});
  Type(window, "quit\n");
  EXPECT_EQ(program->Wait(15), 0) << program->Err();
  // The earlier file must be untouched, and the program's output must name the 002 file it wrote
  // instead.
  EXPECT_EQ(ReadFile(work_ + "/grapheos-001.png"), "mine");
  EXPECT_NE(program->Out().find("grapheos-002.png"), std::string::npos) << program->Out();
  Picture shot;
  ASSERT_TRUE(ReadPng(work_ + "/grapheos-002.png", shot));
  ASSERT_EQ(shot.width, platform::kScreenWidth);
  ASSERT_EQ(shot.height, platform::kScreenHeight);
  // The screenshot holds the program's own screen size, not the scaled window, with the same pixel
  // indexes as the headless start screen.
  EXPECT_EQ(shot.index, expected.index);
}

TEST_F(WindowTest, ShellRunsInTheWindowWithTheMark) {
  if (!OnPath("sh")) GTEST_SKIP() << "no sh";
  testsupport::WriteFile(work_ + "/shell.rc", "echo $$ > shell.pid\n");
  // COMSPEC picks the shell the program starts, and ENV is the startup file an interactive sh
  // reads, which writes the shell's pid for the test to wait on.
  auto program = StartProgram({}, {"COMSPEC=/bin/sh", "ENV=" + work_ + "/shell.rc"});
  const std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << program->Err();
  // The shell's screen is the text screen; a person types at any time.
  testsupport::WriteFile(home_ + "/.profile", "");
  Type(window, "sh\n");
  const pid_t shell = WaitForShellPid(work_ + "/shell.pid");
  ASSERT_GT(shell, 0) << "the shell did not start";
  Type(window, "echo $PS1 > ps1.txt\n");
  Type(window, "exit\n");
  // The program may only be told to quit after the shell has gone, or "quit" would be typed into
  // the shell.
  ASSERT_TRUE(WaitForGone(shell)) << "the shell did not end";
  Type(window, "quit\n");
  EXPECT_EQ(program->Wait(15), 0) << program->Err();
  // The prompt the shell inherited must carry the "[QX]" mark.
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
  // The picture spans rows 150 to 849, since (1000 − 700) / 2 = 150, and columns 33 to 965, since
  // (1000 − 933) / 2 = 33, so the probes one pixel outside each edge must be black.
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
  // "xyz" is not a command, so the program rings the bell, which shows up as a BEL character in
  // its output while stderr stays empty.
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
  // Blanking every display variable leaves SDL no X or Wayland server to find.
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
  // A headless run of the same keys writes the reference shot into a separate temporary directory.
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
