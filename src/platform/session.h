// Which display presents the emulated screen, chosen once at start. The rest of the system
// never knows which one it has.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct DisplayOptions {
  bool headless = false;
  std::string keyScript;          // headless keyboard, in key-script notation
  bool keyScriptGiven = false;    // else read from standard input
  std::string keyScriptFile;      // headless keyboard read from this file (--keys-file)
  std::string screenshotPath;     // written at the end of the run
  int scale = 0;                  // window: 0 chooses to fit the desktop
  bool fullscreen = false;
  int zoom = 1;                   // every picture written: 1 the bare screen, 2 to 8 at 4:3
  std::string slidesPattern;      // a picture at every pause and at the end, numbered from 1
  std::string handoutPath;        // a PDF of the slides with their captions
  bool passPauses = false;        // waits of a command file pass (see KeyWaitScope)
};

// Opens descriptors 0 to 2 on /dev/null where the process was started with them closed, so
// that no file the run opens later (the recording file) takes the place of a standard stream
// and receives the beeps and messages meant for it. The first thing a run does.
void SecureStandardStreams();

// Sets up the chosen display; nothing is shown until graphics start.
void StartPlatform(const DisplayOptions& options);

// Everything the platform holds for one run, back to how a process finds it, in start-up
// order: DOS services (termination hooks; a child program left running is ended), the
// console, the graphics adapter and its screen, the close handler. The chosen display stays:
// choosing one is StartPlatform's (or InstallDisplay's) business, so a run can start again on
// the display it has.
void ResetPlatform();

// True when the chosen display can be opened (the adapter detection asks this).
bool DisplayAvailable();

// What closing the window does: the program's orderly end, run from inside a wait for a key.
using CloseHandler = void (*)();
void SetCloseHandler(CloseHandler handler);

// What a wait for a key belongs to, while the system is in it. A pause is a slide break: it
// writes a slide when it begins. In a batch (passPauses) a pause or help page of a command
// file passes as if a key were pressed: headless once the key script is used up, in the
// window at once.
// The prompt never passes; a save of a watched file restarts the run at once while the system
// waits at the prompt or in a pause.
enum class KeyWait { None, Prompt, Pause, HelpPage };
class KeyWaitScope {
 public:
  KeyWaitScope(KeyWait kind, bool fromCommandFile);
  ~KeyWaitScope();
  KeyWaitScope(const KeyWaitScope&) = delete;
  KeyWaitScope& operator=(const KeyWaitScope&) = delete;

 private:
  KeyWait outerKind_;
  bool outerPasses_;
};

// --watch: the command file whose saves start the run afresh. Watching looks at the file's
// folder, so that an editor that replaces the file by renaming another onto it is seen too.
// False (with errno set) when the folder cannot be watched.
bool WatchFile(const std::string& path);
bool Watching();
// Thrown to leave the run from wherever it is, so that it can start afresh.
struct RunRestart {};
// A command has ended: throws RunRestart when the watched file was saved meanwhile.
void RestartIfSaved();

// A comment line read from a command file (without its "!"): the caption of the slide that
// ends its stage.
void NoteCommentLine(std::string_view text);

// Names what runs besides the prompt (the command file's full name) for the window's title;
// empty when input is back at the keyboard.
void SetTitleDetail(std::string_view detail);

}  // namespace platform
