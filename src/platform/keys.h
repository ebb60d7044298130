// The DOS key codes the keyboard buffer holds (what crt::ReadKey gives): a plain key is its
// code page 437 byte; an extended key is 0, then its scan code. Plain constants with no system
// dependency, so every subsystem may include this header; the displays, the key script and
// the shell's terminal translate to and from these and nothing else.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace crt {

// Plain keys.
inline constexpr std::uint8_t kExtended = 0;    // an extended key's scan code follows
inline constexpr std::uint8_t kCtrlC = 3;       // Ctrl-C and Ctrl-Break give the same code
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEsc = 27;

// Scan codes of the extended keys.
inline constexpr std::uint8_t kF1 = 59;         // F1 to F10 are 59 to 68
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPgUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPgDn = 81;
inline constexpr std::uint8_t kIns = 82;
inline constexpr std::uint8_t kDel = 83;

// The keys by name, as a key script names them: the first code, and for an extended key
// (first code 0) its scan code.
struct NamedKey {
  std::string_view name;
  std::uint8_t first;
  std::uint8_t second;
};
inline constexpr std::array<NamedKey, 26> kNamedKeys = {{
    {"Enter", kEnter, 0},
    {"Esc", kEsc, 0},
    {"Tab", kTab, 0},
    {"Backspace", kBackspace, 0},
    {"Ctrl-C", kCtrlC, 0},
    {"Ctrl-Break", kCtrlC, 0},
    {"Home", kExtended, kHome},
    {"Up", kExtended, kUp},
    {"PgUp", kExtended, kPgUp},
    {"Left", kExtended, kLeft},
    {"Right", kExtended, kRight},
    {"End", kExtended, kEnd},
    {"Down", kExtended, kDown},
    {"PgDn", kExtended, kPgDn},
    {"Ins", kExtended, kIns},
    {"Del", kExtended, kDel},
    {"F1", kExtended, kF1},
    {"F2", kExtended, kF1 + 1},
    {"F3", kExtended, kF1 + 2},
    {"F4", kExtended, kF1 + 3},
    {"F5", kExtended, kF1 + 4},
    {"F6", kExtended, kF1 + 5},
    {"F7", kExtended, kF1 + 6},
    {"F8", kExtended, kF1 + 7},
    {"F9", kExtended, kF1 + 8},
    {"F10", kExtended, kF10},
}};

}  // namespace crt
