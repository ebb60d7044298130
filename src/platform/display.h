// The seam between the emulated machine and whatever presents it. Two displays live behind
// it, the SDL window and the headless display; only their own files know which is which.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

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

  // Called once when the run ends, with the screen as the user last saw it (the end-of-run
  // screenshot is written here).
  virtual void EndOfRun(const Screen& lastShown) = 0;

  // How long a child program's output must have been quiet before the next key is offered to
  // it: a key script then types deterministically; a person types at any time (0).
  virtual int ChildQuietMillis() const = 0;

  // Line input while no graphics have started (the DOS command line): a display whose keys
  // come from the terminal reads one line from standard input here (the terminal echoes it;
  // at the end of input the line is empty) and returns true. False means the line is typed
  // key by key through WaitForKeys and echoed by the console (the headless key script).
  virtual bool ReadConsoleLine(std::string& line) {
    (void)line;
    return false;
  }

  // The system works without waiting for keys (a command file runs) and looks now and then:
  // a display that can be closed meanwhile (the window) closes now (RequestClose) if the user
  // asked for it. Must be cheap and keep every key typed for later.
  virtual void CheckClose() {}

  // What the system is doing besides waiting at the prompt, for the window's title bar (the
  // command file being run); empty at the prompt. Displays without a title ignore it.
  virtual void SetTitleDetail(std::string_view detail) { (void)detail; }
};

// The display chosen at start (set by StartPlatform).
Display& TheDisplay();

// Hands the end-of-run picture to the display, the first time only: graphics closing at the
// end of a run, or the process ending before that.
void EndOfRunOnce(const Screen& lastShown);

// The two displays.
std::unique_ptr<Display> MakeHeadlessDisplay(const std::string& keyScript, bool fromStdin,
                                             const std::string& screenshotPath);
std::unique_ptr<Display> MakeWindowDisplay(int scale, bool fullscreen,
                                           const std::string& screenshotPath);
// True when the window display can start (SDL video with a real driver).
bool WindowDisplayAvailable();

// Platform-internal. The zoom of every picture written (1 to 8).
int PictureZoom();
// Platform-internal. True while the system is in a wait that a batch passes (a pause or help
// page of a command file, with passPauses on): the display then gives a key by itself.
bool WaitPasses();
// Platform-internal. --watch: true when the watched file has been saved since the run began.
bool WatchedFileSaved();
// Platform-internal. Throws RunRestart when the watched file has been saved and the system
// waits at the prompt or in a pause (any other wait restarts when its command ends).
void RestartIfSavedInWait();

// Platform-internal. The user closed the window: runs the program's close handler (see
// SetCloseHandler), or ends the run when none is set. Once only: a later request returns.
void RequestClose();
// A stop signal (SIGTERM, SIGHUP, SIGINT) has arrived; ServeStopRequest then closes as the
// window's close does. Every place that waits looks, so a signal ends the run where it waits.
bool StopRequested();
void ServeStopRequest();
// Replaces the chosen display (StartPlatform uses it; tests install a display of their own).
void InstallDisplay(std::unique_ptr<Display> display);

}  // namespace platform
