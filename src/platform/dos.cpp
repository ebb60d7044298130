// DOS and run-time services: clock, environment, memory and the ending of the process.
#include "platform/dos.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/dos_internal.h"
#include "platform/screen.h"
#include "platform/shot.h"

extern char** environ;

namespace dos {

namespace {

constexpr std::uint64_t kMaxBlock = std::numeric_limits<std::uint32_t>::max();

ExitProc exitProc = nullptr;
bool atExitInstalled = false;
bool ending = false;
HaltInterceptor haltInterceptor = nullptr;

struct LocalNow {
  std::tm tm{};
  long nanoseconds = 0;
};

LocalNow Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  LocalNow now;
  localtime_r(&ts.tv_sec, &now.tm);
  now.nanoseconds = ts.tv_nsec;
  return now;
}

// Runs the chain of termination hooks: each is taken off before it runs and puts back the
// one it replaced, until none is left.
void RunExitProcs() {
  while (ExitProc proc = exitProc) {
    exitProc = nullptr;
    proc();
  }
}

// Returning from main ends the process too: the hooks run then as well.
void AtExit() {
  if (ending) return;
  ending = true;
  RunExitProcs();
  platform::EndOfRunOnce(platform::TheScreen());
  std::fflush(stdout);
}

bool ParseSize(const char* text, std::uint64_t& value) {
  if (!text || !std::isdigit(static_cast<unsigned char>(*text))) return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long parsed = std::strtoull(text, &end, 10);
  if (*end != '\0') return false;
  value = errno == ERANGE ? kMaxBlock : parsed;
  return true;
}

std::uint64_t MachineAvailable() {
  // Read with stdio: the C++ file streams cost the browser build their code and a slower start.
  if (std::FILE* meminfo = std::fopen("/proc/meminfo", "r")) {
    char line[256];
    bool found = false;
    std::uint64_t kilobytes = 0;
    while (!found && std::fgets(line, sizeof line, meminfo)) {
      constexpr std::string_view kKey = "MemAvailable:";
      if (std::string_view(line).starts_with(kKey)) {
        kilobytes = std::strtoull(line + kKey.size(), nullptr, 10);
        found = true;
      }
    }
    std::fclose(meminfo);
    if (found) return kilobytes * 1024;
  }
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0) {
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
  }
  return kMaxBlock;
}

}  // namespace

Date GetDate() {
  const LocalNow now = Now();
  return {now.tm.tm_year + 1900, now.tm.tm_mon + 1, now.tm.tm_mday, now.tm.tm_wday};
}

Time GetTime() {
  const LocalNow now = Now();
  return {now.tm.tm_hour, now.tm.tm_min, now.tm.tm_sec,
          static_cast<int>(now.nanoseconds / 10'000'000)};
}

std::string GetEnv(std::string_view name) {
  const std::string exact(name);
  if (const char* value = std::getenv(exact.c_str())) return value;
  // DOS keeps environment names in upper case and upper-cases the name it is asked for.
  std::string upper = exact;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (const char* value = std::getenv(upper.c_str())) return value;
  return {};
}

std::vector<std::string> EnvStrings() {
  std::vector<std::string> out;
  for (char** entry = environ; entry && *entry; ++entry) out.emplace_back(*entry);
  return out;
}

std::uint32_t MaxAvail() {
  std::uint64_t bytes = 0;
  if (!ParseSize(std::getenv("GRAPHEOS_MAXAVAIL"), bytes)) bytes = MachineAvailable();
  return static_cast<std::uint32_t>(bytes > kMaxBlock ? kMaxBlock : bytes);
}

ExitProc GetExitProc() { return exitProc; }

void SetExitProc(ExitProc proc) {
  exitProc = proc;
  if (!atExitInstalled) {
    atExitInstalled = true;
    std::atexit(AtExit);
  }
}

[[noreturn]] void Halt(int exitCode) {
  if (ending) {  // a hook that halts again: finish the chain, then end at once
    RunExitProcs();
    platform::EndOfRunOnce(platform::TheScreen());
    exitCode = platform::FinalExitCode(exitCode);
    std::fflush(stderr);
    std::_Exit(exitCode);
  }
  ending = true;
  RunExitProcs();
  platform::EndOfRunOnce(platform::TheScreen());
  exitCode = platform::FinalExitCode(exitCode);
  std::fflush(stderr);
  if (haltInterceptor) {
    ending = false;   // the harness starts the next run in this process
    haltInterceptor(exitCode);
  }
  std::exit(exitCode);
}

void SetHaltInterceptor(HaltInterceptor interceptor) { haltInterceptor = interceptor; }

void ResetServices() {
  ResetExec();
  exitProc = nullptr;
  ending = false;
}

}  // namespace dos
