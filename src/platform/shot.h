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

}  // namespace platform
