// Asks a window to close as a window manager's close button does (WM_DELETE_WINDOW).
#pragma once

#include <string>

namespace windowtest {

// `window` is the id xdotool names; false when the X library or the display is missing.
bool SendCloseRequest(const std::string& display, const std::string& window);

}  // namespace windowtest
