// Screenshots of the emulated screen: an indexed PNG of the screen as shown, or its text (the
// 25 text rows in text mode; the command window's two rows in graphics mode). Zoom 1 is the
// 640 x 350 screen pixel for pixel; zoom N (2 to 8) is the screen at 4:3 as the window shows it.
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
// writes goes through here.
void ZoomPicture(std::span<const std::uint8_t, kScreenWidth * kScreenHeight> screen, int zoom,
                 IndexedPicture& out);

bool WritePng(const Screen& screen, const std::string& path, int zoom = 1);
bool WriteTextShot(const Screen& screen, const std::string& path);
// By the path's ending: .png or .txt (a text shot has no zoom).
bool WriteShot(const Screen& screen, const std::string& path, int zoom = 1);
// The path ends in .png or .txt.
bool IsShotName(const std::string& path);

}  // namespace platform
