// The entry point. Parameters that begin with "--" are this port's own options (how the
// screen is shown and where keys come from); every other parameter is the system's own and
// goes to the main sequence as its command line.
#include <cerrno>
#include <charconv>
#include <cstring>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/deck.h"
#include "platform/dos.h"
#include "platform/session.h"
#include "platform/shot.h"
#include "program/options.h"
#include "program/program.h"
#include "program/state.h"

namespace {

// The name that starts every option error line and the --version line.
constexpr std::string_view kProgramName = "grapheos";
// The largest --scale accepted. The check on the option and its error message both use it.
constexpr int kMaxScale = 16;

// Written to standard output for --help. The process then ends with 0.
void ShowOptions() {
  std::cout
      << "Usage: grapheos [options] [/r[filename]] [/s]\n"
         "   or  grapheos ?\n"
         "\n"
         "The system's parameters:\n"
         "  /r[filename]      record the typed commands into filename (default tmp.drw)\n"
         "  /s                silent: no beeps\n"
         "  ?                 (alone) show the information screen and end\n"
         "\n"
         "Options:\n"
         "  --headless        no window: the screen is kept in memory, keys come from a key\n"
         "                    script (standard input unless --keys or --keys-file is given)\n"
         "  --keys SCRIPT     the key script, for example --keys 'li 2,3,6{Enter}quit{Enter}'\n"
         "  --keys-file FILE  the key script from a file; a line feed is Enter\n"
         "  --screenshot PATH write the screen at the end of the run (.png or .txt)\n"
         "  --scale N         window: N screen pixels per emulated pixel row (1 to 16)\n"
         "  --fullscreen      window: start in fullscreen (Alt+Enter switches)\n"
         "  --run FILE        run the command file FILE when the command window opens;\n"
         "                    headless, the run then ends and its pauses pass once the\n"
         "                    key script is used up; a rejected line is written to\n"
         "                    standard error as FILE:LINE: message (exit code 1)\n"
         "  --watch FILE      open the window and run FILE as --run does, its pauses\n"
         "                    passed; each time FILE is saved the run starts afresh and\n"
         "                    runs it again (a rejected line: FILE:LINE: message on\n"
         "                    standard error, the picture kept)\n"
         "  --zoom N          every picture written (--screenshot, {Shot}, --slides,\n"
         "                    Ctrl+F5) at 4:3 as the window shows it, each screen row N\n"
         "                    times (2 to 8; 2 gives 933 x 700); 1 (default): 640 x 350\n"
         "  --slides PATTERN  write the screen at every pause and at the end of the run,\n"
         "                    numbered from 1: PATTERN holds one integer directive and\n"
         "                    ends in .png or .txt, for example 'steps-%02d.png'\n"
         "  --handout FILE    write a PDF with one page per slide: the picture at 4:3,\n"
         "                    the command file and step, and the stage's ! comments\n"
         "  --help            show this text and end\n"
         "  --version         show the version and end\n";
}

// Every option error ends the process with exit code 2 and prints a hint to --help. The value
// lambda depends on this never returning: otherwise it would index past the last argument.
[[noreturn]] void OptionError(const std::string& message) {
  std::cerr << kProgramName << ": " << message << "\n"
            << "Try 'grapheos --help' for the options.\n";
  std::exit(2);
}

}  // namespace

// Reads every argument first, then checks the options that depend on each other. Only after that
// does it start the platform and hand control to the system.
int main(int argc, char** argv) {
  // Called before any argument is read, so it comes before every message this function can write.
  platform::SecureStandardStreams();
  // The program's own name, argv[0], is left out.
  std::vector<std::string> arguments(argv + 1, argv + argc);
  std::vector<std::string> parameters;
  platform::DisplayOptions options;
  bool keysGiven = false;
  std::string watchFile;

  // Arguments are read left to right. A repeated option such as --screenshot or --run keeps its
  // last value. A repeated --keys or --keys-file is rejected.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // Anything not starting with "--" goes to the system as a parameter, including "?" and "/s".
    // An option's value never gets here, because the value lambda consumes it.
    if (!a.starts_with("--")) {
      // The system's parameters (the /r file name) are code page 437 inside the system.
      parameters.push_back(platform::Cp437FromExternal(a));
      continue;
    }
    // Takes the next argument as this option's value and advances i so the loop skips it. The
    // value may itself start with "--": in "--keys --help", "--help" is the key script.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= arguments.size()) OptionError("option " + a + " needs a value");
      return arguments[++i];
    };
    if (a == "--headless") {
      options.headless = true;
    } else if (a == "--keys" || a == "--keys-file") {
      // Checked before the value is read, so "--keys a --keys-file b" fails on the second option.
      if (keysGiven) OptionError("give only one of --keys and --keys-file");
      keysGiven = true;
      const std::string& v = value();
      if (a == "--keys") {
        options.keyScript = v;   // an empty script is allowed: no key ever comes
      } else {
        // Unlike --keys, an empty name is refused, since there is no file to read.
        if (v.empty()) OptionError("--keys-file needs a file name");
        options.keyScriptFile = v;   // the platform reads it when the display starts
      }
      // Set for both forms. An empty --keys '' therefore still counts as a given script, which is
      // different from giving none.
      options.keyScriptGiven = true;
    } else if (a == "--screenshot") {
      options.screenshotPath = value();
      if (options.screenshotPath.empty()) OptionError("--screenshot needs a file name");
    } else if (a == "--scale") {
      const std::string& v = value();
      int scale = 0;
      // The whole text must be a number. "3x" fails on the end check, "+3" and "abc" fail to
      // parse, a number too big for int gives an error, and "0" parses but fails the range check.
      const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), scale);
      if (error != std::errc{} || end != v.data() + v.size() || scale < 1 || scale > kMaxScale)
        OptionError("--scale needs a whole number from 1 to " + std::to_string(kMaxScale) +
                    ", not '" + v + "'");
      options.scale = scale;
    } else if (a == "--watch") {
      watchFile = value();
      if (watchFile.empty()) OptionError("--watch needs a file name");
    } else if (a == "--zoom") {
      const std::string& v = value();
      int zoom = 0;
      const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), zoom);
      // Parsed the same way as --scale, with the range taken from the zoom limits.
      if (error != std::errc{} || end != v.data() + v.size() || zoom < platform::kMinZoom ||
          zoom > platform::kMaxZoom)
        OptionError("--zoom needs a whole number from 1 to " +
                    std::to_string(platform::kMaxZoom) + ", not '" + v + "'");
      options.zoom = zoom;
    } else if (a == "--slides") {
      options.slidesPattern = value();
      if (!platform::ValidSlidePattern(options.slidesPattern))
        OptionError("--slides needs a name with one number directive (such as %02d) ending "
                    "in .png or .txt, not '" + options.slidesPattern + "'");
    } else if (a == "--handout") {
      options.handoutPath = value();
      if (options.handoutPath.empty()) OptionError("--handout needs a file name");
    } else if (a == "--fullscreen") {
      options.fullscreen = true;
    } else if (a == "--run") {
      // Converted to code page 437 like the system's own parameters, so the file name matches what
      // the system uses inside.
      grapheos::RunFile = platform::Cp437FromExternal(value());
      if (grapheos::RunFile.empty()) OptionError("--run needs a file name");
    } else if (a == "--help") {
      // Ends at once with 0. Options after it are never read, but an error in an earlier one has
      // already ended the run.
      ShowOptions();
      return 0;
    } else if (a == "--version") {
      std::cout << kProgramName << " " << grapheos::kVersionText << "\n";
      return 0;
    } else {
      OptionError("unknown option " + a);
    }
  }

  // A window stays at the prompt after a --run file, for the user to go on; a headless run is
  // a batch that ends with the file.
  if (!watchFile.empty()) {
    // These checks come after the loop, so it does not matter in which order --watch, --headless
    // and --run were given.
    if (options.headless) OptionError("--watch opens the window; it cannot be --headless");
    if (!grapheos::RunFile.empty()) OptionError("give only one of --run and --watch");
    // The watched file becomes the --run file, so both the run and the watch use the same name.
    grapheos::RunFile = platform::Cp437FromExternal(watchFile);
  }
  // Set even when no --run file was given.
  grapheos::RunFileThenQuit = options.headless;
  // A batch shows its pauses as slides and goes on: a key script need not hold their keys. A
  // watched file passes its pauses in the window too, so that each save shows its end.
  options.passPauses = (options.headless || !watchFile.empty()) && !grapheos::RunFile.empty();
  // Started only once every option is settled, since the platform receives them all together.
  platform::StartPlatform(options);
  // RunProgram never returns, so the lines after this one run only with --watch.
  if (watchFile.empty()) grapheos::RunProgram(parameters);
  // The reason is read from errno right after the failed call, and the process ends with the same
  // code 2 as an option error.
  if (!platform::WatchFile(watchFile)) {
    std::cerr << kProgramName << ": cannot watch " << watchFile << ": " << std::strerror(errno)
              << "\n";
    return 2;
  }
  // Never returns, so main needs no return after it.
  grapheos::RunWatched(parameters);
}
