// The display chosen once at start, the close handler and the end-of-run picture.
#include "platform/session.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/crt.h"
#include "platform/deck.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/keyscript.h"
#include "platform/shot.h"

namespace platform {

namespace {

struct Session {
  std::unique_ptr<Display> display;
  bool headless = true;             // until StartPlatform says otherwise
  CloseHandler closeHandler = nullptr;
  bool endOfRunDone = false;
  int zoom = 1;
  bool passPauses = false;
  KeyWait wait = KeyWait::None;     // the innermost KeyWaitScope
  bool waitPasses = false;          // it passes in a batch
  int watchFd = -1;                 // inotify, watching the folder of the --watch file
  std::string watchName;            // the file's name in that folder
  bool saved = false;               // a save seen and not yet acted on
};

// The stop signals: SIGTERM, SIGHUP and SIGINT end a run as closing the window does. The
// handler only notes the signal; the run ends at the next place that looks (every wait for a
// key, the shell's loop, every line of a command file). Until a close handler is set (before
// the run can end in order) and after the run is reset, a stop signal ends the process at
// once, as it always did.
constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT};
volatile std::sig_atomic_t StopSignal = 0;
volatile std::sig_atomic_t StopArmed = 0;
bool Closing = false;

void OnStopSignal(int signal) {
  if (!StopArmed) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  StopSignal = signal;
}

void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;   // the run goes on to the next place that looks
  for (int signal : kStopSignals) sigaction(signal, &action, nullptr);
}

// Never destroyed: the display is still needed by the termination hooks at process exit.
Session& TheSession() {
  static Session* session = new Session;
  return *session;
}

// The keys file is text of the key script; its line ends are Enter.
std::string ReadKeysFile(const std::string& path) {
  std::string script, error;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) error = std::strerror(errno);
  const bool read = fd >= 0 && ReadKeyScript(fd, script, error);
  if (fd >= 0) close(fd);
  if (!read) {
    std::fflush(stdout);
    std::fprintf(stderr, "grapheos: cannot read the keys file %s: %s\n", path.c_str(), error.c_str());
    std::exit(2);
  }
  return script;
}

}  // namespace

void SecureStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open takes the lowest free descriptor: this one.
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) close(opened);
  }
}

void StartPlatform(const DisplayOptions& options) {
  InstallStopSignals();
  Session& session = TheSession();
  session.headless = options.headless;
  session.endOfRunDone = false;
  session.zoom = options.zoom;
  session.passPauses = options.passPauses;
  StartDeck({options.slidesPattern, options.handoutPath, options.zoom});
  if (options.headless) {
    if (!options.keyScriptFile.empty()) {
      session.display =
          MakeHeadlessDisplay(ReadKeysFile(options.keyScriptFile), false, options.screenshotPath);
    } else {
      session.display = MakeHeadlessDisplay(options.keyScript, !options.keyScriptGiven,
                                            options.screenshotPath);
    }
  } else {
    session.display = MakeWindowDisplay(options.scale, options.fullscreen,
                                        options.screenshotPath);
  }
}

void ResetPlatform() {
  dos::ResetServices();
  crt::ResetConsole();
  gfx::ResetGraphics();
  Session& session = TheSession();
  session.closeHandler = nullptr;
  session.endOfRunDone = false;
  session.wait = KeyWait::None;
  session.waitPasses = false;
  RestartDeck();   // a fresh run numbers its slides from 1 again
  StopArmed = 0;
  StopSignal = 0;
  Closing = false;
}

bool DisplayAvailable() {
  const Session& session = TheSession();
  if (session.headless) return true;
  return session.display != nullptr && WindowDisplayAvailable();
}

Display& TheDisplay() {
  Session& session = TheSession();
  // Without a chosen display (a display that could not be made, or a test that chose none)
  // the keyboard is an empty key script: nothing is shown and no key ever comes.
  if (!session.display) session.display = MakeHeadlessDisplay({}, false, {});
  return *session.display;
}

void InstallDisplay(std::unique_ptr<Display> display) {
  TheSession().display = std::move(display);
  TheSession().endOfRunDone = false;
}

void SetTitleDetail(std::string_view detail) {
  NoteDeckSource(detail);
  // Only a display already chosen has a title; none is made for it.
  if (Session& session = TheSession(); session.display) session.display->SetTitleDetail(detail);
}

void SetCloseHandler(CloseHandler handler) {
  TheSession().closeHandler = handler;
  StopArmed = handler != nullptr;
}

bool StopRequested() { return StopSignal != 0; }

void ServeStopRequest() {
  if (StopSignal != 0) RequestClose();
}

void RequestClose() {
  // The orderly end reads no keys, but a display it closes may still look: one end is enough.
  if (Closing) return;
  Closing = true;
  if (CloseHandler handler = TheSession().closeHandler) {
    handler();
  } else {
    dos::Halt(0);
  }
}

void EndOfRunOnce(const Screen& lastShown) {
  Session& session = TheSession();
  if (session.endOfRunDone) return;
  session.endOfRunDone = true;
  TheDisplay().EndOfRun(lastShown);
  FinishDeck(lastShown);
}

int PictureZoom() { return TheSession().zoom; }

bool WaitPasses() {
  const Session& session = TheSession();
  return session.passPauses && session.wait != KeyWait::None && session.waitPasses;
}

KeyWaitScope::KeyWaitScope(KeyWait kind, bool fromCommandFile)
    : outerKind_(TheSession().wait), outerPasses_(TheSession().waitPasses) {
  Session& session = TheSession();
  session.wait = kind;
  session.waitPasses = fromCommandFile && kind != KeyWait::Prompt;
  // The screen now is the screen the wait shows: the pause's message row included.
  if (kind == KeyWait::Pause) TakeSlide(TheScreen());
}

KeyWaitScope::~KeyWaitScope() {
  Session& session = TheSession();
  session.wait = outerKind_;
  session.waitPasses = outerPasses_;
}

bool WatchFile(const std::string& path) {
  Session& session = TheSession();
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  session.watchName = slash == std::string::npos ? path : path.substr(slash + 1);
#ifdef __EMSCRIPTEN__
  // A page cannot see the user's files change.
  (void)folder;
  errno = ENOSYS;
  return false;
#else
  const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return false;
  // Written and closed in place, or another file renamed onto it.
  if (inotify_add_watch(fd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return false;
  }
  session.watchFd = fd;
  return true;
#endif
}

bool Watching() { return TheSession().watchFd >= 0; }

bool WatchedFileSaved() {
  Session& session = TheSession();
  if (session.watchFd < 0) return false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t got = read(session.watchFd, buffer, sizeof buffer);
    if (got <= 0) break;   // EAGAIN: nothing more now
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && session.watchName == event->name) session.saved = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return session.saved;
}

void RestartIfSaved() {
  if (!WatchedFileSaved()) return;
  TheSession().saved = false;
  throw RunRestart{};
}

void RestartIfSavedInWait() {
  const KeyWait wait = TheSession().wait;
  if (wait == KeyWait::Prompt || wait == KeyWait::Pause) RestartIfSaved();
}

void NoteCommentLine(std::string_view text) { NoteDeckComment(text); }

// Output the run was asked for and could not write: the run goes on, its exit code says so.
namespace {
bool g_outputFailed = false;
}  // namespace

void ReportOutputFailure(const std::string& message) {
  g_outputFailed = true;
  std::fflush(stdout);
  std::fprintf(stderr, "grapheos: %s\n", message.c_str());
}

bool WriteRequestedShot(const Screen& screen, const std::string& path) {
  if (WriteShot(screen, path, PictureZoom())) return true;
  ReportOutputFailure("cannot write the shot " + path);
  return false;
}

int FinalExitCode(int code) {
  // Standard output carries the information screen, the closing lines and the exit report:
  // what it could not take is lost, and the run says so.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::clearerr(stdout);
    ReportOutputFailure("cannot write to standard output");
  }
  return code == 0 && g_outputFailed ? 1 : code;
}

}  // namespace platform
