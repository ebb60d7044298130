// Command lines from the keyboard (the command-window line editor) and from command files.
#include <cstdint>
#include <string>

#include "command/command.h"
#include "plane/layout.h"
#include "platform/crt.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "platform/session.h"
#include "program/program.h"
#include "program/shared.h"
#include "program/state.h"

namespace grapheos {

namespace {

// The highest code the editor takes as a typed character.
constexpr std::uint8_t kLastPrintable = 254;

// The width the line must fit in: the command window's frame, in screen pixels.
constexpr int kEditWidth = CommandWindowRect.x2 - CommandWindowRect.x1;

void ShowEmptyPrompt() {
  ClearRow(0);
  WriteAt(0, 0, ">");
  DrawCursorBlock(0, 1);
}

// The prompt row with the line, the cursor block at `cursor`, and the character under the
// cursor in black inside the block.
void Redraw(const Text& line, int cursor) {
  ClearRow(0);
  WriteAt(0, 0, ">" + line);
  DrawCursorBlock(0, cursor);
  if (cursor <= static_cast<int>(line.size())) {
    gfx::SetColor(0);
    WriteAt(0, cursor, line.substr(cursor - 1, 1));
    SetStandardColor();
  }
}

// A read or close error of a command file ends the run, as the run-time system would report
// it: graphics closed first so that the report can be read.
[[noreturn]] void CommandFileIoError(int code) {
  CloseGraphics();
  crt::WriteLn("Runtime error " + std::to_string(code) + " in command file");
  dos::Halt(code);
}

}  // namespace

Text EditCommandLine(Text recallLine) {
  // The prompt: a save of a watched file restarts the run at once here.
  const platform::KeyWaitScope wait(platform::KeyWait::Prompt, false);
  Text line;
  int cursor = 1;   // 1-based position of the next character
  SelectCommandWindow();
  ClearRow(0);
  WriteAt(0, 0, ">");
  FlushKeyboard();
  DrawCursorBlock(0, 1);
  for (;;) {
    const std::uint8_t key = crt::ReadKey();
    const int length = static_cast<int>(line.size());
    if (key == 0) {
      if (!crt::KeyPressed()) continue;   // a lone prefix is ignored without a sound
      switch (crt::ReadKey()) {
        case crt::kHome:
          cursor = 1;
          Redraw(line, cursor);
          break;
        case crt::kUp:
          if (recallLine.empty()) {
            Beep();
          } else {
            line = recallLine;
            cursor = static_cast<int>(line.size()) + 1;
            Redraw(line, cursor);
          }
          break;
        case crt::kLeft:
          if (cursor > 1) {
            --cursor;
            Redraw(line, cursor);
          } else {
            Beep();
          }
          break;
        case crt::kRight:
          if ((cursor + 2) * 8 < kEditWidth && cursor <= length) {
            ++cursor;
            Redraw(line, cursor);
          } else {
            Beep();
          }
          break;
        case crt::kEnd:
          cursor = length + 1;
          Redraw(line, cursor);
          break;
        case crt::kDel:
          if (cursor <= length) line.erase(cursor - 1, 1);
          Redraw(line, cursor);
          break;
        default:
          Beep();
      }
      continue;
    }
    if (key == crt::kEnter) return line;
    if (key >= 32 && key <= kLastPrintable) {
      if ((length + 3) * 8 > kEditWidth) {
        Beep();
      } else {
        line.insert(line.begin() + (cursor - 1), static_cast<char>(key));
        ++cursor;
        Redraw(line, cursor);
      }
    } else if (key == crt::kBackspace) {
      if (cursor > 1) {
        line.erase(cursor - 2, 1);
        --cursor;
        Redraw(line, cursor);
      } else {
        Beep();
      }
    } else if (key == crt::kEsc) {
      // The erased line stays within reach of Up for the rest of this edit.
      if (line.empty()) {
        Beep();
      } else {
        recallLine = line;
      }
      line.clear();
      cursor = 1;
      ShowEmptyPrompt();
    } else if (key == crt::kCtrlC) {
      ShowMessage("Use quit or exit to leave the program");
      Beep();
    } else {
      Beep();   // Tab, the other control codes, and 255
    }
  }
}

void ReadFileCommand(dos::TextFile& file, Text& line, bool& fileFinished) {
  for (;;) {
    line.clear();
    if (file.Eof()) {
      // A read that failed is no end of the file.
      if (const int code = file.IoResult()) CommandFileIoError(code);
      if (const int code = file.Close()) CommandFileIoError(code);
      fileFinished = true;
      return;
    }
    fileFinished = false;
    SelectCommandWindow();
    ClearRow(0);
    if (const int code = file.ReadLine(line, kTextLimit)) CommandFileIoError(code);
    WriteAt(0, 0, ">" + line);
    const Text lower = LowerCase(line);
    if (lower == "st" || lower == "stop") {
      if (const int code = file.Close()) CommandFileIoError(code);
      fileFinished = true;
      return;
    }
    if (TrimmedLength(line) == 0) continue;
    const std::size_t comment = line.find('!');
    if (comment == 0) {
      platform::NoteCommentLine(std::string_view(line).substr(1));   // a slide's caption
      continue;
    }
    if (comment != Text::npos) line.erase(comment);
    return;
  }
}

int OpenCommandFile(int tokenCount, const TokenArray& tokens, dos::TextFile& file, Text& name) {
  name = tokens[1];
  if (tokenCount < 2) return 1;
  if (IsDeviceName(name)) return 2;
  if (name.find('.') == Text::npos) name += ".drw";
  // The expanded path keeps the spelling of the current directory for opening; the name
  // compared and reported is lower case.
  const Text expanded = dos::FExpand(name);
  name = LowerCase(expanded);
  // The recording file under any spelling the file system takes for it.
  if (Program.RecordingFileInUse && dos::SameName(name, Program.RecordingFileName)) return 4;
  switch (file.OpenRead(expanded)) {
    case 0: return 0;
    case dos::kNotAFile:
      // A device, FIFO or socket under any name is refused as the device names are: reading
      // one could wait or go on for ever.
      name = tokens[1];
      return 2;
    default: return 3;
  }
}

void AbandonCommandFile(dos::TextFile& file, bool fileFinished, bool& commandFileActive) {
  if (commandFileActive && !fileFinished) {
    file.Close();   // only read from: nothing is lost whatever closing says
    commandFileActive = false;
  }
}

}  // namespace grapheos
