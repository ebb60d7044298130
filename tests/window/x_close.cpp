// Kept apart from the tests: Xlib's macros (None, Bool, Status) do not mix with GoogleTest.
// The library is opened at run time, so the tests need no X development files to link.
#include "window/x_close.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdlib>

namespace windowtest {

bool SendCloseRequest(const std::string& display, const std::string& window) {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (x11 == nullptr) return false;
  using OpenFn = Display* (*)(const char*);
  using AtomFn = Atom (*)(Display*, const char*, int);
  using SendFn = int (*)(Display*, Window, int, long, XEvent*);
  using SyncFn = int (*)(Display*, int);
  using CloseFn = int (*)(Display*);
  const auto open = reinterpret_cast<OpenFn>(dlsym(x11, "XOpenDisplay"));
  const auto atom = reinterpret_cast<AtomFn>(dlsym(x11, "XInternAtom"));
  const auto send = reinterpret_cast<SendFn>(dlsym(x11, "XSendEvent"));
  const auto sync = reinterpret_cast<SyncFn>(dlsym(x11, "XSync"));
  const auto close = reinterpret_cast<CloseFn>(dlsym(x11, "XCloseDisplay"));
  bool sent = false;
  if (open && atom && send && sync && close) {
    if (Display* d = open(display.c_str())) {
      const Window target = std::strtoul(window.c_str(), nullptr, 10);
      XEvent event{};
      event.xclient.type = ClientMessage;
      event.xclient.window = target;
      event.xclient.message_type = atom(d, "WM_PROTOCOLS", False);
      event.xclient.format = 32;
      event.xclient.data.l[0] = static_cast<long>(atom(d, "WM_DELETE_WINDOW", False));
      event.xclient.data.l[1] = CurrentTime;
      sent = send(d, target, False, NoEventMask, &event) != 0;
      sync(d, False);
      close(d);
    }
  }
  dlclose(x11);
  return sent;
}

}  // namespace windowtest
