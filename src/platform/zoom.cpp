// The one zoom routine of every picture the program writes: the screen at 4:3 as the window
// shows it, rows repeated, columns stretched by nearest-neighbour sampling.
#include <algorithm>

#include "platform/shot.h"

namespace platform {

// Screen column sampled by each column of a zoomed row: the one under the column's centre.
std::vector<int> ZoomColumnSources(int width) {
  std::vector<int> sources(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) {
    sources[static_cast<std::size_t>(x)] =
        static_cast<int>((2 * static_cast<long>(x) + 1) * kScreenWidth / (2 * static_cast<long>(width)));
  }
  return sources;
}

// One zoomed row from one screen row.
void ZoomRow(const std::uint8_t* from, const std::vector<int>& sources, std::uint8_t* to) {
  for (std::size_t x = 0; x < sources.size(); ++x) to[x] = from[sources[x]];
}

int ZoomedHeight(int zoom) { return kScreenHeight * zoom; }

int ZoomedWidth(int zoom) {
  if (zoom <= 1) return kScreenWidth;
  return (ZoomedHeight(zoom) * 4 + 1) / 3;   // 4:3, rounded to the nearest pixel
}

void ZoomPicture(std::span<const std::uint8_t, kScreenWidth * kScreenHeight> screen, int zoom,
                 IndexedPicture& out) {
  zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
  out.width = ZoomedWidth(zoom);
  out.height = ZoomedHeight(zoom);
  out.index.resize(static_cast<std::size_t>(out.width) * out.height);
  const std::vector<int> sources = ZoomColumnSources(out.width);
  for (int y = 0; y < kScreenHeight; ++y) {
    std::uint8_t* first = out.index.data() + static_cast<std::size_t>(y) * zoom * out.width;
    ZoomRow(screen.data() + static_cast<std::size_t>(y) * kScreenWidth, sources, first);
    for (int r = 1; r < zoom; ++r) std::copy_n(first, out.width, first + r * out.width);
  }
}

}  // namespace platform
