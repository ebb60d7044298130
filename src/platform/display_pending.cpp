// Operations not built yet. Each moves out of this file when it is built.
#include <cstdlib>
#include "platform/display.h"
#include "platform/session.h"
#include "platform/shot.h"
namespace platform {
Display& TheDisplay() { std::abort(); }
void EndOfRunOnce(const Screen&) {}
std::unique_ptr<Display> MakeHeadlessDisplay(const std::string&, bool, const std::string&) { return nullptr; }
void SetCloseHandler(CloseHandler) {}
bool WritePng(const Screen&, const std::string&) { return false; }
bool WriteTextShot(const Screen&, const std::string&) { return false; }
bool WriteShot(const Screen&, const std::string&) { return false; }
}  // namespace platform
