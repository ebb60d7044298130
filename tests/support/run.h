// Running the program as a user would, headless, and reading what it shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct RunResult {
  int exitCode = -1;
  std::string out;   // standard output
  std::string err;   // standard error
};

// Runs the program with the given arguments (each passed as one argument) in `workDir`
// (a fresh temporary folder when empty), with `env` entries (NAME=value) added to the
// environment. Standard input is empty unless `input` is given.
RunResult RunGrapheos(const std::vector<std::string>& args, const std::string& workDir = {},
                      const std::vector<std::string>& env = {}, const std::string& input = {});

// A fresh temporary folder, removed when the test program ends.
std::string MakeTempDir();
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& contents);

// The message row of a text shot file (its second line), without its line end.
std::string MessageRow(const std::string& shotPath);
// A text lower-cased as messages show paths: A to Z only.
std::string Lower(std::string text);

// An indexed 640 x 350 picture read from a PNG shot: colour index per pixel, taken from the
// PNG's palette or matched against the 16 EGA colours.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> index;
  int at(int x, int y) const { return index[static_cast<std::size_t>(y) * width + x]; }
};
bool ReadPng(const std::string& path, Picture& picture);

// The pixels of rows y0 to y1 (the last row when y1 is -1) in which two pictures of one size
// differ; `first`, when given, names the first difference ("x,y: shot instead of reference").
int DifferingPixels(const Picture& shot, const Picture& reference, std::string* first = nullptr,
                    int y0 = 0, int y1 = -1);

}  // namespace testsupport
