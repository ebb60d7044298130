// Operations not built yet. Each moves out of this file when it is built.
#include "platform/screen.h"
namespace platform {
Screen& TheScreen() { static Screen s; return s; }
void RenderScreen(const Screen&, std::span<std::uint8_t, kScreenWidth * kScreenHeight>) {}
}  // namespace platform
