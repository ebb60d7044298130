// The seam between the emulated machine and whatever presents it. Two displays live behind
// it, the SDL window and the headless display; only their own files know which is which.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/screen.h"

namespace platform {

class Display {
 public:
  virtual ~Display() = default;

  // Opens the display for graphics; false when it cannot (a failed graphics start).
  virtual bool Open() = 0;
  // Closes what Open opened; the emulated screen keeps its contents.
  virtual void Close() = 0;

  // The system waits for a key with an empty keyboard buffer: show the screen and add at
  // least one key code to `keys`. A display that can give no more keys ends the run.
  virtual void WaitForKeys(const Screen& screen, std::deque<std::uint8_t>& keys) = 0;
  // The system polls with an empty buffer: show the screen and add any keys typed.
  // `idleMillis` is how long the poll may sleep when nothing arrives.
  virtual void PollKeys(const Screen& screen, std::deque<std::uint8_t>& keys, int idleMillis) = 0;

  // A short tone (the bell character is written to standard output by the console).
  virtual void Tone() = 0;

  // Called when the run ends, with the screen as the user last saw it.
  virtual void EndOfRun(const Screen& lastShown) = 0;
};

// The display chosen at start (set by StartPlatform).
Display& TheDisplay();

}  // namespace platform
