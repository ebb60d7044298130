// The picture of the drawing window, kept in memory while di or sh shows the text screen.
#include <cstdint>
#include <new>
#include <vector>

#include "dosutil/dosutil.h"
#include "plane/layout.h"
#include "platform/dos.h"
#include "platform/graph.h"

namespace grapheos {

namespace {

// The drawing window in two halves: rows 8 to 166 and 167 to 332. Each buffer is sized for
// the upper half of the screen, rows 0 to 174, which holds either half.
constexpr int kSplitRow = DrawingWindowRect.y2 / 2;   // 166
constexpr int kHalfRow = ScreenRect.y2 / 2;           // 174

std::vector<std::uint8_t> UpperPicture;
std::vector<std::uint8_t> LowerPicture;
bool PictureSaved = false;

std::uint64_t PictureBufferSize() {
  return gfx::ImageSize(0, 0, ScreenRect.x2, kHalfRow);
}

void FreePicture() {
  std::vector<std::uint8_t>().swap(LowerPicture);
  std::vector<std::uint8_t>().swap(UpperPicture);
  PictureSaved = false;
}

}  // namespace

bool PictureMemoryAvailable() {
  return std::uint64_t{dos::MaxAvail()} + 8192 > 2 * PictureBufferSize();
}

bool SavePicture() {
  const std::uint64_t size = PictureBufferSize();
  // The test above counts 8 KB that may not be there: both buffers must come out of the
  // largest free block, or the command must not go on.
  if (dos::MaxAvail() < 2 * size) return false;
  try {
    UpperPicture.reserve(size);
    LowerPicture.reserve(size);
  } catch (const std::bad_alloc&) {
    FreePicture();
    return false;
  }
  gfx::SetViewPort(ScreenRect.x1, ScreenRect.y1, ScreenRect.x2, ScreenRect.y2, true);
  gfx::GetImage(0, DrawingWindowRect.y1, ScreenRect.x2, kSplitRow, UpperPicture);
  gfx::GetImage(0, kSplitRow + 1, ScreenRect.x2, DrawingWindowRect.y2, LowerPicture);
  PictureSaved = true;
  return true;
}

void PutBackPicture() {
  if (PictureSaved) {
    gfx::SetViewPort(ScreenRect.x1, ScreenRect.y1, ScreenRect.x2, ScreenRect.y2, true);
    gfx::PutImage(0, DrawingWindowRect.y1, UpperPicture, gfx::NormalPut);
    gfx::PutImage(0, kSplitRow + 1, LowerPicture, gfx::NormalPut);
  }
  FreePicture();
}

void RestorePicture() {
  gfx::SetGraphMode(gfx::EGAHi);
  PutBackPicture();
  DrawFrames();
  SelectCommandWindow();
}

void ResetDosUtilState() { FreePicture(); }

}  // namespace grapheos
