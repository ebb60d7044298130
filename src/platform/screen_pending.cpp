// Operations not built yet. Each moves out of this file when it is built.
#include <cstdlib>
#include "platform/display.h"
#include "platform/screen.h"
namespace platform {
Screen& TheScreen() { static Screen s; return s; }
void RenderScreen(const Screen&, std::span<std::uint8_t, kScreenWidth * kScreenHeight>) {}
Display& TheDisplay() { std::abort(); }
}  // namespace platform
namespace platform {
void EndOfRunOnce(const Screen&) {}
std::unique_ptr<Display> MakeHeadlessDisplay(const std::string&, bool, const std::string&) { return nullptr; }
std::unique_ptr<Display> MakeWindowDisplay(int, bool, const std::string&) { return nullptr; }
bool WindowDisplayAvailable() { return false; }
}  // namespace platform
