// DOS and run-time services met on Linux: clock, files, directories, disk space, paths,
// environment, child programs, memory and the ending of the process.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// Clock.
struct Date { int year; int month; int day; int dayOfWeek; };       // dayOfWeek 0 = Sunday
struct Time { int hour; int minute; int second; int hundredths; };
Date GetDate();
Time GetTime();

// Paths. Names typed by the user are matched without regard to letter case, component by
// component, where their exact spelling does not exist.
std::string FExpand(std::string_view path);   // absolute, normalised, "/" separators
struct PathParts { std::string dir; std::string name; std::string ext; };  // dir ends in "/"
PathParts FSplit(std::string_view path);
bool FileExists(std::string_view name);
// True when two names are the same to the file system's matching without regard to case:
// A to Z and code page 437's letter pairs (Ä/ä, Ö/ö, Ü/ü, É/é, Ç/ç, Å/å, Æ/æ, Ñ/ñ).
bool SameName(std::string_view a, std::string_view b);

// Text files: CR LF or LF line ends read the same; Ctrl-Z ends a file.
constexpr int kNotAFile = 150;    // OpenRead: the name is a device, FIFO or socket
constexpr int kFileLocked = 151;  // Rewrite: another run holds the file
class TextFile {
 public:
  TextFile();
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  // 0 or an error code; kNotAFile for a device, FIFO or socket, which is never read (it could
  // block or never end).
  int OpenRead(std::string_view name);
  // Creates or empties a file for writing, locked against other runs (an advisory lock taken
  // before the file is emptied): a file another run holds gives kFileLocked and is untouched.
  int Rewrite(std::string_view name);
  bool IsOpen() const;
  // True at the end of the file, and also after a failed read: IoResult then tells which.
  bool Eof();
  int IoResult();                               // the error of the last failed read, cleared
  int ReadLine(std::string& line, std::size_t maxLength = 255);  // the rest of a longer line is skipped
  int LinesRead() const;                        // lines ReadLine has returned since OpenRead
  // Written through at once, ending CR LF. A write that fails part way takes the file back to
  // its last whole line, so no half command is left to be read as another one.
  int WriteLine(std::string_view line);
  int Close();
 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Directory search.
enum Attribute : std::uint8_t {
  ReadOnly = 0x01, Hidden = 0x02, SysFile = 0x04, VolumeID = 0x08, Directory = 0x10,
  Archive = 0x20, AnyFile = 0x3F,
};
struct SearchRec {
  std::string name;
  std::uint8_t attr = 0;
};
// Lists the entries of a directory whose names match a DOS mask (* and ?, without regard to
// case; *.* matches every name), in the order the file system gives them, . and .. first.
// Returns 0, or an error code (3: path not found) with no entries.
int FindEntries(std::string_view directory, std::string_view mask, std::vector<SearchRec>& out);
std::int64_t DiskFree(std::string_view directory);   // -1 when the directory is not reachable
std::int64_t DiskSize(std::string_view directory);

// Environment.
std::string GetEnv(std::string_view name);          // empty when missing
std::vector<std::string> EnvStrings();              // NAME=value, in order

// Runs a program as a child on the text screen, its keys coming from the keyboard, until it
// ends. Returns 0, or a DOS error code (2: file not found, 8: out of memory).
int Exec(std::string_view program, const std::vector<std::string>& environment);

// Memory: the size of the largest free block.
std::uint32_t MaxAvail();

// Ending the process. Termination hooks are chained: a hook puts back the one it replaced.
using ExitProc = void (*)();
ExitProc GetExitProc();
void SetExitProc(ExitProc proc);
[[noreturn]] void Halt(int exitCode);
// For whatever runs many whole runs in one process (the fuzz harness, the browser page): once
// the hooks have run, Halt calls the interceptor (which leaves the run's frames: the harness
// throws, the page unwinds to the browser) instead of ending the process. Null, the default,
// is the normal end.
using HaltInterceptor = void (*)(int exitCode);
void SetHaltInterceptor(HaltInterceptor interceptor);
// The services as a process finds them, for a new run in the same process: no termination
// hook, no ending under way, no child program (one left running is ended). The interceptor
// stays.
void ResetServices();

}  // namespace dos
