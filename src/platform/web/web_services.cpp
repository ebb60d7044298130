// What the browser build's platform has instead of the desktop's child programs and PNG
// writer: the page has no command processor to start, and its pictures are made by the page
// from the canvas.
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"
#include "platform/dos_internal.h"
#include "platform/deck.h"
#include "platform/display.h"
#include "platform/session.h"
#include "platform/shot.h"

namespace dos {

// No program can be started in a browser: the command processor is not found (DOS error 2),
// as any failed start reports it.
int Exec(std::string_view, const std::vector<std::string>&) { return 2; }

// No child is ever left for a new run to end.
void ResetExec() {}

}  // namespace dos

namespace platform {

// The page saves pictures itself (from the canvas); the browser build writes no shot files.
bool WritePng(const Screen&, const std::string&, int) { return false; }
bool WriteTextShot(const Screen&, const std::string&) { return false; }
bool WriteShot(const Screen&, const std::string&, int) { return false; }
bool WriteHandout(const std::string&, const std::vector<HandoutPage>&) { return false; }

// The page has no files to watch: --watch is the desktop's.
bool WatchFile(const std::string&) {
  errno = ENOSYS;
  return false;
}
bool Watching() { return false; }
bool WatchedFileSaved() { return false; }
void ForgetSave() {}

}  // namespace platform
