// Paths, name resolution without letter case, directory search and disk space.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/dos_internal.h"

namespace dos {

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Empty when the current folder cannot be had (removed under the run, or out of reach).
std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// The entry of `directory` whose name equals `name` without regard to case; the first in
// byte order when several do, so that the choice does not depend on the directory's order.
bool FindNoCase(const std::string& directory, std::string_view name, std::string& found) {
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return false;
  bool any = false;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view candidate = entry->d_name;
    // A name with a character the code page lacks shows a '?' for it, and no typed name
    // reaches it: a '?' typed is a '?'.
    const std::string shown = platform::Cp437FromExternal(candidate);
    if (shown != candidate && !platform::Cp437HoldsUtf8(candidate)) continue;
    if (!platform::SameNoCase(shown, name)) continue;
    if (!any || candidate < found) found = std::string(candidate);
    any = true;
  }
  closedir(dir);
  return any;
}

// DOS wildcard match without case: * any run of characters, ? one character.
bool MatchMask(std::string_view mask, std::string_view name) {
  std::size_t m = 0, n = 0, starM = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starM = m++;
      starN = n;
    } else if (m < mask.size() &&
               (mask[m] == '?' || platform::SameNoCase(mask.substr(m, 1), name.substr(n, 1)))) {
      ++m;
      ++n;
    } else if (starM != std::string_view::npos) {
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

bool MaskMatches(std::string_view mask, std::string_view name) {
  if (mask.empty() || mask == "*.*") return true;  // every name, also those without a dot
  // "NAME." asks for names without an extension, as on DOS.
  if (mask.size() > 1 && mask.back() == '.' && mask != "..") {
    if (name.find('.') != std::string_view::npos && name != "." && name != "..") return false;
    return MatchMask(mask.substr(0, mask.size() - 1), name);
  }
  return MatchMask(mask, name);
}

// The attributes of the entry `stored` of the open directory `dirFd`, shown as `name`. Asked
// of the directory itself rather than by the whole path: a listing asks for every entry, and a
// long path would be walked again for each. The type the directory reports spares the status
// of a plain file or folder; a link (or a file system that does not say) is followed.
std::uint8_t AttributesOf(int dirFd, const char* stored, unsigned char type,
                          std::string_view name) {
  std::uint8_t attr = 0;
  bool directory = type == DT_DIR;
  if (type != DT_DIR && type != DT_REG) {
    struct stat st;
    directory = fstatat(dirFd, stored, &st, 0) == 0 && S_ISDIR(st.st_mode);
  }
  if (directory) attr |= Directory;
  if (name.size() > 1 && name[0] == '.' && name != "..") attr |= Hidden;
  if (faccessat(dirFd, stored, W_OK, 0) != 0) attr |= ReadOnly;
  return attr;
}

}  // namespace

std::string ResolveName(std::string_view name) {
  const std::string path(name);
  if (path.empty()) return path;
  // The quick way: the name in UTF-8 exists as spelled.
  const std::string utf8 = platform::Utf8FromCp437(path);
  if (Exists(utf8)) return utf8;
  std::string resolved = path[0] == '/' ? "/" : "";
  std::size_t pos = 0;
  bool matching = true;  // once a component is missing, the rest is kept as typed
  while (pos < path.size()) {
    std::size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    const std::string component = path.substr(pos, end - pos);
    if (!component.empty()) {
      if (!resolved.empty() && resolved.back() != '/') resolved += '/';
      // The component in UTF-8; or its bytes unchanged, for a name the system keeps as it
      // found it (a folder whose name code page 437 cannot hold); or, without regard to case,
      // the directory's entry that reads as it in code page 437.
      std::string spelled = platform::Utf8FromCp437(component);
      if (matching && component != "." && component != ".." && !Exists(resolved + spelled)) {
        std::string found;
        if (Exists(resolved + component)) {
          spelled = component;
        } else if (FindNoCase(resolved, component, found)) {
          spelled = found;
        } else {
          matching = false;
        }
      }
      resolved += spelled;
    }
    pos = end + 1;
  }
  if (path.back() == '/' && (resolved.empty() || resolved.back() != '/')) resolved += '/';
  return resolved;
}

int OpenErrorCode(int error, const std::string& path) {
  switch (error) {
    case ENOENT: {
      // A missing file in a directory that exists is "file not found"; else the path is.
      const std::size_t slash = path.rfind('/');
      const std::string parent = slash == std::string::npos ? "." : path.substr(0, slash + 1);
      return IsDirectory(parent) ? 2 : 3;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    default:  // EACCES, EPERM, EROFS, EISDIR, ETXTBSY and the rest: access denied
      return 5;
  }
}

std::string FExpand(std::string_view path) {
  std::string full(path);
  // Without a current folder a relative name stays relative to the folder that is gone, and
  // so names nothing that can be opened, created or listed: never some other folder.
  bool absolute = true;
  if (full.empty() || full[0] != '/') {
    std::string cwd = CurrentDirectory();
    if (cwd.empty()) {
      absolute = false;
      if (full.empty()) full = "./";
    } else {
      // The current folder's name as the system shows it, in code page 437, unless the code
      // page cannot hold it: then its bytes stay as they are, so that it can still be opened.
      if (platform::Cp437HoldsUtf8(cwd)) cwd = platform::Cp437FromExternal(cwd);
      if (cwd.back() != '/') cwd += '/';
      full = cwd + full;
    }
  }
  // The directory part keeps the trailing "/" that says it is a directory.
  const bool directoryWanted = full.back() == '/';
  std::vector<std::string> parts;
  std::size_t pos = 0;
  while (pos <= full.size()) {
    std::size_t end = full.find('/', pos);
    if (end == std::string::npos) end = full.size();
    const std::string component = full.substr(pos, end - pos);
    if (component == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!absolute) {
        parts.push_back(component);
      }
    } else if (!component.empty() && component != ".") {
      parts.push_back(component);
    }
    pos = end + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += (absolute || !out.empty() ? "/" : "") + part;
  if (!absolute && out.empty()) out = ".";
  if (out.empty() || directoryWanted) out += '/';
  return out;
}

PathParts FSplit(std::string_view path) {
  PathParts parts;
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  parts.dir = std::string(path.substr(0, nameStart));
  const std::string_view file = path.substr(nameStart);
  const std::size_t dot = file.rfind('.');
  // "." and ".." are names, not extensions.
  if (dot == std::string_view::npos || file == "." || file == "..") {
    parts.name = std::string(file);
  } else {
    parts.name = std::string(file.substr(0, dot));
    parts.ext = std::string(file.substr(dot));
  }
  return parts;
}

bool SameName(std::string_view a, std::string_view b) { return platform::SameNoCase(a, b); }

bool FileExists(std::string_view name) {
  if (name.empty()) return false;
  struct stat st;
  const std::string path = ResolveName(name);
  // A directory is not a file: it can be neither loaded nor overwritten.
  return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

int FindEntries(std::string_view directory, std::string_view mask, std::vector<SearchRec>& out) {
  out.clear();
  std::string dirPath = ResolveName(directory.empty() ? std::string_view("./") : directory);
  if (dirPath.back() != '/') dirPath += '/';
  DIR* dir = opendir(dirPath.c_str());
  if (!dir) return errno == EACCES ? 5 : 3;
  // A folder removed while still open (the current folder of a run) has no entries, not
  // even . and ..: it is not found.
  struct stat st{};
  if (fstat(dirfd(dir), &st) == 0 && st.st_nlink == 0) {
    closedir(dir);
    return 3;
  }
  for (const char* special : {".", ".."}) {
    if (MaskMatches(mask, special)) {
      out.push_back({special, AttributesOf(dirfd(dir), special, DT_DIR, special)});
    }
  }
  while (const dirent* entry = readdir(dir)) {
    const std::string_view stored = entry->d_name;
    if (stored == "." || stored == "..") continue;
    // Shown and matched in code page 437 ('?' for a character it lacks).
    const std::string name = platform::Cp437FromExternal(stored);
    if (!MaskMatches(mask, name)) continue;
    out.push_back({name, AttributesOf(dirfd(dir), entry->d_name, entry->d_type, name)});
  }
  closedir(dir);
  return 0;
}

std::int64_t DiskFree(std::string_view directory) {
#ifdef __EMSCRIPTEN__
  // The browser's file system would invent a size: its free space is unknown.
  (void)directory;
  return -1;
#else
  struct statvfs fs;
  const std::string path = ResolveName(directory.empty() ? std::string_view(".") : directory);
  if (statvfs(path.c_str(), &fs) != 0) return -1;
  return static_cast<std::int64_t>(fs.f_bavail) * static_cast<std::int64_t>(fs.f_frsize);
#endif
}

std::int64_t DiskSize(std::string_view directory) {
  struct statvfs fs;
  const std::string path = ResolveName(directory.empty() ? std::string_view(".") : directory);
  if (statvfs(path.c_str(), &fs) != 0) return -1;
  return static_cast<std::int64_t>(fs.f_blocks) * static_cast<std::int64_t>(fs.f_frsize);
}

}  // namespace dos
