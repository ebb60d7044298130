// Authoring in the window: --watch runs a command file, runs it afresh at every save (written
// in place or renamed onto it), keeps the picture of a rejected line with FILE:LINE on
// standard error, and lets the user type between saves. Slides and zoomed pictures in the
// window.
#include <cstdio>

#include "window/window_fixture.h"

namespace {

using namespace windowtest;

class WatchTest : public WindowTest {
 protected:
  // Saves the file as an editor that writes in place does.
  void SaveInPlace(const std::string& text) { testsupport::WriteFile(work_ + "/f.drw", text); }
  // Saves it as an editor that writes a new file and renames it onto the old one does.
  void SaveByRename(const std::string& text) {
    testsupport::WriteFile(work_ + "/f.drw.new", text);
    ASSERT_EQ(std::rename((work_ + "/f.drw.new").c_str(), (work_ + "/f.drw").c_str()), 0);
  }

  // The screen a headless run shows at the prompt after typing `keys` with f.drw holding
  // `file` (a folder of its own, so the watched one is not touched).
  Picture Expected(const std::string& file, const std::string& keys) {
    const std::string dir = MakeTempDir();
    testsupport::WriteFile(dir + "/f.drw", file);
    return HeadlessPicture(keys, dir);
  }

  // Waits until standard error holds `text`.
  bool WaitForError(const Process& program, const std::string& text) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      if (program.Err().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
};

TEST_F(WatchTest, EverySaveRunsTheFileAfresh) {
  const std::string v1 = "li 1,1,4\nik lightred\nci 2,2,1\n";
  const std::string v2 = "! a pause passes while authoring\nl2 1,0.5\npa\nik yellow\npo 3,3\n";
  const std::string v3 = "or 300,300\nik lightgreen\nsg 0,0,5,5\n";
  SaveInPlace(v1);
  auto program = StartProgram({"--watch", "f.drw"});
  const std::string window = FindWindow("^grapheos");
  ASSERT_FALSE(window.empty()) << program->Err();
  EXPECT_EQ(WaitForPicture(window, Expected(v1, "ld f{Enter}")), 0);
  // The run starts afresh: nothing of v1 (its ink, its circle) is left.
  SaveByRename(v2);
  EXPECT_EQ(WaitForPicture(window, Expected(v2, "ld f{Enter} ")), 0);
  SaveInPlace(v3);
  EXPECT_EQ(WaitForPicture(window, Expected(v3, "ld f{Enter}")), 0);
  EXPECT_EQ(program->Err(), "");
  Type(window, "quit\n");
  EXPECT_EQ(program->Wait(15), 0) << program->Err();
}

TEST_F(WatchTest, RejectedLineKeepsThePictureAndNamesFileAndLine) {
  SaveInPlace("li 1,1,4\n");
  auto program = StartProgram({"--watch", "f.drw"});
  const std::string window = FindWindow("^grapheos");
  ASSERT_FALSE(window.empty()) << program->Err();
  const std::string bad = "! drawn, then a mistake\nli 1,1,4\nli 0,0,1\nci 1,1,1\n";
  SaveInPlace(bad);
  EXPECT_TRUE(WaitForError(*program, "f.drw:3: Division by zero\n")) << program->Err();
  // The line before the mistake is drawn, the message row holds the system's own text.
  EXPECT_EQ(WaitForPicture(window, Expected(bad, "ld f{Enter}")), 0);
  Type(window, "quit\n");
  EXPECT_EQ(program->Wait(15), 0) << program->Err();
}

TEST_F(WatchTest, TypingWorksBetweenSavesAndASaveEndsAPauseAtOnce) {
  const std::string v1 = "li 1,1,4\n";
  SaveInPlace(v1);
  auto program = StartProgram({"--watch", "f.drw"});
  const std::string window = FindWindow("^grapheos");
  ASSERT_FALSE(window.empty()) << program->Err();
  ASSERT_EQ(WaitForPicture(window, Expected(v1, "ld f{Enter}")), 0);
  Type(window, "ik r\nci 0,0,3\n");
  EXPECT_EQ(WaitForPicture(window, Expected(v1, "ld f{Enter}ik r{Enter}ci 0,0,3{Enter}")), 0);
  // A typed pause waits for a key; the save restarts the run without one.
  Type(window, "pa\n");
  EXPECT_EQ(WaitForPicture(window, Expected(v1, "ld f{Enter}ik r{Enter}ci 0,0,3{Enter}pa{Enter}")),
            0);
  const std::string v2 = "ik lightcyan\nli 1,-1,0\n";
  SaveByRename(v2);
  EXPECT_EQ(WaitForPicture(window, Expected(v2, "ld f{Enter}")), 0);
  Type(window, "quit\n");
  EXPECT_EQ(program->Wait(15), 0) << program->Err();
}

// Each pause of a file run in the window writes its slide when it starts waiting; every
// picture, Ctrl+F5 included, is zoomed.
TEST_F(WatchTest, SlidesAndZoomedShotsInTheWindow) {
  SaveInPlace("li 1,1,4\npa\nci 1,1,1\n");
  auto program = StartProgram({"--run", "f.drw", "--slides", "s%d.png", "--zoom", "2"});
  const std::string window = FindWindow("^grapheos");
  ASSERT_FALSE(window.empty()) << program->Err();
  const Picture pause = Expected("li 1,1,4\npa\nci 1,1,1\n", "ld f{Enter}");
  ASSERT_EQ(WaitForPicture(window, pause), 0);
  Picture slide;
  ASSERT_TRUE(ReadPng(work_ + "/s1.png", slide));
  EXPECT_EQ(slide.width, 933);
  EXPECT_EQ(slide.height, 700);
  EXPECT_EQ(Differences(pause, slide), 0);
  Type(window, " ");
  Xdotool({"key", "ctrl+F5"});
  Type(window, "quit\n");
  EXPECT_EQ(program->Wait(15), 0) << program->Err();
  Picture shot, last;
  ASSERT_TRUE(ReadPng(work_ + "/grapheos-001.png", shot));
  ASSERT_TRUE(ReadPng(work_ + "/s2.png", last));
  EXPECT_EQ(shot.width, 933);
  EXPECT_EQ(last.height, 700);
  const Picture end = Expected("li 1,1,4\npa\nci 1,1,1\n", "ld f{Enter} ");
  EXPECT_EQ(Differences(end, shot), 0);
}

}  // namespace
