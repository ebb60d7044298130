// Operations not built yet. Each moves out of this file when it is built.
#include "platform/display.h"
#include "platform/dos.h"
namespace platform {
std::unique_ptr<Display> MakeWindowDisplay(int, bool, const std::string&) { return nullptr; }
bool WindowDisplayAvailable() { return false; }
}  // namespace platform
namespace dos {
int Exec(std::string_view, const std::vector<std::string>&) { return 2; }
}  // namespace dos
