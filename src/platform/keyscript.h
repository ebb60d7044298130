// Key scripts: the headless keyboard written as text. A character types itself (UTF-8
// characters that code page 437 holds become that byte), a line feed is Enter, and braced
// names type the other keys: {Enter} {Esc} {Tab} {Backspace} {Up} {Down} {Left} {Right}
// {Home} {End} {PgUp} {PgDn} {Ins} {Del} {F1}..{F10} {Ctrl-C} {Ctrl-Break} {Prefix}
// {Code N} {{ and {Shot PATH}.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

// The codes of one stroke: none (a shot), one key, or 0 and the scan code of an extended key.
// Held in the stroke itself, so that a script of millions of keys allocates nothing a key.
class KeyCodes {
 public:
  KeyCodes() = default;
  KeyCodes(std::initializer_list<std::uint8_t> codes) {   // at most two
    for (std::uint8_t code : codes) codes_[count_++] = code;
  }
  std::size_t size() const { return count_; }
  std::uint8_t operator[](std::size_t i) const { return codes_[i]; }
  const std::uint8_t* begin() const { return codes_.data(); }
  const std::uint8_t* end() const { return codes_.data() + count_; }

 private:
  std::array<std::uint8_t, 2> codes_{};
  std::uint8_t count_ = 0;
};

// Eight bytes and trivially copied: a script of millions of keys holds millions of these.
struct KeyStroke {
  enum class Kind : std::uint8_t {
    Keys,     // codes typed together (an extended key is 0 and its scan code)
    Prefix,   // a lone 0; the next poll of the keyboard finds nothing waiting
    Shot,     // write the screen to `path` when the system next waits for a key
  };
  Kind kind = Kind::Keys;
  KeyCodes codes;                   // Keys and Prefix
  std::uint32_t shot = 0;           // Shot: the index of its path among the script's shot paths
};
static_assert(sizeof(KeyStroke) == 8 && std::is_trivially_copyable_v<KeyStroke>);

// The longest key script taken (a keys file or standard input that never ends, such as
// /dev/zero, must not take all memory).
inline constexpr std::size_t kMaxKeyScript = 16 * 1024 * 1024;

// Reads a whole key script from a descriptor: false (with `error` saying why) on a read error
// or when it is longer than kMaxKeyScript.
bool ReadKeyScript(int fd, std::string& script, std::string& error);

// Parses a whole script into its strokes and the paths of its shots, in order. On a malformed
// script returns false with `error` saying where.
bool ParseKeyScript(std::string_view script, std::vector<KeyStroke>& strokes,
                    std::vector<std::string>& shotPaths, std::string& error);

}  // namespace platform
