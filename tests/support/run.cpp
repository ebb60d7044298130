/*
 * Helpers the tests use to run the program headless and check what it leaves behind. MakeTempDir
 * records each folder in one static list that is removed when the test program ends, and
 * RunGrapheos uses it for its scratch files. RunGrapheos forks, points the child's three standard
 * streams at files, execs the program and reads those files back after waiting. ReadPng turns a
 * PNG shot into colour indices, which DifferingPixels then compares row by row.
 */
#include "support/run.h"

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/screen.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace {
// Removed by the process that made them only: a forked child that ends through exit() must
// not take its parent's folders with it.
struct TempDirs {
  // Set when Dirs() first builds the list; a forked child inherits the list but has another pid,
  // so its destructor returns early.
  pid_t owner = getpid();
  std::vector<std::string> dirs;
  ~TempDirs() {
    if (getpid() != owner) return;
    std::error_code ec;
    for (const auto& d : dirs) fs::remove_all(d, ec);
  }
};
// A function-local static, so the list is built on the first call and destroyed when the program
// exits.
TempDirs& Dirs() {
  static TempDirs dirs;
  return dirs;
}
}  // namespace

std::string MakeTempDir() {
  std::string templ = (fs::temp_directory_path() / "grapheos-test-XXXXXX").string();
  // mkdtemp fills in the six X's in place; on failure the empty string is returned and nothing is
  // recorded.
  char* made = mkdtemp(templ.data());
  if (!made) return {};
  Dirs().dirs.push_back(made);
  return made;
}

// A file that cannot be opened yields an empty string, which the polling loops treat as not ready
// yet.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary);
  out << contents;
}

// Everything after the first newline, less one trailing newline: "A\nmsg\n" gives "msg".
std::string MessageRow(const std::string& shotPath) {
  const std::string text = ReadFile(shotPath);
  const std::size_t nl = text.find('\n');
  if (nl == std::string::npos) return {};
  std::string row = text.substr(nl + 1);
  if (!row.empty() && row.back() == '\n') row.pop_back();
  return row;
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

RunResult RunGrapheos(const std::vector<std::string>& args, const std::string& workDir,
                      const std::vector<std::string>& env, const std::string& input) {
  const std::string dir = workDir.empty() ? MakeTempDir() : workDir;
  // A folder apart from the working one, so the stream files never appear among the run's own
  // files.
  const std::string scratch = MakeTempDir();
  const std::string inPath = scratch + "/stdin", outPath = scratch + "/stdout",
                    errPath = scratch + "/stderr";
  WriteFile(inPath, input);
  RunResult result;
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    if (!freopen(inPath.c_str(), "r", stdin) || !freopen(outPath.c_str(), "w", stdout) ||
        !freopen(errPath.c_str(), "w", stderr))
      _exit(127);
    for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
    // Tests never open a window unless they ask for one.
    std::vector<char*> argv;
    std::string exe = GRAPHEOS_EXE;
    argv.push_back(exe.data());
    // A non-const copy, because execv takes char* and data() on a const string gives const char*.
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A run ended by a signal reports 128 plus its number: SIGKILL (9) gives 137.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFile(outPath);
  result.err = ReadFile(errPath);
  return result;
}

bool ReadPng(const std::string& path, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  // Pixels whose colour matches none of the 16 palette entries keep 255.
  picture.index.assign(static_cast<std::size_t>(picture.width) * picture.height, 255);
  for (std::size_t i = 0; i < picture.index.size(); ++i) {
    // Packs the bytes as 0xRRGGBB, the form compared against kPalette: (255,85,85) gives 0xFF5555.
    const std::uint32_t c = (rgb[3 * i] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2];
    for (int k = 0; k < 16; ++k) {
      if (platform::kPalette[k] == c) {
        picture.index[i] = static_cast<std::uint8_t>(k);
        break;
      }
    }
  }
  return true;
}

int DifferingPixels(const Picture& shot, const Picture& reference, std::string* first, int y0,
                    int y1) {
  // A negative y1 means the last row: a height of 350 gives 349. Both bounds are inclusive.
  if (y1 < 0) y1 = shot.height - 1;
  int differing = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (shot.at(x, y) == reference.at(x, y)) continue;
      // The post-increment is 0 only on the first difference, so `first` names that one alone.
      if (differing++ == 0 && first != nullptr) {
        *first = std::to_string(x) + "," + std::to_string(y) + ": " +
                 std::to_string(shot.at(x, y)) + " instead of " +
                 std::to_string(reference.at(x, y));
      }
    }
  }
  return differing;
}

}  // namespace testsupport
