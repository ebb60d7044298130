// The program state, one record for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "program/types.h"

namespace grapheos {

// A copy of the text screen found at start: 80 x 25 cells (character, attribute) and the
// 1-based cursor position.
struct ScreenRecord {
  std::array<std::uint8_t, 4000> cells{};
  std::uint8_t column = 1;
  std::uint8_t row = 1;
};

struct ProgramState {
  Real ProgramStartTime = 0;          // seconds since midnight at start
  bool SilentMode = false;            // /s: Beep makes no sound
  bool RecordingFileInUse = false;    // /r given and the recording file usable
  bool RecordingOn = false;           // toggled by rt
  bool CommandFileActive = false;     // commands come from a command file
  Text RecordingFileName = "tmp.drw"; // expanded and lower-cased once opened
  std::unique_ptr<ScreenRecord> ScreenSaveBuffer;
};

inline ProgramState Program;

inline constexpr const char* kVersionText = "1.0";
inline constexpr const char* kVersionDate = "6-Nov-93";

}  // namespace grapheos
