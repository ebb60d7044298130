// The entry point. Parameters that begin with "--" are this port's own options (how the
// screen is shown and where keys come from); every other parameter is the system's own and
// goes to the main sequence as its command line.
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/session.h"
#include "program/options.h"
#include "program/program.h"
#include "program/state.h"

namespace {

constexpr std::string_view kProgramName = "grapheos";
constexpr int kMaxScale = 16;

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
         "                    headless, the run then ends (a rejected line: exit code 1)\n"
         "  --help            show this text and end\n"
         "  --version         show the version and end\n";
}

[[noreturn]] void OptionError(const std::string& message) {
  std::cerr << kProgramName << ": " << message << "\n"
            << "Try 'grapheos --help' for the options.\n";
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  platform::SecureStandardStreams();
  std::vector<std::string> arguments(argv + 1, argv + argc);
  std::vector<std::string> parameters;
  platform::DisplayOptions options;
  bool keysGiven = false;

  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (!a.starts_with("--")) {
      // The system's parameters (the /r file name) are code page 437 inside the system.
      parameters.push_back(platform::Cp437FromExternal(a));
      continue;
    }
    auto value = [&]() -> const std::string& {
      if (i + 1 >= arguments.size()) OptionError("option " + a + " needs a value");
      return arguments[++i];
    };
    if (a == "--headless") {
      options.headless = true;
    } else if (a == "--keys" || a == "--keys-file") {
      if (keysGiven) OptionError("give only one of --keys and --keys-file");
      keysGiven = true;
      const std::string& v = value();
      if (a == "--keys") {
        options.keyScript = v;   // an empty script is allowed: no key ever comes
      } else {
        if (v.empty()) OptionError("--keys-file needs a file name");
        options.keyScriptFile = v;   // the platform reads it when the display starts
      }
      options.keyScriptGiven = true;
    } else if (a == "--screenshot") {
      options.screenshotPath = value();
      if (options.screenshotPath.empty()) OptionError("--screenshot needs a file name");
    } else if (a == "--scale") {
      const std::string& v = value();
      int scale = 0;
      const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), scale);
      if (error != std::errc{} || end != v.data() + v.size() || scale < 1 || scale > kMaxScale)
        OptionError("--scale needs a whole number from 1 to " + std::to_string(kMaxScale) +
                    ", not '" + v + "'");
      options.scale = scale;
    } else if (a == "--fullscreen") {
      options.fullscreen = true;
    } else if (a == "--run") {
      grapheos::RunFile = platform::Cp437FromExternal(value());
      if (grapheos::RunFile.empty()) OptionError("--run needs a file name");
    } else if (a == "--help") {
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
  grapheos::RunFileThenQuit = options.headless;
  platform::StartPlatform(options);
  grapheos::RunProgram(parameters);
}
