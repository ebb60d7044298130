// An in-process keyboard for the DOS utilities: a display that types a fixed list of key
// codes, one key (an extended key whole) each time the system waits or polls, and counts the
// tones of the bell. The emulated screen is read directly.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "platform/graph.h"
#include "platform/screen.h"

namespace dosutiltest {

// Key codes in the console's notation: an extended key is 0, then its scan code.
inline std::string Ext(std::uint8_t scan) { return std::string(1, '\0') + char(scan); }
inline const std::string kUp = Ext(72), kDown = Ext(80), kLeft = Ext(75), kRight = Ext(77),
                         kHome = Ext(71), kEnd = Ext(79), kIns = Ext(82), kDel = Ext(83),
                         kF1 = Ext(59);
inline const std::string kEnter = "\r", kEsc = "\x1b", kBackspace = "\b", kTab = "\t",
                         kCtrlC = "\x03";

// Thrown when the system waits for a key that the test did not type.
struct KeysExhausted : std::runtime_error {
  KeysExhausted() : std::runtime_error("the test typed no further key") {}
};

// What the keyboard saw: the bell's tones, and the cursor shape at each wait for a key.
struct KeyLog {
  int tones = 0;
  std::vector<std::pair<int, int>> cursorShapes;
};

class ScriptedKeys : public platform::Display {
 public:
  ScriptedKeys(std::string keys, KeyLog* log) : keys_(std::move(keys)), log_(log) {}
  bool Open() override { return true; }
  void Close() override {}
  void WaitForKeys(const platform::Screen& screen, std::deque<std::uint8_t>& out) override {
    log_->cursorShapes.emplace_back(screen.cursorStart, screen.cursorEnd);
    if (!TypeOne(out)) throw KeysExhausted();
  }
  void PollKeys(const platform::Screen&, std::deque<std::uint8_t>& out, int) override {
    TypeOne(out);
  }
  void Tone() override { ++log_->tones; }
  void EndOfRun(const platform::Screen&) override {}
  int ChildQuietMillis() const override { return 0; }

 private:
  bool TypeOne(std::deque<std::uint8_t>& out) {
    if (pos_ >= keys_.size()) return false;
    const auto code = static_cast<std::uint8_t>(keys_[pos_++]);
    out.push_back(code);
    if (code == 0 && pos_ < keys_.size()) out.push_back(static_cast<std::uint8_t>(keys_[pos_++]));
    return true;
  }
  std::string keys_;
  std::size_t pos_ = 0;
  KeyLog* log_;
};

// The text screen with the given keys to come.
inline void StartTextScreen(const std::string& keys, KeyLog& log) {
  log = KeyLog();
  platform::InstallDisplay(std::make_unique<ScriptedKeys>(keys, &log));
  gfx::ResetForTest();
  gfx::RestoreCrtMode();
}

// Row `row` (1-based) of the text screen, trailing blanks removed.
inline std::string TextRow(int row) {
  const platform::Screen& screen = platform::TheScreen();
  std::string line;
  for (int c = 0; c < platform::kTextColumns; ++c) {
    line.push_back(static_cast<char>(screen.cells[(row - 1) * platform::kTextColumns + c].ch));
  }
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

}  // namespace dosutiltest
