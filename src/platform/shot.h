// Screenshots of the emulated screen: a 640 x 350 indexed PNG of the screen as shown, or its
// text (the 25 text rows in text mode; the lines of text the system noted in graphics mode).
#pragma once

#include <string>

#include "platform/screen.h"

namespace platform {

bool WritePng(const Screen& screen, const std::string& path);
bool WriteTextShot(const Screen& screen, const std::string& path);
// By the path's ending: .png or .txt.
bool WriteShot(const Screen& screen, const std::string& path);

// A picture the run was asked for (--screenshot, {Shot}): written by WriteShot, or else its
// message goes to standard error at once and the run goes on, to end with exit code 1 unless
// another code applies (see FinalExitCode). False when it could not be written.
bool WriteRequestedShot(const Screen& screen, const std::string& path);

// Marks the run as one that failed to write what it was asked for: its exit code becomes 1
// unless another code applies. `message` goes to standard error.
void ReportOutputFailure(const std::string& message);

// The exit code the process ends with: `code`, or 1 in place of 0 when an output failure was
// reported during the run or standard output could not take what was written to it.
int FinalExitCode(int code);

}  // namespace platform
