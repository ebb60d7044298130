// Shared by the DOS service files: how a name the user typed meets the file system.
#pragma once

#include <string>
#include <string_view>

namespace dos {

// The path to use for a name the user typed: the name itself when it exists as spelled;
// otherwise each component that does not exist as spelled is matched without regard to
// letter case against its directory. Components that match nothing are kept as typed.
std::string ResolveName(std::string_view name);

// The DOS error code for a failed open of `path` (errno as the open left it).
int OpenErrorCode(int error, const std::string& path);

// A child program left by a run that ended meanwhile is ended, and the child's termination
// hook forgotten.
void ResetExec();

}  // namespace dos
