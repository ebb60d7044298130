// The switches of the command line, the title line's text and the saved text screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "program/banner.h"
#include "program/program.h"
#include "program/state.h"

namespace grapheos {
namespace {

struct SwitchCase {
  std::vector<std::string> parameters;
  bool recording;
  const char* fileName;
  bool silent;
};

TEST(ParseCommandLine, ReadsTheSwitches) {
  // Defaults are no recording, tmp.drw and not silent. /r followed by text records to that text
  // lower-cased, and a bare /r keeps an earlier name. Any /s... means silent, but "/rs" records to
  // "s". Words without a slash are ignored.
  const SwitchCase cases[] = {
      {{}, false, "tmp.drw", false},
      {{"/r"}, true, "tmp.drw", false},
      {{"/R"}, true, "tmp.drw", false},
      {{"/s"}, false, "tmp.drw", true},
      {{"/S"}, false, "tmp.drw", true},
      {{"/Rdemo.drw"}, true, "demo.drw", false},
      {{"/rDEMO.DRW"}, true, "demo.drw", false},
      {{"/silent"}, false, "tmp.drw", true},
      {{"/sx"}, false, "tmp.drw", true},
      {{"/rs"}, true, "s", false},
      {{"/ra.drw", "/rb.drw"}, true, "b.drw", false},
      {{"/ra.drw", "/r"}, true, "a.drw", false},
      {{"/s", "/rSub/Dir.DRW"}, true, "sub/dir.drw", true},
      {{"?", "/s"}, false, "tmp.drw", true},
      {{"?", "?"}, false, "tmp.drw", false},
      {{"demo", "", "r"}, false, "tmp.drw", false},
  };
  for (const SwitchCase& c : cases) {
    // Outputs start at values opposite to the defaults, so each row shows ParseCommandLine assigns
    // all three. The empty row must turn them into false, tmp.drw and false.
    bool recording = true, silent = true;
    Text fileName = "leftover";
    ParseCommandLine(c.parameters, recording, fileName, silent);
    std::string shown;
    for (const auto& p : c.parameters) shown += "[" + p + "]";
    EXPECT_EQ(recording, c.recording) << shown;
    EXPECT_EQ(fileName, c.fileName) << shown;
    EXPECT_EQ(silent, c.silent) << shown;
  }
}

TEST(TitleLineText, NamesVersionAndAuthorInOneRow) {
  EXPECT_EQ(TitleLineText("Ann"), "GRAPHEOSs (Ver 1.0) by Prof. Ann; University of Korvala, Norvania");
  EXPECT_EQ(TitleLineText(AuthorName()),
            "GRAPHEOSs (Ver 1.0) by Prof. Eino Varta; University of Korvala, Norvania");
}

TEST(TitleLineText, CutAtEightyCharacters) {
  // The prefix is 29 characters; 29 + 40 + "; Universit" (11) makes exactly 80.
  const Text text = TitleLineText(std::string(40, 'N'));
  ASSERT_EQ(text.size(), 80u);
  EXPECT_EQ(text, "GRAPHEOSs (Ver 1.0) by Prof. " + std::string(40, 'N') + "; Universit");
}

TEST(TextScreen, RestoreGivesBackCellsAndCursor) {
  platform::Screen& screen = platform::TheScreen();
  // Distinct patterns in character and attribute let the restore be checked cell by cell.
  for (std::size_t i = 0; i < screen.cells.size(); ++i) {
    screen.cells[i] = {static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i % 128)};
  }
  screen.cursorColumn = 79;
  screen.cursorRow = 24;
  Program.ScreenSaveBuffer = std::make_unique<ScreenRecord>();
  SaveTextScreen();
  // The saved cursor is one-based (79, 24 becomes 80, 25). Cells are stored as character/attribute
  // byte pairs, so cell 81's character is at 2 * 81.
  EXPECT_EQ(Program.ScreenSaveBuffer->column, 80);
  EXPECT_EQ(Program.ScreenSaveBuffer->row, 25);
  EXPECT_EQ(Program.ScreenSaveBuffer->cells[2 * 81], 81);       // character of cell 81
  EXPECT_EQ(Program.ScreenSaveBuffer->cells[2 * 300 + 1], 300 % 128);  // its attribute

  // Overwrites the screen so the restore has something to undo.
  for (auto& cell : screen.cells) cell = {' ', 0x07};
  screen.cursorColumn = 0;
  screen.cursorRow = 0;
  RestoreTextScreen();
  for (std::size_t i = 0; i < screen.cells.size(); ++i) {
    ASSERT_EQ(screen.cells[i].ch, i % 256) << i;
    ASSERT_EQ(screen.cells[i].attr, i % 128) << i;
  }
  EXPECT_EQ(screen.cursorColumn, 79);
  EXPECT_EQ(screen.cursorRow, 24);

  // Releasing empties the buffer; a restore afterwards must leave the cursor as it is.
  ReleaseScreenBuffer();
  EXPECT_EQ(Program.ScreenSaveBuffer, nullptr);
  RestoreTextScreen();   // nothing saved: nothing changes
  EXPECT_EQ(screen.cursorColumn, 79);
}

}  // namespace
}  // namespace grapheos
