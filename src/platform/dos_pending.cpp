// Operations not built yet. Each moves out of this file when it is built.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "platform/dos.h"
#include <cstdlib>

namespace dos {

// Each of these returns a value-initialized result (a zeroed Date or Time, an empty string or
// vector, false, 0 or a null ExitProc) and never reads its arguments.
Date GetDate() { return {}; }
Time GetTime() { return {}; }
std::string FExpand(std::string_view path) { return {}; }
PathParts FSplit(std::string_view path) { return {}; }
bool FileExists(std::string_view name) { return {}; }
// Returns 0, the success code, but never touches out, so the caller's vector keeps whatever it
// held before.
int FindEntries(std::string_view directory, std::string_view mask, std::vector<SearchRec>& out) { return {}; }
std::int64_t DiskFree(std::string_view directory) { return {}; }
std::int64_t DiskSize(std::string_view directory) { return {}; }
std::string GetEnv(std::string_view name) { return {}; }
std::vector<std::string> EnvStrings() { return {}; }
std::uint32_t MaxAvail() { return {}; }
ExitProc GetExitProc() { return {}; }
void SetExitProc(ExitProc proc) {}
// std::abort ends the process at once: exitCode never reaches the parent, and atexit handlers do
// not run.
[[noreturn]] void Halt(int exitCode) { std::abort(); }

}  // namespace dos

namespace dos {
struct TextFile::Impl {};
TextFile::TextFile() = default;
TextFile::~TextFile() = default;
// As in OpenErrorCode, 2 means file not found and 5 means access denied. No open succeeds, so
// IsOpen stays false and Eof stays true.
int TextFile::OpenRead(std::string_view) { return 2; }
int TextFile::Rewrite(std::string_view) { return 5; }
bool TextFile::IsOpen() const { return false; }
bool TextFile::Eof() { return true; }
// Returns 0 without clearing line, so line keeps the caller's contents.
int TextFile::ReadLine(std::string&, std::size_t) { return 0; }
int TextFile::WriteLine(std::string_view) { return 5; }
int TextFile::Close() { return 0; }
}  // namespace dos
