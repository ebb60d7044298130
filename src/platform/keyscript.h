// Key scripts: the headless keyboard written as text. A character types itself (UTF-8
// characters that code page 437 holds become that byte), a line feed is Enter, and braced
// names type the other keys: {Enter} {Esc} {Tab} {Backspace} {Up} {Down} {Left} {Right}
// {Home} {End} {PgUp} {PgDn} {Ins} {Del} {F1}..{F10} {Ctrl-C} {Ctrl-Break} {Prefix}
// {Code N} {{ and {Shot PATH}.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct KeyStroke {
  enum class Kind {
    Keys,     // codes typed together (an extended key is 0 and its scan code)
    Prefix,   // a lone 0; the next poll of the keyboard finds nothing waiting
    Shot,     // write the screen to `path` when the system next waits for a key
  };
  Kind kind = Kind::Keys;
  std::vector<std::uint8_t> codes;  // Keys and Prefix
  std::string path;                 // Shot
};

// The longest key script taken (a keys file or standard input that never ends, such as
// /dev/zero, must not take all memory).
inline constexpr std::size_t kMaxKeyScript = 16 * 1024 * 1024;

// Reads a whole key script from a descriptor: false (with `error` saying why) on a read error
// or when it is longer than kMaxKeyScript.
bool ReadKeyScript(int fd, std::string& script, std::string& error);

// Parses a whole script. On a malformed script returns false with `error` saying where.
bool ParseKeyScript(std::string_view script, std::vector<KeyStroke>& strokes,
                    std::string& error);

}  // namespace platform
