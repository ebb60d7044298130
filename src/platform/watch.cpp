// --watch on Linux: inotify on the folder of the file, so that a file written in place and
// one renamed onto it are both seen.
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/display.h"
#include "platform/session.h"

namespace platform {

namespace {

struct Watch {
  int fd = -1;               // inotify, watching the folder of the --watch file
  std::string name;          // the file's name in that folder
  bool saved = false;        // a save seen and not yet acted on
};

Watch& TheWatch() {
  static Watch watch;
  return watch;
}

}  // namespace

bool WatchFile(const std::string& path) {
  Watch& watch = TheWatch();
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  watch.name = slash == std::string::npos ? path : path.substr(slash + 1);
  const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return false;
  // Written and closed in place, or another file renamed onto it.
  if (inotify_add_watch(fd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return false;
  }
  watch.fd = fd;
  return true;
}

bool Watching() { return TheWatch().fd >= 0; }

bool WatchedFileSaved() {
  Watch& watch = TheWatch();
  if (watch.fd < 0) return false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t got = read(watch.fd, buffer, sizeof buffer);
    if (got <= 0) break;   // EAGAIN: nothing more now
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && watch.name == event->name) watch.saved = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return watch.saved;
}

void ForgetSave() { TheWatch().saved = false; }

}  // namespace platform
