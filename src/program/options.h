// This port's own start-up options (the "--" parameters) that the system reads after start.
// The display options go to the platform; what is left lives here.
#pragma once

#include <string>

namespace grapheos {

// --run FILE: a command file to run once the interpreter starts, as the user had typed
// ld FILE at the first prompt; empty when the option was not given.
inline std::string RunFile;
// With --run: the run ends when the file has finished (as quit), and a rejected line ends it
// with its message on standard error and exit code 1. Batch rendering wants this; the window
// display may set it false so that the prompt waits after the file.
inline bool RunFileThenQuit = true;

}  // namespace grapheos
