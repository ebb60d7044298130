// The display chosen once at start, the close handler and the end-of-run picture.
#include "platform/session.h"

#include <fcntl.h>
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
  int waitDepth = 0;                // KeyWaitScopes open
  bool waitPasses = false;          // the innermost one passes in a batch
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
  return session.passPauses && session.waitDepth > 0 && session.waitPasses;
}

KeyWaitScope::KeyWaitScope(KeyWait kind, bool fromCommandFile) {
  Session& session = TheSession();
  ++session.waitDepth;
  session.waitPasses = fromCommandFile;
  // The screen now is the screen the wait shows: the pause's message row included.
  if (kind == KeyWait::Pause) TakeSlide(TheScreen());
}

KeyWaitScope::~KeyWaitScope() {
  Session& session = TheSession();
  if (--session.waitDepth == 0) session.waitPasses = false;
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
