// The text-mode line editor of the directory prompt, and the question that follows its abort
// key.
#include <cstdint>

#include "dosutil/dosutil.h"
#include "platform/crt.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "program/program.h"
#include "program/shared.h"

namespace grapheos {

namespace {


// The first scan line of the tall cursor that marks insert mode.
constexpr int kInsertCursorStart = 3;

struct CursorShape {
  int start = 0;
  int end = 0;
};

CursorShape ReadCursorShape() {
  CursorShape shape;
  crt::GetCursorShape(shape.start, shape.end);
  return shape;
}

// Bit 5 of the start line would switch the cursor off; it is never set here.
void SetCursorShape(int start, int end) { crt::SetCursorShape(start & ~0x20, end); }

// The state of one call of the editor.
struct LineEditor {
  std::string_view prompt;
  Text recall;
  int width = 0;
  int row = 0;
  Text text;
  Text lastEdited;
  int startColumn = 0;
  int cursorColumn = 1;
  bool insertMode = true;
  CursorShape saved;

  int Capacity() const { return width - startColumn + 1; }
  int TextLength() const { return static_cast<int>(text.size()); }

  void BlankEditLine() {
    crt::GotoXY(1, row);
    crt::Write(Text(static_cast<std::size_t>(width), ' '));
  }

  void Redraw() {
    BlankEditLine();
    crt::GotoXY(1, row);
    crt::Write(prompt);
    crt::Write(text);
  }

  void DeleteBeforeCursor() {
    if (cursorColumn > startColumn) {
      text.erase(static_cast<std::size_t>(cursorColumn - startColumn - 1), 1);
      Redraw();
      --cursorColumn;
    }
    crt::GotoXY(cursorColumn, row);
  }

  void DeleteUnderCursor() {
    const int k = cursorColumn - startColumn + 1;
    if (k <= TextLength()) text.erase(static_cast<std::size_t>(k - 1), 1);
    Redraw();
  }

  // Insert before character number k, or append when k is one past the end.
  void InsertCharAt(char c, int k) { text.insert(static_cast<std::size_t>(k - 1), 1, c); }

  void OverwriteCharAt(char c, int k) {
    if (TextLength() < k) {
      text.push_back(c);
    } else {
      text[static_cast<std::size_t>(k - 1)] = c;
    }
  }

  void TypeCharacter(char c) {
    if (TextLength() >= Capacity()) {
      BeepAlways();
      return;
    }
    ++cursorColumn;
    if (insertMode) {
      InsertCharAt(c, cursorColumn - startColumn);
    } else {
      OverwriteCharAt(c, cursorColumn - startColumn);
    }
    lastEdited = text;
    crt::GotoXY(startColumn, row);
    crt::Write(text);
  }

  void Escape() {
    // Esc keeps what was being typed for Up, unless nothing has been edited in this call.
    if (!lastEdited.empty()) recall = text;
    BlankEditLine();
    crt::GotoXY(1, row);
    crt::Write(prompt);
    cursorColumn = startColumn;
    text.clear();
  }

  void Recall() {
    if (recall.empty()) {
      BeepAlways();
      return;
    }
    BlankEditLine();
    crt::GotoXY(1, row);
    crt::Write(prompt);
    text = recall.substr(0, static_cast<std::size_t>(Capacity()));
    crt::Write(text);
    cursorColumn = startColumn + TextLength();
  }

  void ExtendedKey(std::uint8_t code) {
    switch (code) {
      case crt::kHome: cursorColumn = startColumn; break;
      case crt::kEnd: cursorColumn = startColumn + TextLength(); break;
      case crt::kLeft:
        if (cursorColumn > startColumn) --cursorColumn;
        break;
      case crt::kRight:
        if (cursorColumn < width && cursorColumn < startColumn + TextLength()) ++cursorColumn;
        break;
      case crt::kUp: Recall(); break;
      case crt::kIns:
        insertMode = !insertMode;
        if (insertMode) {
          SetCursorShape(kInsertCursorStart, saved.end);
        } else {
          SetCursorShape(saved.start, saved.end);
        }
        break;
      case crt::kDel:
        DeleteUnderCursor();
        lastEdited = text;
        break;
      default: BeepAlways(); break;
    }
  }
};

}  // namespace

EditResult EDREABLN(std::string_view prompt, std::string_view recall, int width) {
  LineEditor ed;
  ed.prompt = prompt;
  ed.recall = Text(recall);
  ed.width = width;
  ed.row = crt::WhereY();
  ed.startColumn = static_cast<int>(prompt.size()) + 1;
  if (ed.startColumn > width) {
    crt::WriteLn("Out of range error during EDREABLN, Prompt too long");
    BeepAlways();
    dos::Halt(0);
  }
  ed.saved = ReadCursorShape();
  SetCursorShape(kInsertCursorStart, ed.saved.end);
  ed.insertMode = true;
  crt::GotoXY(1, ed.row);
  crt::Write(prompt);
  ed.cursorColumn = ed.startColumn;

  for (bool done = false; !done;) {
    crt::GotoXY(ed.cursorColumn, ed.row);
    const std::uint8_t key = crt::ReadKey();
    if (key >= 32 && key <= 254) {
      ed.TypeCharacter(static_cast<char>(key));
      continue;
    }
    switch (key) {
      case crt::kEnter: done = true; break;
      case crt::kEsc: ed.Escape(); break;
      case crt::kBackspace:
        ed.DeleteBeforeCursor();
        ed.lastEdited = ed.text;
        break;
      case crt::kCtrlC:
        SetCursorShape(ed.saved.start, ed.saved.end);
        return EditResult{Text(), true};
      case crt::kExtended:
        // A lone prefix with nothing behind it does nothing.
        if (crt::KeyPressed()) ed.ExtendedKey(crt::ReadKey());
        break;
      default: BeepAlways(); break;
    }
  }
  crt::WriteLn();
  SetCursorShape(ed.saved.start, ed.saved.end);
  return EditResult{ed.text, false};
}

void ConfirmAbort(Real startTime) {
  crt::WriteLn();
  crt::WriteLn("You requested program abort");
  crt::WriteLn("Press TAB to confirm, any other key to cancel");
  FlushKeyboard();
  const std::uint8_t key = crt::ReadKey();
  if (key == crt::kTab) {
    // The window goes when the process ends; the report goes where the user still sees it.
    crt::UseStandardStreams();
    WriteExitReport(startTime);
    crt::WriteLn();
    dos::Halt(0);
  }
  if (key == crt::kExtended) crt::ReadKey();
}

}  // namespace grapheos
