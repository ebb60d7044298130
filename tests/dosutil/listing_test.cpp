// Directory listings on the emulated text screen, and the di command's return to the drawing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "dosutil/dosutil.h"
#include "dosutil/test_keyboard.h"
#include "plane/layout.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/screen.h"
#include "support/run.h"

namespace grapheos {
namespace {

using namespace dosutiltest;
namespace fs = std::filesystem;

// Rows `first` to `last` joined as they were written across the screen's line wraps.
std::string WrappedRows(int first, int last) {
  const platform::Screen& screen = platform::TheScreen();
  std::string text;
  for (int row = first; row <= last; ++row) {
    for (int c = 0; c < platform::kTextColumns; ++c) {
      text.push_back(static_cast<char>(screen.cells[(row - 1) * platform::kTextColumns + c].ch));
    }
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Splits the listing rows into their 15-character fields, trailing blanks removed.
std::vector<std::string> Fields(int firstRow, int lastRow) {
  std::vector<std::string> fields;
  for (int row = firstRow; row <= lastRow; ++row) {
    const std::string line = TextRow(row);
    EXPECT_LE(line.size(), 75u) << "row " << row;
    for (std::size_t at = 0; at < line.size(); at += kFieldWidth) {
      std::string field = line.substr(at, kFieldWidth);
      field.erase(field.find_last_not_of(' ') + 1);
      fields.push_back(field);
    }
  }
  std::sort(fields.begin(), fields.end());
  return fields;
}

std::string MakeFiles(int count) {
  const std::string dir = testsupport::MakeTempDir();
  for (int i = 0; i < count; ++i) {
    testsupport::WriteFile(dir + "/f" + std::to_string(100 + i) + ".txt", "x");
  }
  return dir + "/";
}

const std::regex kTotalsSpace(", [0-9]+ bytes free of [0-9]+ on ");

TEST(ListEntries, FieldsLettersAndTotals) {
  const std::string dir = testsupport::MakeTempDir() + "/";
  testsupport::WriteFile(dir + "a.txt", "1");
  testsupport::WriteFile(dir + "B.DAT", "2");
  testsupport::WriteFile(dir + ".hid", "3");
  testsupport::WriteFile(dir + "ro.txt", "4");
  fs::permissions(dir + "ro.txt", fs::perms::owner_read | fs::perms::group_read);
  fs::create_directory(dir + "sub");
  fs::create_directory(dir + ".hd");
  // Whoever may write everything sees no read-only entry.
  const bool readOnlyShows = geteuid() != 0;

  KeyLog keys;
  StartTextScreen("", keys);
  crt::GotoXY(1, 1);
  ListEntries(dir, "*.*", 80);
  std::vector<std::string> expected = {".d", "..d", "a.txt", "B.DAT", ".hidh",
                                       readOnlyShows ? "ro.txtr" : "ro.txt", "subd", ".hddh"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Fields(1, 2), expected);
  EXPECT_EQ(TextRow(1).size() / kFieldWidth, 4u);   // five fields
  // The totals line is longer than a screen line.
  const std::string totals = WrappedRows(3, 4);
  EXPECT_TRUE(totals.starts_with("   4 files, 4 directories, ")) << totals;
  EXPECT_TRUE(totals.ends_with(" on " + dir)) << totals;
  EXPECT_TRUE(std::regex_search(totals, kTotalsSpace)) << totals;
  EXPECT_EQ(TextRow(5), "");
}

TEST(ListEntries, MaskMatchesWithoutRegardToCase) {
  const std::string dir = testsupport::MakeTempDir() + "/";
  testsupport::WriteFile(dir + "one.txt", "1");
  testsupport::WriteFile(dir + "TWO.TXT", "2");
  testsupport::WriteFile(dir + "three.drw", "3");
  KeyLog keys;
  StartTextScreen("", keys);
  crt::GotoXY(1, 1);
  ListEntries(dir, "*.TXT", 80);
  EXPECT_EQ(Fields(1, 1), (std::vector<std::string>{"TWO.TXT", "one.txt"}));
  EXPECT_TRUE(TextRow(2).starts_with("   2 files, 0 directories, ")) << TextRow(2);

  // A directory typed in another case is found too.
  fs::create_directory(dir + "Sub");
  testsupport::WriteFile(dir + "Sub/inside.txt", "4");
  StartTextScreen("", keys);
  crt::GotoXY(1, 1);
  ListEntries(SplitMask(dir + "sub/").directory, "*.txt", 80);
  EXPECT_EQ(TextRow(1), "inside.txt");
}

TEST(ListEntries, NothingFoundStillGivesTheTotals) {
  const std::string dir = testsupport::MakeTempDir() + "/";
  for (const std::string& where : {dir + "missing/deeper/", dir}) {
    KeyLog keys;
    StartTextScreen("", keys);
    crt::GotoXY(1, 1);
    ListEntries(where, "*.none", 80);
    const std::string totals = WrappedRows(1, 2);
    EXPECT_TRUE(totals.starts_with("   0 files, 0 directories, ")) << totals;
    EXPECT_TRUE(totals.ends_with(" on " + where)) << totals;
  }
}

TEST(ListEntries, PausesAfterEveryEightyEntries) {
  // 78 files and . and .. make 80 entries; one more file makes 81.
  // The pause comes after the sixteenth line; an 81st entry follows it on its own line.
  struct PageCase { int files; int lastFieldRow; };
  for (const PageCase c : {PageCase{78, 17}, PageCase{79, 18}}) {
    const std::string dir = MakeFiles(c.files);
    KeyLog keys;
    StartTextScreen(kEnter, keys);
    crt::GotoXY(1, 1);
    ListEntries(dir, "*.*", 80);
    for (int row = 1; row <= 16; ++row) {
      EXPECT_EQ(TextRow(row).size() / kFieldWidth, 4u) << "row " << row;   // five fields
    }
    EXPECT_EQ(TextRow(17), "Return to continue");
    std::vector<std::string> fields = Fields(1, 16);
    if (c.lastFieldRow == 18) {
      const std::vector<std::string> more = Fields(18, 18);
      EXPECT_EQ(more.size(), 1u);
      fields.insert(fields.end(), more.begin(), more.end());
    }
    EXPECT_EQ(fields.size(), static_cast<std::size_t>(c.files + 2));
    const std::string totals = WrappedRows(c.lastFieldRow + 1, c.lastFieldRow + 2);
    EXPECT_TRUE(totals.starts_with("  " + std::to_string(c.files) + " files, 2 directories, "))
        << totals;
    // The only key typed was the Enter that the pause read.
    EXPECT_EQ(keys.cursorShapes.size(), 1u);
  }
}

TEST(ListEntries, LongNamesTakeWholeFields) {
  const std::string dir = testsupport::MakeTempDir() + "/";
  testsupport::WriteFile(dir + "a-name-longer-than-a-field.txt", "1");
  KeyLog keys;
  StartTextScreen("", keys);
  crt::GotoXY(1, 1);
  ListEntries(dir, "*.*", 80);
  // . and .. come first, then the long name in two fields; every field starts on a
  // multiple of 15.
  EXPECT_EQ(TextRow(1), ".d             ..d            a-name-longer-than-a-field.txt");
  EXPECT_TRUE(TextRow(2).starts_with("   1 files, 2 directories")) << TextRow(2);
}

TEST(SplitMask, DirectoryAndNameText) {
  const std::string dir = testsupport::MakeTempDir();
  fs::create_directory(dir + "/Sub");
  const std::string parent = fs::path(dir).parent_path().string();
  const std::string base = fs::path(dir).filename().string();
  const std::string cwd = fs::current_path().string();
  struct MaskCase { std::string mask; std::string directory; std::string name; };
  const MaskCase cases[] = {
      {dir + "/", dir + "/", "*.*"},
      {dir + "/*.TXT", dir + "/", "*.TXT"},
      {dir + "/a?c.drw", dir + "/", "a?c.drw"},
      // Without the final separator the directory itself is listed in its parent.
      {dir, parent == "/" ? "/" : parent + "/", base},
      // The typed spelling is kept; the search finds the directory without regard to case.
      {dir + "/sub/", dir + "/sub/", "*.*"},
      {dir + "/sub/../x.y", dir + "/", "x.y"},
      {"", cwd == "/" ? "/" : cwd + "/", "*.*"},
  };
  for (const MaskCase& c : cases) {
    const MaskParts parts = SplitMask(c.mask);
    EXPECT_EQ(parts.directory, c.directory) << c.mask;
    EXPECT_EQ(parts.name, c.name) << c.mask;
  }
}

// A drawing to leave and come back to: something in every part of the screen.
void DrawSomething() {
  gfx::ResetForTest();
  gfx::SetColor(12);
  gfx::OutTextXY(8, 0, "TITLE");
  DrawFrames();
  SelectDrawingWindow();
  gfx::SetColor(10);
  gfx::Line(0, 0, 637, 322);
  gfx::Circle(300, 160, 80);
  gfx::SetFillStyle(gfx::HatchFill, 3);
  gfx::Bar(20, 150, 120, 170);   // across the row where the picture is split
  SelectCommandWindow();
  WriteAt(0, 0, ">di");
}

platform::Screen Snapshot() { return platform::TheScreen(); }

TEST(ListDirectory, ZeroReturnsToTheDrawingAsItWas) {
  KeyLog keys;
  DrawSomething();
  const platform::Screen before = Snapshot();
  platform::InstallDisplay(std::make_unique<ScriptedKeys>(" 0 " + kEnter, &keys));
  ListDirectory(0);
  const platform::Screen after = Snapshot();
  ASSERT_TRUE(after.graphicsMode);
  // One wait for each key typed: blank, 0, blank, Enter.
  EXPECT_EQ(keys.cursorShapes.size(), 4u);
  // The reference: the saved rows, the frames drawn again, nothing else.
  gfx::ResetForTest();
  DrawFrames();
  platform::Screen expected = Snapshot();
  const int w = platform::kScreenWidth;
  std::copy(before.pixels.begin() + DrawingWindowRect.y1 * w,
            before.pixels.begin() + (DrawingWindowRect.y2 + 1) * w,
            expected.pixels.begin() + DrawingWindowRect.y1 * w);
  int differing = 0;
  for (int i = 0; i < w * platform::kScreenHeight; ++i) {
    if (after.pixels[i] != expected.pixels[i]) {
      if (++differing < 10) ADD_FAILURE() << "pixel " << i % w << "," << i / w << " is " << int(after.pixels[i]) << " not " << int(expected.pixels[i]);
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST(ListDirectory, CommandWindowIsCurrentAfterwards) {
  KeyLog keys;
  DrawSomething();
  platform::InstallDisplay(std::make_unique<ScriptedKeys>("0" + kEnter, &keys));
  ListDirectory(0);
  EXPECT_EQ(WindowWidth, 637);
  EXPECT_EQ(WindowHeight, 15);
  EXPECT_EQ(gfx::GetColor(), StandardColor);
}

TEST(ListDirectory, TooLittleMemoryLeavesTheScreenAlone) {
  DrawSomething();
  const std::uint64_t size = gfx::ImageSize(0, 0, 639, 174);
  // Far too little, and enough for the test but not for both buffers.
  for (std::uint64_t maxAvail : {std::uint64_t{1000}, 2 * size - 100}) {
    DrawSomething();
    const platform::Screen before = Snapshot();
    setenv("GRAPHEOS_MAXAVAIL", std::to_string(maxAvail).c_str(), 1);
    KeyLog keys;
    platform::InstallDisplay(std::make_unique<ScriptedKeys>("", &keys));
    ListDirectory(0);
    unsetenv("GRAPHEOS_MAXAVAIL");
    const platform::Screen& after = platform::TheScreen();
    ASSERT_TRUE(after.graphicsMode) << maxAvail;
    const std::string message(after.notedText[1].data(), 33);
    EXPECT_EQ(message, "Insufficient memory for directory") << maxAvail;
    const int w = platform::kScreenWidth;
    // Nothing above the message row changed.
    EXPECT_TRUE(std::equal(before.pixels.begin(), before.pixels.begin() + 340 * w,
                           after.pixels.begin()))
        << maxAvail;
    EXPECT_TRUE(keys.cursorShapes.empty());
  }
}

}  // namespace
}  // namespace grapheos
