// Operations not built yet. Each moves out of this file when it is built.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "platform/crt.h"
#include <cstdlib>

namespace crt {

std::uint8_t ReadKey() { return {}; }
bool KeyPressed() { return {}; }
void FlushKeyboard() {}
void Write(std::string_view text) {}
void GotoXY(int column, int row) {}
int WhereX() { return {}; }
int WhereY() { return {}; }
void ClrScr() {}
void TextColor(int color) {}
void TextBackground(int color) {}
void GetCursorShape(int& startLine, int& endLine) {}
void SetCursorShape(int startLine, int endLine) {}
std::string ReadLn() { return {}; }
void Bell() {}
void UseStandardStreams() {}

}  // namespace crt
