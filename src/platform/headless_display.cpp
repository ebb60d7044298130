// The headless display: the screen stays in memory, the keyboard is a key script, shots are
// written on request. It never starts SDL, so it runs where no display exists.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/dos.h"
#include "platform/keyscript.h"
#include "platform/shot.h"

namespace platform {

namespace {

constexpr std::uint8_t kPassKey = ' ';   // the key a passing wait gets

class HeadlessDisplay final : public Display {
 public:
  HeadlessDisplay(const std::string& script, bool fromStdin, const std::string& screenshotPath)
      : fromStdin_(fromStdin), screenshotPath_(screenshotPath) {
    // A script on a terminal is read when the first key is needed, so that a run that needs
    // no key (the information screen) does not wait for the end of the terminal's input.
    if (!fromStdin_) {
      Load(script);
    } else if (!isatty(STDIN_FILENO)) {
      LoadStdin();
    }
  }

  bool Open() override { return true; }
  void Close() override {}

  void WaitForKeys(const Screen& screen, std::deque<std::uint8_t>& keys) override {
    quietPoll_ = false;
    TypeNext(screen, keys);
  }

  void PollKeys(const Screen& screen, std::deque<std::uint8_t>& keys, int) override {
    if (quietPoll_) {  // just after {Prefix}: nothing waiting, once
      quietPoll_ = false;
      return;
    }
    // A poll loop with the script used up would spin for ever, so it ends the run too.
    TypeNext(screen, keys);
  }

  void Tone() override {}

  void EndOfRun(const Screen& lastShown) override {
    if (!screenshotPath_.empty()) Shot(lastShown, screenshotPath_);
  }

  int ChildQuietMillis() const override { return 150; }

 private:
  void Load(const std::string& script) {
    std::string error;
    if (!ParseKeyScript(script, strokes_, shotPaths_, error)) {
      std::fflush(stdout);
      std::fprintf(stderr, "grapheos: key script: %s\n", error.c_str());
      std::exit(2);
    }
    loaded_ = true;
  }

  void LoadStdin() {
    std::string script, error;
    if (!ReadKeyScript(STDIN_FILENO, script, error)) {
      std::fflush(stdout);
      std::fprintf(stderr, "grapheos: key script on standard input: %s\n", error.c_str());
      std::exit(2);
    }
    Load(script);
  }

  static void Shot(const Screen& screen, const std::string& path) {
    WriteRequestedShot(screen, path);
  }

  void TypeNext(const Screen& screen, std::deque<std::uint8_t>& keys) {
    ServeStopRequest();
    if (!loaded_) LoadStdin();
    while (next_ < strokes_.size() && strokes_[next_].kind == KeyStroke::Kind::Shot) {
      Shot(screen, shotPaths_[strokes_[next_].shot]);
      ++next_;
    }
    if (next_ >= strokes_.size()) {
      // A batch's pause (or help page) passes as if a key were pressed.
      if (WaitPasses()) {
        keys.push_back(kPassKey);
        return;
      }
      std::fflush(stdout);
      std::fputs("key script exhausted\n", stderr);
      dos::Halt(3);  // the termination hooks close graphics; the end-of-run shot follows
    }
    const KeyStroke& stroke = strokes_[next_++];
    for (const std::uint8_t code : stroke.codes) keys.push_back(code);
    if (stroke.kind == KeyStroke::Kind::Prefix) quietPoll_ = true;
  }

  bool fromStdin_;
  std::string screenshotPath_;
  std::vector<KeyStroke> strokes_;
  std::vector<std::string> shotPaths_;   // the paths of the script's shots
  std::size_t next_ = 0;      // the next stroke to type
  bool loaded_ = false;
  bool quietPoll_ = false;    // the next poll reports nothing (after {Prefix})
};

}  // namespace

std::unique_ptr<Display> MakeHeadlessDisplay(const std::string& keyScript, bool fromStdin,
                                             const std::string& screenshotPath) {
  return std::make_unique<HeadlessDisplay>(keyScript, fromStdin, screenshotPath);
}

}  // namespace platform
