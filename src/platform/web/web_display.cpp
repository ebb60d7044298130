// The browser display: the emulated screen on the page's canvas, keys from the page as DOS
// key codes, the beep as a Web Audio tone. It stands where the window stands in the desktop
// build (MakeWindowDisplay), so nothing above it knows it runs in a browser. The page's side
// lives in web/page.js as `Module.page`; waiting for a key yields to the browser.
//
// The end of a run does not end the module: the page shows the exit report and offers
// "Start again", which resets every piece of the run's state and calls main again in the same
// module (grapheos_reset_run, then the runtime's callMain), as a fresh process would start.
#include <emscripten.h>

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "program/program.h"

namespace platform {

namespace {

// Keys come from the page as numbers: a DOS key code byte as itself, a typed character as
// this mark plus its Unicode code point.
constexpr int kCharacterMark = 0x1000000;

// clang-format off
EM_JS(void, PagePresent, (const std::uint8_t* rgba), {
  Module.page.present(HEAPU8.subarray(rgba, rgba + 640 * 350 * 4));
});
EM_JS(int, PageTakeKey, (), { return Module.page.takeKey(); });
EM_ASYNC_JS(void, PageWaitForKey, (), { await Module.page.waitForKey(); });
EM_ASYNC_JS(void, PagePoll, (int millis), { await Module.page.poll(millis); });
EM_JS(void, PageTone, (), { Module.page.tone(); });
EM_JS(void, PageTitle, (const char* detail), { Module.page.title(UTF8ToString(detail)); });
EM_JS(void, PageOpen, (), { Module.page.open(); });
EM_JS(void, PageClose, (), { Module.page.close(); });
// The run's frames are left for the browser's event loop ('unwind', as the runtime's own
// main loop leaves them); the module, its files and its compiled code stay.
EM_JS(void, PageEndRun, (int exitCode), {
  Module.page.ended(exitCode);
  throw 'unwind';
});
// clang-format on

// Halt's end of a run, once the termination hooks have run and standard output is flushed.
[[noreturn]] void EndRunInPage(int exitCode) {
  PageEndRun(exitCode);
  __builtin_unreachable();
}

class WebDisplay final : public Display {
 public:
  // Between Open and Close the canvas shows the program's screen; before and after, the page
  // shows standard output (the DOS screen the program was started from).
  bool Open() override {
    open_ = true;
    shownValid_ = false;
    PageOpen();
    return true;
  }
  void Close() override {
    if (!open_) return;
    open_ = false;
    PageClose();
  }

  void WaitForKeys(const Screen& screen, std::deque<std::uint8_t>& keys) override {
    if (open_) Present(screen);
    Take(keys);
    while (keys.empty()) {
      PageWaitForKey();
      Take(keys);
    }
  }

  // Every poll loop of the system passes here, so each turn gives the browser its time.
  void PollKeys(const Screen& screen, std::deque<std::uint8_t>& keys, int idleMillis) override {
    if (open_) Present(screen);
    Take(keys);
    if (!keys.empty()) return;
    PagePoll(idleMillis);
    Take(keys);
  }

  void Tone() override { PageTone(); }

  // The canvas keeps the picture last shown.
  void EndOfRun(const Screen&) override {}

  int ChildQuietMillis() const override { return 0; }

  void SetTitleDetail(std::string_view detail) override {
    PageTitle(std::string(detail).c_str());
  }

 private:
  // The canvas changes only when the screen as shown does.
  void Present(const Screen& screen) {
    RenderScreen(screen, indices_);
    if (shownValid_ && indices_ == shown_) return;
    shown_ = indices_;
    shownValid_ = true;
    for (std::size_t i = 0; i < indices_.size(); ++i) {
      const std::uint32_t colour = kPalette[indices_[i] & 0x0F];
      rgba_[i * 4] = static_cast<std::uint8_t>(colour >> 16);
      rgba_[i * 4 + 1] = static_cast<std::uint8_t>(colour >> 8);
      rgba_[i * 4 + 2] = static_cast<std::uint8_t>(colour);
      rgba_[i * 4 + 3] = 0xFF;
    }
    PagePresent(rgba_.data());
  }

  static void Take(std::deque<std::uint8_t>& keys) {
    for (int key = PageTakeKey(); key >= 0; key = PageTakeKey()) {
      if (key < kCharacterMark) {
        keys.push_back(static_cast<std::uint8_t>(key));
        continue;
      }
      // Characters the code page lacks are dropped, as in the window.
      std::uint8_t code = 0;
      if (UnicodeToCp437(static_cast<std::uint32_t>(key - kCharacterMark), code) && code >= 0x20)
        keys.push_back(code);
    }
  }

  std::array<std::uint8_t, kScreenWidth * kScreenHeight> indices_{};
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> shown_{};
  std::array<std::uint8_t, kScreenWidth * kScreenHeight * 4> rgba_{};
  bool shownValid_ = false;
  bool open_ = false;
};

}  // namespace

std::unique_ptr<Display> MakeWindowDisplay(int, bool, const std::string&) {
  dos::SetHaltInterceptor(EndRunInPage);
  return std::make_unique<WebDisplay>();
}

bool WindowDisplayAvailable() { return true; }

}  // namespace platform

// "Start again": the state of the run that ended, back to how a fresh module finds it; the
// page then calls main with the page's parameters.
extern "C" EMSCRIPTEN_KEEPALIVE void grapheos_reset_run() { grapheos::ResetRun(); }
