// The window display: the emulated screen in an SDL2 window at 4:3, as an EGA monitor showed
// it, keys from the window as DOS key codes, the beep as a short tone. The screen becomes
// colour only here, and only when the system waits for a key.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/keys.h"
#include "platform/session.h"
#include "platform/shot.h"

namespace platform {

namespace {

constexpr const char* kTitle = "grapheos";
constexpr int kMinVerticalScale = 1;
constexpr int kWatchMillis = 20;   // how often a wait looks for a save of the watched file
constexpr int kStopLookMillis = 100;   // how often a wait for a key looks for a stop signal

// The 4:3 width of a picture of the given height.
int FourThirdsWidth(int height) { return (height * 4 + 1) / 3; }

bool UserChose(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Video may only start with a driver that shows something: SDL would otherwise fall back to
// its invisible offscreen driver.
bool StartVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  // An empty variable would let SDL try every driver; the hint then has to override it.
  if (!UserChose("SDL_VIDEODRIVER")) {
    // Wayland's library complains on the terminal when it has nowhere to look for a server.
    const bool wayland = UserChose("WAYLAND_DISPLAY") || UserChose("XDG_RUNTIME_DIR");
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, wayland ? "x11,wayland,kmsdrm" : "x11,kmsdrm",
                            SDL_HINT_OVERRIDE);
  }
  // SIGINT and SIGTERM are the session's stop signals (SIGHUP too), not SDL's quit events.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
      std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "evdev") == 0) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}


// Scan codes of the extended keys, as the PC keyboard gives them after a 0.
struct ExtendedKey {
  SDL_Keycode key;
  std::uint8_t scan;
};
constexpr std::array<ExtendedKey, 20> kExtendedKeys = {{
    {SDLK_HOME, crt::kHome}, {SDLK_UP, crt::kUp}, {SDLK_PAGEUP, crt::kPgUp},
    {SDLK_LEFT, crt::kLeft}, {SDLK_RIGHT, crt::kRight}, {SDLK_END, crt::kEnd},
    {SDLK_DOWN, crt::kDown}, {SDLK_PAGEDOWN, crt::kPgDn}, {SDLK_INSERT, crt::kIns},
    {SDLK_DELETE, crt::kDel}, {SDLK_F1, crt::kF1}, {SDLK_F2, crt::kF1 + 1},
    {SDLK_F3, crt::kF1 + 2}, {SDLK_F4, crt::kF1 + 3}, {SDLK_F5, crt::kF1 + 4},
    {SDLK_F6, crt::kF1 + 5}, {SDLK_F7, crt::kF1 + 6}, {SDLK_F8, crt::kF1 + 7},
    {SDLK_F9, crt::kF1 + 8}, {SDLK_F10, crt::kF10},
}};
// The keypad with Num Lock off: the same keys as the grey ones.
constexpr std::array<ExtendedKey, 10> kKeypadKeys = {{
    {SDLK_KP_7, crt::kHome}, {SDLK_KP_8, crt::kUp}, {SDLK_KP_9, crt::kPgUp},
    {SDLK_KP_4, crt::kLeft}, {SDLK_KP_6, crt::kRight}, {SDLK_KP_1, crt::kEnd},
    {SDLK_KP_2, crt::kDown}, {SDLK_KP_3, crt::kPgDn}, {SDLK_KP_0, crt::kIns},
    {SDLK_KP_PERIOD, crt::kDel},
}};

class WindowDisplay final : public Display {
 public:
  WindowDisplay(int scale, bool fullscreen, const std::string& screenshotPath)
      : scale_(scale), fullscreen_(fullscreen), screenshotPath_(screenshotPath) {
    // Test hook: one line per picture put on the window, to show that drawing never presents.
    if (const char* log = std::getenv("GRAPHEOS_PRESENT_LOG"); log != nullptr && *log != '\0')
      presentLog_ = std::fopen(log, "a");
  }
  ~WindowDisplay() override {
    Close();
    if (presentLog_ != nullptr) std::fclose(presentLog_);
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  WindowDisplay(const WindowDisplay&) = delete;
  WindowDisplay& operator=(const WindowDisplay&) = delete;

  bool Open() override {
    if (window_ != nullptr) return true;
    if (!StartVideo()) return false;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // A 640 x 350 picture shown only while the system waits for a key needs no GPU: SDL's
    // software renderer starts several times faster than an OpenGL context (a user's
    // SDL_RENDER_DRIVER still decides).
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const int vertical = scale_ > 0 ? scale_ : FittingScale();
    const int height = kScreenHeight * vertical;
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(Title().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               FourThirdsWidth(height), height, flags);
    if (window_ != nullptr) {
      renderer_ = SDL_CreateRenderer(window_, -1, 0);
      if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ != nullptr) {
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
    }
    if (texture_ == nullptr) {
      Close();
      return false;
    }
    SDL_SetWindowMinimumSize(window_, FourThirdsWidth(kScreenHeight / 2), kScreenHeight / 2);
    SDL_StartTextInput();
    shownValid_ = false;
    return true;
  }

  void Close() override {
    // The input method would otherwise write to the destroyed window: an X error at the end.
    if (window_ != nullptr) SDL_StopTextInput();
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    // The video subsystem stays up until the process ends. Shutting it down closes the X
    // connections, and SDL 2.26 can still have a wake-up event queued for the destroyed window
    // on one of them: the X error that follows ends the process from inside Xlib.
  }

  void WaitForKeys(const Screen& screen, std::deque<std::uint8_t>& keys) override {
    current_ = &screen;
    if (WaitPasses()) {   // a pause of the file being authored goes on at once
      keys.push_back(' ');
      return;
    }
    if (window_ == nullptr) {   // no window: the keyboard is the terminal's
      const int c = std::getchar();
      if (c == EOF) RequestClose();
      keys.push_back(c == '\n' ? crt::kEnter : static_cast<std::uint8_t>(c));
      return;
    }
    Present(screen);
    const bool watching = Watching();
    while (keys.empty()) {
      // A stop signal does not wake SDL: the wait looks for one now and then.
      ServeStopRequest();
      SDL_Event event;
      // A watched file is looked at between events: a save restarts the run at once.
      if (watching) RestartIfSavedInWait();
      if (SDL_WaitEventTimeout(&event, watching ? kWatchMillis : kStopLookMillis) == 0) continue;
      Handle(event, keys);
      while (keys.empty() && SDL_PollEvent(&event)) Handle(event, keys);
      Present(screen);
    }
    DrainEvents(keys);
  }

  void CheckClose() override {
    if (window_ == nullptr) return;
    // Only a close is taken now; keys and window events stay queued for the next wait.
    SDL_PumpEvents();
    SDL_Event event;
    if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) RequestClose();
  }

  void PollKeys(const Screen& screen, std::deque<std::uint8_t>& keys, int idleMillis) override {
    current_ = &screen;
    if (WaitPasses()) {
      keys.push_back(' ');
      return;
    }
    if (window_ == nullptr) return;
    if (Watching()) RestartIfSavedInWait();
    Present(screen);
    const std::size_t before = keys.size();
    DrainEvents(keys);
    if (keys.size() == before && idleMillis > 0) {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, idleMillis) != 0) {
        Handle(event, keys);
        DrainEvents(keys);
      }
    }
    Present(screen);
  }

  void Tone() override {
    if (!StartAudio()) return;
    // A run of beeps should not pile up into seconds of sound.
    if (SDL_GetQueuedAudioSize(audio_) > tone_.size() * sizeof(tone_[0])) return;
    SDL_QueueAudio(audio_, tone_.data(), static_cast<Uint32>(tone_.size() * sizeof(tone_[0])));
  }

  void EndOfRun(const Screen& lastShown) override {
    if (!screenshotPath_.empty()) WriteRequestedShot(lastShown, screenshotPath_);
  }

  int ChildQuietMillis() const override { return 0; }

  // The title names the command file that runs: "grapheos - optima.drw".
  void SetTitleDetail(std::string_view detail) override {
    const std::size_t slash = detail.find_last_of('/');
    if (slash != std::string_view::npos) detail.remove_prefix(slash + 1);
    if (detail == titleDetail_) return;
    titleDetail_ = detail;
    if (window_ != nullptr) SDL_SetWindowTitle(window_, Title().c_str());
  }

  bool ReadConsoleLine(std::string& line) override {
    line.clear();
    std::fflush(stdout);
    if (!std::getline(std::cin, line)) line.clear();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }

 private:
  std::string Title() const {
    // The file's name is code page 437 inside the system; the title bar shows UTF-8.
    return titleDetail_.empty() ? std::string(kTitle)
                                : std::string(kTitle) + " - " + Utf8FromCp437(titleDetail_);
  }

  // The largest whole vertical scale whose 4:3 window fits the desktop with room for its frame.
  int FittingScale() const {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 2;
    int scale = kMinVerticalScale;
    while (kScreenHeight * (scale + 1) <= usable.h - 64 &&
           FourThirdsWidth(kScreenHeight * (scale + 1)) <= usable.w - 16)
      ++scale;
    return scale;
  }

  // Where the picture goes in a window of the given size: the largest whole vertical scale
  // that fits, centred, black around it; a window too small for scale 1 gets a plain 4:3 fit.
  static SDL_Rect PictureRect(int width, int height) {
    int scale = height / kScreenHeight;
    while (scale >= 1 && FourThirdsWidth(kScreenHeight * scale) > width) --scale;
    SDL_Rect r{};
    if (scale >= 1) {
      r.h = kScreenHeight * scale;
      r.w = FourThirdsWidth(r.h);
    } else {
      r.h = std::min(height, width * 3 / 4);
      r.w = FourThirdsWidth(r.h);
    }
    r.x = (width - r.w) / 2;
    r.y = (height - r.h) / 2;
    return r;
  }

  // Shows the screen when it differs from what the window shows, or the window needs it.
  void Present(const Screen& screen) {
    if (window_ == nullptr) return;
    RenderScreen(screen, indices_);
    const bool changed = !shownValid_ || indices_ != shown_;
    if (!changed && !needsRedraw_) return;
    shown_ = indices_;
    shownValid_ = true;
    needsRedraw_ = false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
      for (int y = 0; y < kScreenHeight; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
        const std::uint8_t* from = &indices_[static_cast<std::size_t>(y) * kScreenWidth];
        for (int x = 0; x < kScreenWidth; ++x) row[x] = 0xFF000000u | kPalette[from[x] & 0x0F];
      }
      SDL_UnlockTexture(texture_);
    }
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const SDL_Rect target = PictureRect(width, height);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
    if (presentLog_ != nullptr) {
      // "picture" when the screen changed, "again" when only the window asked for a redraw.
      const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
      std::fprintf(presentLog_, "%s %dx%d %s\n", changed ? "picture" : "again", width, height,
                   full ? "fullscreen" : "window");
      std::fflush(presentLog_);
    }
  }

  void DrainEvents(std::deque<std::uint8_t>& keys) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, keys);
  }

  void Handle(const SDL_Event& event, std::deque<std::uint8_t>& keys) {
    switch (event.type) {
      case SDL_QUIT:
        // Closing the window ends the run as quit does; the handler does not come back.
        RequestClose();
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_RESIZED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            needsRedraw_ = true;
            break;
          default:
            break;
        }
        break;
      case SDL_TEXTINPUT:
      {
        const std::string_view text = event.text.text;
        for (std::size_t pos = 0; pos < text.size();) {
          std::uint32_t c = 0;
          std::uint8_t code = 0;
          if (!DecodeUtf8(text, pos, c)) {   // malformed bytes are skipped
            ++pos;
            continue;
          }
          // Characters the code page lacks are dropped.
          if (UnicodeToCp437(c, code) && code >= 0x20) keys.push_back(code);
        }
        break;
      }
      case SDL_KEYDOWN:
        KeyDown(event.key.keysym, keys);
        break;
      default:
        break;
    }
  }

  void KeyDown(const SDL_Keysym& keysym, std::deque<std::uint8_t>& keys) {
    const SDL_Keycode key = keysym.sym;
    const bool ctrl = (keysym.mod & KMOD_CTRL) != 0;
    const bool alt = (keysym.mod & KMOD_ALT) != 0;
    const bool shift = (keysym.mod & KMOD_SHIFT) != 0;
    if ((key == SDLK_RETURN && alt) || key == SDLK_F11) {
      ToggleFullscreen();
      return;
    }
    if (key == SDLK_F5 && ctrl) {
      Screenshot();
      return;
    }
    switch (key) {
      case SDLK_RETURN:
      case SDLK_KP_ENTER: keys.push_back(crt::kEnter); return;
      case SDLK_ESCAPE: keys.push_back(crt::kEsc); return;
      case SDLK_BACKSPACE: keys.push_back(crt::kBackspace); return;
      case SDLK_TAB: keys.push_back(crt::kTab); return;
      case SDLK_PAUSE:
        if (ctrl) keys.push_back(crt::kCtrlC);   // Ctrl-Break
        return;
      default: break;
    }
    // Control letters give no text; a PC gives their control codes (Ctrl-C is 3).
    if (ctrl && !alt && key >= SDLK_a && key <= SDLK_z) {
      keys.push_back(static_cast<std::uint8_t>(key - SDLK_a + 1));
      return;
    }
    for (const ExtendedKey& e : kExtendedKeys) {
      if (e.key == key) {
        keys.push_back(crt::kExtended);
        keys.push_back(e.scan);
        return;
      }
    }
    // With Num Lock on the keypad types digits through the text input instead.
    if ((keysym.mod & KMOD_NUM) == 0 || shift) {
      for (const ExtendedKey& e : kKeypadKeys) {
        if (e.key == key) {
          keys.push_back(crt::kExtended);
          keys.push_back(e.scan);
          return;
        }
      }
    }
  }

  void ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    if (fullscreen_) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Back in a window, the size it had before: without a window manager to answer the
    // fullscreen request SDL would otherwise go on drawing for the size of the desktop.
    if (!fullscreen_ && windowedWidth_ > 0)
      SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    needsRedraw_ = true;
  }

  // Ctrl+F5: the screen as a PNG in the current folder, under a name no file has yet.
  void Screenshot() {
    if (current_ == nullptr) return;
    for (int n = 1; n <= 999; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "grapheos-%03d.png", n);
      // Creating the file first claims the name, so an existing file is never overwritten.
      const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
      if (fd < 0) {
        if (errno == EEXIST) continue;
        break;
      }
      close(fd);
      if (WritePng(*current_, name, PictureZoom())) {
        std::printf("%s\n", name);
        std::fflush(stdout);
        return;
      }
      unlink(name);
      break;
    }
    std::fprintf(stderr, "grapheos: cannot write a screenshot\n");
  }

  // Sound starts with the first beep; without a sound device the beep is silent.
  bool StartAudio() {
    if (audioTried_) return audio_ != 0;
    audioTried_ = true;
    if (!UserChose("SDL_AUDIODRIVER")) {
      // ALSA without a sound card fills the terminal with complaints before it fails.
      const bool soundCards = access("/dev/snd", F_OK) == 0;
      SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER,
                              soundCards ? "pulseaudio,pipewire,alsa" : "pulseaudio,pipewire",
                              SDL_HINT_OVERRIDE);
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio_ == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    // About 100 ms of an 800 Hz square wave.
    const int samples = want.freq / 10;
    const int halfPeriod = want.freq / (2 * 800);
    tone_.resize(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) tone_[i] = (i / halfPeriod) % 2 == 0 ? 6000 : -6000;
    SDL_PauseAudioDevice(audio_, 0);
    return true;
  }

  int scale_;
  bool fullscreen_;
  std::string screenshotPath_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> indices_{};
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> shown_{};
  bool shownValid_ = false;
  bool needsRedraw_ = true;
  const Screen* current_ = nullptr;   // the screen of the last wait, for Ctrl+F5
  SDL_AudioDeviceID audio_ = 0;
  bool audioTried_ = false;
  std::vector<Sint16> tone_;
  int windowedWidth_ = 0, windowedHeight_ = 0;   // the window's size before fullscreen
  std::string titleDetail_;           // the command file's name while one runs
  std::FILE* presentLog_ = nullptr;   // GRAPHEOS_PRESENT_LOG
};

}  // namespace

std::unique_ptr<Display> MakeWindowDisplay(int scale, bool fullscreen,
                                           const std::string& screenshotPath) {
  return std::make_unique<WindowDisplay>(scale, fullscreen, screenshotPath);
}

bool WindowDisplayAvailable() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  if (!StartVideo()) return false;
  // Only a probe: video starts again when the window opens, so SDL holds no signals meanwhile.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

}  // namespace platform
