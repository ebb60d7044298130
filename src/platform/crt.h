// The console: keyboard with DOS key codes, the 80 x 25 text screen with cursor and colours,
// and line input. Before graphics start and after they end, text goes to the process's
// standard output (the DOS screen the program was started from); while the program owns its
// screen and that screen is in text mode, text goes to the emulated text screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace crt {

// Keyboard. An extended key comes as 0, then its scan code. Waiting presents the screen.
std::uint8_t ReadKey();
bool KeyPressed();
void FlushKeyboard();          // empties the type-ahead buffer; the rest of a key script stays
// While the system works without waiting for keys (every line of a command file): a stop
// signal, or the window closed meanwhile, ends the run here. Cheap enough for every line: it
// looks every 256 calls, the display itself every 50 ms at most, and keys typed meanwhile
// stay for later.
void ServeDisplay();

// Text output and the cursor (1-based, as on the console).
void Write(std::string_view text);
void WriteLn(std::string_view text = {});
void GotoXY(int column, int row);
int WhereX();
int WhereY();
void ClrScr();
void TextColor(int color);
void TextBackground(int color);          // takes the low three bits
void GetCursorShape(int& startLine, int& endLine);
void SetCursorShape(int startLine, int endLine);

// The text screen's memory: 80 x 25 cells, row by row, each a character byte then an attribute
// byte, and the 1-based cursor. Writing it puts back exactly that (nothing goes to standard
// output), as copying the adapter's memory did.
inline constexpr std::size_t kScreenMemoryBytes = 4000;
void ReadScreenMemory(std::span<std::uint8_t, kScreenMemoryBytes> cells, int& column, int& row);
void WriteScreenMemory(std::span<const std::uint8_t, kScreenMemoryBytes> cells, int column,
                       int row);

// Line input: from the keyboard, echoed where output goes; Enter ends it.
std::string ReadLn();

// The bell character on standard output, and a short tone where the display has sound.
void Bell();

// The exit report's line end on a terminal: a Linux shell starts its prompt where output
// stopped (the DOS command processor began a new line itself). Redirected output gets none.
void EndReportLine();

// Output from now on goes to the process's standard output (so it can be redirected).
void UseStandardStreams();

// The console as a process finds it: empty keyboard buffer, grey on black, output to the
// emulated screen while graphics are on (a new run in the same process starts here).
void ResetConsole();

}  // namespace crt
