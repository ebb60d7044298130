// Child programs on the text screen: the child runs in a pseudo-terminal whose screen, a fixed
// 80 x 25 libvterm terminal, is copied cell by cell onto the emulated text screen; keys from the
// console are turned into the bytes a terminal sends.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/cp437.h"
#include "platform/crt.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/dos_internal.h"
#include "platform/keys.h"
#include "platform/screen.h"

namespace dos {

namespace {

using platform::kTextColumns;
using platform::kTextRows;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kPromptMark = "[QX] ";
// The longest a scripted key waits for the child's output to pause.
constexpr auto kLongestQuietWait = std::chrono::seconds(1);

// ANSI colour numbers and EGA colour numbers are the same eight colours in another order; the
// table is its own inverse.
constexpr std::array<std::uint8_t, 8> kAnsiEga = {0, 4, 2, 6, 1, 5, 3, 7};

// The child of the running Exec, for the termination hook when the run ends meanwhile.
pid_t g_child = -1;
ExitProc g_savedExitProc = nullptr;
bool g_hookInstalled = false;

// Ends the child and everything it started in its session, then collects it.
void EndChild() {
  if (g_child <= 0) return;
  kill(-g_child, SIGHUP);
  kill(g_child, SIGHUP);
  for (int i = 0; i < 50; ++i) {
    if (waitpid(g_child, nullptr, WNOHANG) == g_child) {
      g_child = -1;
      return;
    }
    usleep(10000);
  }
  kill(-g_child, SIGKILL);
  kill(g_child, SIGKILL);
  waitpid(g_child, nullptr, 0);
  g_child = -1;
}

// The run ends while a child runs (the window closed, a fatal stop): the child must not stay.
void ExecExitHook() {
  SetExitProc(g_savedExitProc);
  g_hookInstalled = false;
  EndChild();
}

void AtProcessExit() { EndChild(); }

}  // namespace

void ResetExec() {
  EndChild();
  g_savedExitProc = nullptr;
  g_hookInstalled = false;
}

namespace {

// The byte that shows a cell's character, '?' where code page 437 has none.
std::uint8_t CellByte(std::uint32_t c) {
  if (c == 0) return ' ';
  std::uint8_t byte = '?';
  return platform::UnicodeToCp437(c, byte) ? byte : '?';
}

int NearestEga(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t p = platform::kPalette[i];
    const long dr = static_cast<long>((p >> 16) & 0xFF) - r, dg = static_cast<long>((p >> 8) & 0xFF) - g,
               db = static_cast<long>(p & 0xFF) - b;
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

void WriteAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd p{fd, POLLOUT, 0};
        poll(&p, 1, 50);
        continue;
      }
      return;   // the child is gone; what it did not read is lost with it
    }
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

// The terminal between the child and the text screen.
class Terminal {
 public:
  explicit Terminal(std::uint8_t defaultAttr) : defaultAttr_(defaultAttr) {}
  ~Terminal() {
    if (vt_) vterm_free(vt_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool Create() {
    vt_ = vterm_new(kTextRows, kTextColumns);
    if (!vt_) return false;
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    // The bell sounds; resize requests and the rest are ignored (the screen stays 80 x 25).
    static const VTermScreenCallbacks callbacks = [] {
      VTermScreenCallbacks c{};
      c.bell = [](void*) {
        platform::TheDisplay().Tone();
        return 1;
      };
      return c;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_reset(screen_, 1);
    vterm_state_set_bold_highbright(vterm_obtain_state(vt_), 1);
    return true;
  }

  // Bytes the terminal sends to the child go to `fd` (keys, replies to queries).
  void SendTo(int fd) {
    fd_ = fd;
    vterm_output_set_callback(vt_, &Terminal::Output, this);
  }

  // Starts from what the text screen shows, so the caller's lines scroll away with the child's.
  void Load(const platform::Screen& s) {
    std::string bytes;
    for (int row = 0; row < kTextRows; ++row) {
      bytes += "\x1b[" + std::to_string(row + 1) + ";1H";
      int lastAttr = -1;
      for (int col = 0; col < kTextColumns; ++col) {
        const platform::TextCell& cell = s.cells[row * kTextColumns + col];
        if (cell.attr != lastAttr) {
          lastAttr = cell.attr;
          if (cell.attr == defaultAttr_) {
            bytes += "\x1b[0m";
          } else {
            const int fg = cell.attr & 0x0F, bg = (cell.attr >> 4) & 0x07;
            bytes += "\x1b[0;" + std::to_string((fg >= 8 ? 90 : 30) + kAnsiEga[fg & 7]) + ";" +
                     std::to_string(40 + kAnsiEga[bg]) + "m";
          }
        }
        const std::uint8_t ch = cell.ch;
        platform::AppendUtf8(bytes, ch == 0 ? ' ' : platform::kCp437ToUnicode[ch]);
      }
    }
    bytes += "\x1b[0m\x1b[" + std::to_string(s.cursorRow + 1) + ";" +
             std::to_string(s.cursorColumn + 1) + "H";
    vterm_input_write(vt_, bytes.data(), bytes.size());
  }

  void Input(const char* data, std::size_t length) { vterm_input_write(vt_, data, length); }

  // The terminal's cells and cursor onto the text screen.
  void Show(platform::Screen& s) const {
    for (int row = 0; row < kTextRows; ++row) {
      for (int col = 0; col < kTextColumns; ++col) {
        VTermScreenCell cell{};
        platform::TextCell& out = s.cells[row * kTextColumns + col];
        if (!vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell)) continue;
        out.ch = CellByte(cell.chars[0]);
        out.attr = Attribute(cell);
      }
    }
    VTermPos cursor{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &cursor);
    s.cursorRow = cursor.row < 0 ? 0 : (cursor.row >= kTextRows ? kTextRows - 1 : cursor.row);
    s.cursorColumn = cursor.col < 0 ? 0 : (cursor.col >= kTextColumns ? kTextColumns - 1 : cursor.col);
    ++s.textWrites;
  }

  void Key(VTermKey key) { vterm_keyboard_key(vt_, key, VTERM_MOD_NONE); }

 private:
  static void Output(const char* s, std::size_t length, void* user) {
    WriteAll(static_cast<Terminal*>(user)->fd_, s, length);
  }

  int Colour(VTermColor c, bool foreground, bool bold) const {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) {
      const int base = foreground ? (defaultAttr_ & 0x0F) : ((defaultAttr_ >> 4) & 0x07);
      return foreground && bold ? (base | 8) : base;
    }
    if (VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx < 16)
      return kAnsiEga[c.indexed.idx & 7] | (c.indexed.idx & 8);
    vterm_screen_convert_color_to_rgb(screen_, &c);
    return NearestEga(c.rgb.red, c.rgb.green, c.rgb.blue);
  }

  std::uint8_t Attribute(const VTermScreenCell& cell) const {
    int fg = Colour(cell.fg, true, cell.attrs.bold);
    int bg = Colour(cell.bg, false, false) & 0x07;
    if (cell.attrs.reverse) {
      const int t = fg & 0x07;
      fg = bg;
      bg = t;
    }
    return static_cast<std::uint8_t>((bg << 4) | (fg & 0x0F));
  }

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int fd_ = -1;
  std::uint8_t defaultAttr_;
};

// A code page 437 key from the console as the bytes a terminal sends.
void SendKey(int fd, std::uint8_t key) {
  std::string bytes;
  switch (key) {
    case crt::kEnter: bytes = "\r"; break;
    case crt::kBackspace: bytes = "\x7f"; break;
    default:
      if (key < 0x20) bytes = std::string(1, static_cast<char>(key));   // Esc, Tab, Ctrl-C, ...
      else platform::AppendUtf8(bytes, platform::kCp437ToUnicode[key]);
  }
  WriteAll(fd, bytes.data(), bytes.size());
}

void SendExtendedKey(Terminal& terminal, std::uint8_t scan) {
  switch (scan) {
    case crt::kHome: terminal.Key(VTERM_KEY_HOME); break;
    case crt::kUp: terminal.Key(VTERM_KEY_UP); break;
    case crt::kPgUp: terminal.Key(VTERM_KEY_PAGEUP); break;
    case crt::kLeft: terminal.Key(VTERM_KEY_LEFT); break;
    case crt::kRight: terminal.Key(VTERM_KEY_RIGHT); break;
    case crt::kEnd: terminal.Key(VTERM_KEY_END); break;
    case crt::kDown: terminal.Key(VTERM_KEY_DOWN); break;
    case crt::kPgDn: terminal.Key(VTERM_KEY_PAGEDOWN); break;
    case crt::kIns: terminal.Key(VTERM_KEY_INS); break;
    case crt::kDel: terminal.Key(VTERM_KEY_DEL); break;
    default:
      if (scan >= crt::kF1 && scan <= crt::kF10)
        terminal.Key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(scan - crt::kF1 + 1)));
      break;   // keys a terminal has no sequence for are not sent
  }
}

std::string BaseName(std::string_view program) {
  const auto slash = program.rfind('/');
  return std::string(slash == std::string_view::npos ? program : program.substr(slash + 1));
}

// Replaces or adds NAME=value.
void SetVariable(std::vector<std::string>& env, std::string_view name, const std::string& value) {
  const std::string prefix = std::string(name) + "=";
  for (auto& e : env)
    if (e.compare(0, prefix.size(), prefix) == 0) {
      e = prefix + value;
      return;
    }
  env.push_back(prefix + value);
}

std::string Variable(const std::vector<std::string>& env, std::string_view name, bool& found) {
  const std::string prefix = std::string(name) + "=";
  for (const auto& e : env)
    if (e.compare(0, prefix.size(), prefix) == 0) {
      found = true;
      return e.substr(prefix.size());
    }
  found = false;
  return {};
}

// Interactive bash sets its prompt from its rc files; ours reads the user's and then keeps
// the mark at the end of whatever prompt they set. It reaches bash through a pipe (bash reads
// /dev/fd/N), so no temporary folder is needed: a missing or unusable TMPDIR changes nothing.
// The rc text closes the pipe's descriptor when it is done, so the shell's children never
// inherit it. Returns the read end, or -1.
int BashRcPipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  const std::string fd = std::to_string(fds[0]);
  std::string rc = "if [ -f \"$HOME/.bashrc\" ]; then . \"$HOME/.bashrc\"; fi\n"
                   "__grapheos_mark() {\n"
                   "  case \"$PS1\" in\n"
                   "    *'" + std::string(kPromptMark) + "'*) ;;\n"
                   "    *) PS1=\"${PS1}" + std::string(kPromptMark) + "\" ;;\n"
                   "  esac\n"
                   "}\n"
                   "PROMPT_COMMAND=\"${PROMPT_COMMAND:+${PROMPT_COMMAND%;};}__grapheos_mark\"\n"
                   "exec " + fd + "<&-\n";
  // Far below a pipe's capacity: written whole before the child starts.
  const bool written = write(fds[1], rc.data(), rc.size()) == static_cast<ssize_t>(rc.size());
  close(fds[1]);
  if (!written) {
    close(fds[0]);
    return -1;
  }
  return fds[0];
}

int ErrorFromErrno(int error) { return error == ENOMEM || error == E2BIG ? 8 : 2; }

// A program named by its path that is no file this user may run: the error its start would
// give, known without a terminal made and a child started only to fail (starting a child
// copies the whole process). A name without a path is searched for by the start itself.
int MissingProgramError(const std::string& path) {
  if (path.find('/') == std::string::npos) return 0;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return ErrorFromErrno(errno);
  if (!S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0) return 2;
  return 0;
}

}  // namespace

int Exec(std::string_view program, const std::vector<std::string>& environment) {
  if (program.empty()) return 2;
  if (const int error = MissingProgramError(std::string(program))) return error;

  platform::Screen& screen = platform::TheScreen();
  const int cursorIndex = screen.cursorRow * kTextColumns + screen.cursorColumn;
  const std::uint8_t defaultAttr =
      cursorIndex >= 0 && cursorIndex < kTextColumns * kTextRows ? screen.cells[cursorIndex].attr
                                                                 : 0x07;
  Terminal terminal(defaultAttr);
  if (!terminal.Create()) return 8;
  terminal.Load(screen);

  // What the child is started with.
  const std::string path(program);
  const std::string base = BaseName(program);
  std::vector<std::string> env = environment;
  SetVariable(env, "TERM", "xterm");
  std::vector<std::string> args = {base};
  int rcPipe = -1;   // the rc text for bash; closed by the parent once the child has it
  if (base == "bash") {
    rcPipe = BashRcPipe();
    if (rcPipe >= 0) {
      args.push_back("--rcfile");
      args.push_back("/dev/fd/" + std::to_string(rcPipe));
    }
    args.push_back("-i");
  } else {
    bool found = false;
    std::string ps1 = Variable(env, "PS1", found);
    if (!found) ps1 = "$ ";
    if (ps1.find(kPromptMark) == std::string::npos) SetVariable(env, "PS1", ps1 + std::string(kPromptMark));
  }
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  // A close-on-exec pipe tells whether the program started: it closes unread on success and
  // carries errno when exec fails.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    if (rcPipe >= 0) close(rcPipe);
    return 8;
  }
  winsize size{};
  size.ws_row = kTextRows;
  size.ws_col = kTextColumns;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) {
    const int error = errno;
    close(report[0]);
    close(report[1]);
    if (rcPipe >= 0) close(rcPipe);
    return error == ENOMEM || error == EAGAIN ? 8 : 2;
  }
  if (pid == 0) {
    close(report[0]);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    if (rcPipe >= 0) fcntl(rcPipe, F_SETFD, 0);   // the one descriptor the shell inherits
    execvpe(path.c_str(), argv.data(), envp.data());
    const int error = errno;
    ssize_t ignored = write(report[1], &error, sizeof error);
    (void)ignored;
    _exit(127);
  }
  close(report[1]);
  int childError = 0;
  ssize_t got;
  do got = read(report[0], &childError, sizeof childError);
  while (got < 0 && errno == EINTR);
  close(report[0]);
  if (rcPipe >= 0) close(rcPipe);
  if (got == static_cast<ssize_t>(sizeof childError)) {
    waitpid(pid, nullptr, 0);
    close(master);
    return ErrorFromErrno(childError);
  }

  g_child = pid;
  if (!g_hookInstalled) {
    g_savedExitProc = GetExitProc();
    SetExitProc(&ExecExitHook);
    g_hookInstalled = true;
  }
  static const bool atExitRegistered = std::atexit(&AtProcessExit) == 0;
  (void)atExitRegistered;

  terminal.SendTo(master);
  const int quietMillis = platform::TheDisplay().ChildQuietMillis();
  const auto started = Clock::now();
  auto lastOutput = started;
  auto lastKeyCheck = Clock::time_point{};
  auto busySince = started;  // when the child's output began to flow since the last key
  bool busy = false;         // the child has written since the last key
  bool heard = false;        // the child has written something (its prompt, as a rule)
  bool hungUp = false;       // the terminal had no reader left: read seldom, never spin
  bool running = true;
  std::array<char, 65536> buffer;

  auto readOutput = [&](int timeoutMillis) {
    // After a hang-up poll reports it at once, every time: sleep instead of spinning (what a
    // child still writes is read all the same).
    if (hungUp && timeoutMillis > 0) poll(nullptr, 0, timeoutMillis);
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, hungUp ? 0 : timeoutMillis) <= 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR)))
      return false;
    const ssize_t n = read(master, buffer.data(), buffer.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
    hungUp = n <= 0;
    if (hungUp) return false;
    terminal.Input(buffer.data(), static_cast<std::size_t>(n));
    terminal.Show(screen);
    lastOutput = Clock::now();
    if (!busy) busySince = lastOutput;
    busy = heard = true;
    return true;
  };

  while (running) {
    // A stop signal ends the run here, the child with it (the termination hook).
    platform::ServeStopRequest();
    const bool output = readOutput(10);
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      g_child = -1;
      // What the child wrote last is still shown; a background job that goes on writing
      // does not hold the return up.
      const auto drainEnd = Clock::now() + std::chrono::milliseconds(100);
      while (Clock::now() < drainEnd && readOutput(0)) {
      }
      break;
    }
    const auto now = Clock::now();
    // A scripted key waits until the child has spoken and then fallen quiet: a shell that
    // reads its start-up files in silence must not get its first key before its prompt
    // (unless it stays silent for good).
    // A child that never falls quiet (a job that prints without pause) gets the key after a
    // second of continuous output, so a script still reaches its end.
    const bool startedUp = heard || now - started >= std::chrono::seconds(3);
    const bool quiet = quietMillis == 0 ||
                       (startedUp && (now - lastOutput >= std::chrono::milliseconds(quietMillis) ||
                                      (busy && now - busySince >= kLongestQuietWait)));
    // While output floods in, the keyboard (and the display) is still looked at now and then.
    const bool due = !output || now - lastKeyCheck >= std::chrono::milliseconds(50);
    if (!quiet || !due) continue;
    lastKeyCheck = now;
    if (!crt::KeyPressed()) continue;
    const std::uint8_t key = crt::ReadKey();
    if (key != 0) {
      SendKey(master, key);
    } else if (crt::KeyPressed()) {
      SendExtendedKey(terminal, crt::ReadKey());
    }
    // The child's answer to a key is awaited from the moment it was sent.
    lastOutput = Clock::now();
    busy = false;
  }

  close(master);
  if (g_hookInstalled && GetExitProc() == &ExecExitHook) {
    SetExitProc(g_savedExitProc);
    g_hookInstalled = false;
  }
  return 0;
}

}  // namespace dos
