// Operations not built yet. Each moves out of this file when it is built.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "platform/session.h"
#include <cstdlib>

namespace platform {

void StartPlatform(const DisplayOptions& options) {}
bool DisplayAvailable() { return {}; }

}  // namespace platform
