/*
 * Gives the shared bell, keyboard and text helpers: the bell is muted by Program.SilentMode unless
 * forced, and the text routines change or test only ASCII letters and low bytes, leaving bytes
 * above 127 as they are.
 */
#include "program/shared.h"

#include <array>

#include "platform/crt.h"
#include "program/state.h"

namespace grapheos {

namespace {
// The reserved DOS device names, which can be neither a command file nor a recording file.
constexpr std::array<std::string_view, 13> kDeviceNames = {
    "CON", "PRN", "NUL", "LPT1", "LPT2", "LPT3", "LPT4",
    "COM1", "COM2", "COM3", "COM4", "AUX", "CLOCK$"};
}  // namespace

void Beep() {
  // SilentMode is set only by the /s switch, so a beep before the command line is parsed always
  // sounds.
  if (!Program.SilentMode) crt::Bell();
}

void BeepAlways() { crt::Bell(); }

void FlushKeyboard() { crt::FlushKeyboard(); }

Text LowerCase(std::string_view text) {
  Text out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

int TrimmedLength(std::string_view text) {
  // Counts back past every byte at or below 32, control bytes included, while the unsigned cast
  // keeps bytes above 127 as text: "ab \t" gives 2, and an empty or all-blank text gives 0.
  int length = static_cast<int>(text.size());
  while (length > 0 && static_cast<unsigned char>(text[length - 1]) <= 32) --length;
  return length;
}

bool IsDeviceName(std::string_view text) {
  Text upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  for (std::string_view name : kDeviceNames) {
    // The whole upper-cased text must equal a name, so "nul" matches while "nul.txt" and " NUL" do
    // not.
    if (upper == name) return true;
  }
  return false;
}

}  // namespace grapheos
