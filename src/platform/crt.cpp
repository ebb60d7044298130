// The console: the type-ahead buffer of DOS key codes, text output to the emulated text
// screen or to standard output, and line input.
#include "platform/crt.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>

#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "platform/screen.h"

namespace crt {

namespace {

using platform::kTextColumns;
using platform::kTextRows;
using platform::TheDisplay;
using platform::TheScreen;

constexpr int kPollMillis = 10;      // how long a poll may sleep when no key is there
constexpr std::size_t kLineMax = 255;

struct Console {
  std::deque<std::uint8_t> keys;     // the type-ahead buffer
  std::uint8_t textAttr = 0x07;      // attribute of written text: TextColor, TextBackground
  bool standardStreams = false;      // UseStandardStreams: output to stdout for good
  int stdoutColumn = 0;              // where the text on standard output stands (0-based)
  int stdoutRow = 0;
  std::chrono::steady_clock::time_point lastServed{};   // ServeDisplay looked at the display
};

// Calls of ServeDisplay since it last looked; kept apart so that a line of a command file
// costs one increment.
unsigned ServeCalls = 0;

constexpr unsigned kServeEvery = 256;   // calls between two looks at the clock
constexpr auto kServeInterval = std::chrono::milliseconds(50);

// Never destroyed: termination hooks may still write while the process ends.
Console& TheConsole() {
  static Console* console = new Console;
  return *console;
}

// The emulated text screen takes the output while the program owns its screen in text mode.
bool ToTextScreen() {
  return !TheConsole().standardStreams && gfx::GraphicsActive() && !TheScreen().graphicsMode;
}

void ScrollUp(platform::Screen& screen) {
  auto& cells = screen.cells;
  // A row at a time, top down: no row overlaps the one it moves into, so each is a plain copy
  // (under the address sanitizer one overlapping move of the whole screen went byte by byte).
  constexpr std::size_t kRowBytes = sizeof(platform::TextCell) * kTextColumns;
  for (int row = 1; row < kTextRows; ++row) {
    std::memcpy(&cells[(row - 1) * kTextColumns], &cells[row * kTextColumns], kRowBytes);
  }
  for (int column = 0; column < kTextColumns; ++column) {
    cells[(kTextRows - 1) * kTextColumns + column] = {' ', TheConsole().textAttr};
  }
}

void LineFeed(platform::Screen& screen) {
  if (screen.cursorRow + 1 < kTextRows) {
    ++screen.cursorRow;
  } else {
    ScrollUp(screen);
  }
}

// The characters PutOnScreen acts on instead of showing them.
bool IsControl(char c) { return c == 7 || c == 8 || c == 10 || c == 13; }

// Characters shown as they are, all on the cursor's row (up to its end at most): the cursor
// moves past them, to the next line from the row's end.
void PutShown(platform::Screen& screen, std::string_view shown) {
  const std::uint8_t attr = TheConsole().textAttr;
  const int first = screen.cursorRow * kTextColumns + screen.cursorColumn;
  for (std::size_t k = 0; k < shown.size(); ++k)
    screen.cells[first + static_cast<int>(k)] = {static_cast<std::uint8_t>(shown[k]), attr};
  screen.cursorColumn += static_cast<int>(shown.size());
  screen.textWrites += static_cast<unsigned>(shown.size());
  if (screen.cursorColumn >= kTextColumns) {
    screen.cursorColumn = 0;
    LineFeed(screen);
  }
}

void PutOnScreen(std::uint8_t c) {
  platform::Screen& screen = TheScreen();
  switch (c) {
    case 7:
      Bell();
      return;
    case 8:
      if (screen.cursorColumn > 0) --screen.cursorColumn;
      break;
    case 10:
      LineFeed(screen);
      break;
    case 13:
      screen.cursorColumn = 0;
      break;
    default: {
      const char shown = static_cast<char>(c);
      PutShown(screen, {&shown, 1});
      return;
    }
  }
  ++screen.textWrites;
}

// Follows the cursor of the DOS screen as text goes to standard output (best effort).
void TrackStdout(std::string_view text) {
  Console& console = TheConsole();
  for (const char ch : text) {
    switch (ch) {
      case '\n':
        console.stdoutColumn = 0;
        if (console.stdoutRow + 1 < kTextRows) ++console.stdoutRow;
        break;
      case '\r':
        console.stdoutColumn = 0;
        break;
      case '\b':
        if (console.stdoutColumn > 0) --console.stdoutColumn;
        break;
      case '\a':
        break;
      default:
        if (++console.stdoutColumn >= kTextColumns) {
          console.stdoutColumn = 0;
          if (console.stdoutRow + 1 < kTextRows) ++console.stdoutRow;
        }
        break;
    }
  }
}

// The terminal that plays the DOS screen speaks UTF-8: code page 437 text is turned into it.
void WriteStdout(std::string_view text) {
  const std::string utf8 = platform::Utf8FromCp437(text);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
  TrackStdout(text);
}

}  // namespace

std::uint8_t ReadKey() {
  Console& console = TheConsole();
  std::fflush(stdout);
  while (console.keys.empty()) {
    platform::ServeStopRequest();
    TheDisplay().WaitForKeys(TheScreen(), console.keys);
  }
  const std::uint8_t key = console.keys.front();
  console.keys.pop_front();
  return key;
}

bool KeyPressed() {
  Console& console = TheConsole();
  if (console.keys.empty()) {
    std::fflush(stdout);
    platform::ServeStopRequest();
    TheDisplay().PollKeys(TheScreen(), console.keys, kPollMillis);
  }
  return !console.keys.empty();
}

void FlushKeyboard() { TheConsole().keys.clear(); }

void ServeDisplay() {
  if (++ServeCalls < kServeEvery) return;
  ServeCalls = 0;
  platform::ServeStopRequest();
  Console& console = TheConsole();
  const auto now = std::chrono::steady_clock::now();
  if (now - console.lastServed < kServeInterval) return;
  console.lastServed = now;
  TheDisplay().CheckClose();
}

void Write(std::string_view text) {
  if (ToTextScreen()) {
    platform::Screen& screen = TheScreen();
    std::size_t i = 0;
    while (i < text.size()) {
      // Plain characters up to the end of the cursor's row go in at once.
      std::size_t end = i;
      const auto room = static_cast<std::size_t>(kTextColumns - screen.cursorColumn);
      while (end < text.size() && end - i < room && !IsControl(text[end])) ++end;
      if (end == i) {
        PutOnScreen(static_cast<std::uint8_t>(text[i++]));
        continue;
      }
      PutShown(screen, text.substr(i, end - i));
      i = end;
    }
  } else {
    WriteStdout(text);
  }
}

void WriteLn(std::string_view text) {
  if (ToTextScreen()) {
    Write(text);
    Write("\r\n");
  } else {
    std::string line(text);
    line += '\n';
    WriteStdout(line);
  }
}

void GotoXY(int column, int row) {
  if (column < 1 || column > kTextColumns || row < 1 || row > kTextRows) return;
  if (ToTextScreen()) {
    platform::Screen& screen = TheScreen();
    screen.cursorColumn = column - 1;
    screen.cursorRow = row - 1;
    ++screen.textWrites;
  } else {
    TheConsole().stdoutColumn = column - 1;
    TheConsole().stdoutRow = row - 1;
  }
}

int WhereX() {
  return ToTextScreen() ? TheScreen().cursorColumn + 1 : TheConsole().stdoutColumn + 1;
}

int WhereY() {
  return ToTextScreen() ? TheScreen().cursorRow + 1 : TheConsole().stdoutRow + 1;
}

void ClrScr() {
  if (ToTextScreen()) {
    platform::Screen& screen = TheScreen();
    screen.cells.fill({' ', TheConsole().textAttr});
    screen.cursorColumn = 0;
    screen.cursorRow = 0;
    ++screen.textWrites;
  } else {
    // The terminal is never cleared: what the user's screen held stays readable.
    std::fflush(stdout);
    TheConsole().stdoutColumn = 0;
    TheConsole().stdoutRow = 0;
  }
}

void TextColor(int color) {
  std::uint8_t& attr = TheConsole().textAttr;
  attr = static_cast<std::uint8_t>((attr & 0x70) | (color & 0x8F));
}

void TextBackground(int color) {
  std::uint8_t& attr = TheConsole().textAttr;
  attr = static_cast<std::uint8_t>((attr & 0x8F) | ((color & 0x07) << 4));
}

void GetCursorShape(int& startLine, int& endLine) {
  startLine = TheScreen().cursorStart;
  endLine = TheScreen().cursorEnd;
}

void SetCursorShape(int startLine, int endLine) {
  platform::Screen& screen = TheScreen();
  screen.cursorStart = startLine;
  screen.cursorEnd = endLine;
  ++screen.textWrites;
}

std::string ReadLn() {
  std::string line;
  if (!gfx::GraphicsActive()) {
    std::fflush(stdout);
    if (TheDisplay().ReadConsoleLine(line)) {
      line = platform::Cp437FromExternal(line);
      // The terminal echoed the line and its Enter.
      TheConsole().stdoutColumn = 0;
      if (TheConsole().stdoutRow + 1 < kTextRows) ++TheConsole().stdoutRow;
      if (line.size() > kLineMax) line.resize(kLineMax);
      return line;
    }
  }
  for (;;) {
    const std::uint8_t key = ReadKey();
    if (key == kEnter) break;
    if (key == 0) {  // an extended key means nothing to line input
      if (KeyPressed()) ReadKey();
      continue;
    }
    if (key == kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        Write("\b \b");
      }
      continue;
    }
    if (key < 32 || line.size() >= kLineMax) continue;
    line += static_cast<char>(key);
    Write(std::string_view(&line.back(), 1));
  }
  WriteLn();
  return line;
}

void Bell() {
  std::fputc(7, stdout);
  std::fflush(stdout);
  TheDisplay().Tone();
}

void ReadScreenMemory(std::span<std::uint8_t, kScreenMemoryBytes> cells, int& column, int& row) {
  const platform::Screen& screen = TheScreen();
  static_assert(kScreenMemoryBytes == sizeof screen.cells);
  std::memcpy(cells.data(), screen.cells.data(), kScreenMemoryBytes);
  column = screen.cursorColumn + 1;
  row = screen.cursorRow + 1;
}

void WriteScreenMemory(std::span<const std::uint8_t, kScreenMemoryBytes> cells, int column,
                       int row) {
  platform::Screen& screen = TheScreen();
  static_assert(kScreenMemoryBytes == sizeof screen.cells);
  if (std::memcmp(screen.cells.data(), cells.data(), kScreenMemoryBytes) != 0) {
    std::memcpy(screen.cells.data(), cells.data(), kScreenMemoryBytes);
    ++screen.textWrites;
  }
  screen.cursorColumn = column - 1;
  screen.cursorRow = row - 1;
}

void UseStandardStreams() {
  TheConsole().standardStreams = true;
  std::fflush(stdout);
}

void EndReportLine() {
  if (isatty(STDOUT_FILENO)) WriteStdout("\n");
}

void ResetConsole() {
  std::fflush(stdout);
  TheConsole() = Console{};
  ServeCalls = 0;
}

}  // namespace crt
