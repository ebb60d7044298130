// libFuzzer target: arbitrary bytes become a command file and typed keys, run through the
// whole program on the headless display, many runs in one process.
//
// An input is a command file, optionally followed by kKeysMark and the keys: every byte of the
// keys is typed as its own code. The run loads the command file with ld, types the keys, then
// keys that quit where the screen allows; a script used up ends through Halt, which the
// harness's interceptor turns into an exception caught here.
//
// Safety: the command processor is a missing path (sh only reports it), the recording switch
// is never given, and the only file written is the command file in a private folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/dos.h"
#include "program/program.h"

namespace {

constexpr std::string_view kKeysMark = "\n--keys--\n";
constexpr const char* kMissingProcessor = "/nonexistent/grapheos-fuzz/command-processor";

// Thrown by the interceptor, caught at the end of every run.
struct RunEnded {
  int exitCode;
};

[[noreturn]] void InterceptHalt(int exitCode) { throw RunEnded{exitCode}; }

std::string Folder;   // private working folder: the command file lives here

// The folder goes at the end of a run of the fuzzer (a crash leaves it, with the input in it).
void RemoveFolder() {
  std::remove((Folder + "/f.drw").c_str());
  rmdir(Folder.c_str());
}

// Made with the first input, not at start: libFuzzer's parent of several workers runs none and
// writes the workers' logs into its current folder, which it keeps so.
void EnterFolder() {
  // In memory where the system has a memory file system: a file rewritten for every input
  // costs a disk flush on ext4 (a truncated file is written out on close).
  char pattern[] = "/dev/shm/grapheos-fuzz-XXXXXX";
  char fallback[] = "/tmp/grapheos-fuzz-XXXXXX";
  char* folder = mkdtemp(pattern);
  if (!folder) folder = mkdtemp(fallback);
  if (!folder || chdir(folder) != 0) {
    std::perror("grapheos-fuzz: working folder");
    std::abort();
  }
  Folder = folder;
  std::atexit(RemoveFolder);
}

// The corpus folders, input files, dictionary and artifact prefix named on the command line,
// made absolute before libFuzzer reads them: the first input moves the process into its own
// folder, after which a relative corpus file would no longer be found and a finding written
// under a relative prefix would go into the folder removed at the end.
void MakePathsAbsolute(int argc, char** argv) {
  static std::vector<std::string> rewritten;   // argv keeps pointing into these
  rewritten.reserve(static_cast<std::size_t>(argc));
  char* here = getcwd(nullptr, 0);
  if (here == nullptr) return;
  const std::string cwd = here;
  std::free(here);
  constexpr std::string_view kPathFlags[] = {"-artifact_prefix=", "-exact_artifact_path=",
                                             "-dict="};
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::size_t at = std::string_view::npos;   // where the path starts in the argument
    if (!arg.empty() && arg[0] != '-') {
      at = 0;
    } else {
      for (std::string_view flag : kPathFlags) {
        if (arg.starts_with(flag)) at = flag.size();
      }
    }
    if (at == std::string_view::npos || at >= arg.size() || arg[at] == '/') continue;
    rewritten.push_back(std::string(arg.substr(0, at)) + cwd + "/" + std::string(arg.substr(at)));
    argv[i] = rewritten.back().data();
  }
}

std::string KeyScript(std::string_view keys) {
  std::string script = "ld f{Enter}";
  script.reserve(script.size() + 10 * keys.size() + 40);
  for (unsigned char c : keys) {
    // Printable ASCII types its own code as it stands; everything else is written as its code.
    if (c >= 32 && c < 127 && c != '{') {
      script += static_cast<char>(c);
    } else {
      script += "{Code ";
      script += std::to_string(c);
      script += '}';
    }
  }
  // Leave help, the listing and the pause, end a half-typed line, then quit.
  script += "{Esc}{Esc}{Enter}{Esc}quit{Enter}";
  return script;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  MakePathsAbsolute(*argc, *argv);
  setenv("COMSPEC", kMissingProcessor, 1);
  setenv("SHELL", kMissingProcessor, 1);
  unsetenv("GRAPHEOS_ADAPTER");
  // The free memory the machine reports, asked once: every run would read it from the system
  // again, and no input changes it.
  unsetenv("GRAPHEOS_MAXAVAIL");
  setenv("GRAPHEOS_MAXAVAIL", std::to_string(dos::MaxAvail()).c_str(), 1);
  dos::SetHaltInterceptor(InterceptHalt);
  grapheos::ResetRun();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t mark = input.find(kKeysMark);
  const std::string_view file = input.substr(0, mark);
  const std::string_view keys =
      mark == std::string_view::npos ? std::string_view{} : input.substr(mark + kKeysMark.size());
  if (Folder.empty()) EnterFolder();
  {
    std::ofstream out(Folder + "/f.drw", std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
  }

  // A fresh run (the one before ended with a reset), on a display of its own.
  platform::InstallDisplay(platform::MakeHeadlessDisplay(KeyScript(keys), false, {}));
  try {
    grapheos::RunProgram({});
  } catch (const RunEnded&) {
  }
  // Back to the state of a process start, and nothing of this run left allocated: libFuzzer
  // takes a run that ends with more blocks than it began with for a possible leak and runs it
  // again to look.
  platform::InstallDisplay(nullptr);
  grapheos::ResetRun();
  return 0;
}
