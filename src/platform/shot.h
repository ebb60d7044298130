// Screenshots of the emulated screen: an indexed PNG of the screen as shown, or its text (the
// 25 text rows in text mode; the lines of text the system noted in graphics mode: the command
// window's two rows). Zoom 1 is the 640 x 350 screen pixel for pixel; zoom N (2 to 8) is the
// screen at 4:3 as the window shows it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace platform {

inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 8;

// A picture of colour indices (the palette of the screen), row by row.
struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> index;
};

// The size of the picture at a zoom: 640 x 350 at 1; else each screen row repeated `zoom`
// times and the width 4/3 of that height (933 x 700 at 2).
int ZoomedWidth(int zoom);
int ZoomedHeight(int zoom);
// The screen's pixels at a zoom: rows repeated, columns stretched by nearest-neighbour
// sampling (each column takes the screen column under its centre). Every picture the program
// writes goes through here (zoom.cpp), whole or row by row.
void ZoomPicture(std::span<const std::uint8_t, kScreenWidth * kScreenHeight> screen, int zoom,
                 IndexedPicture& out);
std::vector<int> ZoomColumnSources(int width);   // the screen column of each picture column
void ZoomRow(const std::uint8_t* from, const std::vector<int>& sources, std::uint8_t* to);

bool WritePng(const Screen& screen, const std::string& path, int zoom = 1);
bool WriteTextShot(const Screen& screen, const std::string& path);
// By the path's ending: .png or .txt (a text shot has no zoom).
bool WriteShot(const Screen& screen, const std::string& path, int zoom = 1);

// A picture the run was asked for (--screenshot, {Shot}), at the run's --zoom: written by
// WriteShot, or else its message goes to standard error at once and the run goes on, to end
// with exit code 1 unless another code applies (see FinalExitCode). False when it could not
// be written.
bool WriteRequestedShot(const Screen& screen, const std::string& path);

// Marks the run as one that failed to write what it was asked for (a shot, a slide, the
// handout): its exit code becomes 1 unless another code applies. `message` goes to standard
// error.
void ReportOutputFailure(const std::string& message);

// The exit code the process ends with: `code`, or 1 in place of 0 when an output failure was
// reported during the run or standard output could not take what was written to it.
int FinalExitCode(int code);

}  // namespace platform
