// Screenshots: the screen as shown, as an indexed PNG, or its text as UTF-8.
#include "platform/shot.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/cp437.h"

namespace platform {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool EndsWith(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  text = text.substr(text.size() - end.size());
  for (std::size_t i = 0; i < end.size(); ++i) {
    const char c = (text[i] >= 'A' && text[i] <= 'Z') ? static_cast<char>(text[i] + 32) : text[i];
    if (c != end[i]) return false;
  }
  return true;
}

// One line of the shot: trailing blanks removed, then code page 437 as UTF-8.
template <typename Bytes>
void AppendLine(std::string& out, const Bytes& bytes) {
  std::size_t length = bytes.size();
  while (length > 0 && (bytes[length - 1] == ' ' || bytes[length - 1] == 0)) --length;
  for (std::size_t i = 0; i < length; ++i) {
    // Byte 0 shows nothing on the screen: a blank, as in a cleared cell.
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    AppendUtf8(out, byte == 0 ? 0x20 : kCp437ToUnicode[byte]);
  }
  out += '\n';
}

}  // namespace

namespace {

// The rows of the picture into an open file; libpng's error exits land here.
// The buffers of a zoomed picture's rows, made by the caller before libpng can jump out, so
// that an error exit frees them.
struct ZoomedRows {
  explicit ZoomedRows(int zoom)
      : sources(ZoomColumnSources(ZoomedWidth(zoom))),
        row(sources.size()),
        packed((sources.size() + 1) / 2) {}
  std::vector<int> sources;            // the screen column of each picture column
  std::vector<std::uint8_t> row;       // one stretched row, a byte a pixel
  std::vector<std::uint8_t> packed;    // the same, two pixels a byte
};

bool WritePngRows(std::FILE* file, const std::vector<std::uint8_t>& pixels, int zoom,
                  ZoomedRows& rows) {
  std::vector<std::uint8_t>& row = rows.row;
  std::vector<std::uint8_t>& packed = rows.packed;
  const std::vector<int>& sources = rows.sources;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, 1);  // Z_BEST_SPEED: a shot per key must stay cheap
  // A zoomed picture repeats every row: filtered against the row above, the repeats are
  // zeros that cost the compressor almost nothing, and run-length matching finds them fastest.
  if (zoom > 1) {
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_strategy(png, Z_RLE);
  }
  png_set_IHDR(png, info, static_cast<png_uint_32>(ZoomedWidth(zoom)),
               static_cast<png_uint_32>(ZoomedHeight(zoom)), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    palette[i].red = static_cast<png_byte>(kPalette[i] >> 16);
    palette[i].green = static_cast<png_byte>(kPalette[i] >> 8);
    palette[i].blue = static_cast<png_byte>(kPalette[i]);
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  if (zoom == 1) {
    png_set_packing(png);  // rows are given one byte per pixel
    for (int y = 0; y < kScreenHeight; ++y) {
      png_write_row(png, pixels.data() + static_cast<std::size_t>(y) * kScreenWidth);
    }
  } else {
    // Row by row: the zoomed picture is never held whole. Each row is stretched and packed
    // two pixels a byte once, then written as often as it repeats.
    for (int y = 0; y < kScreenHeight; ++y) {
      ZoomRow(pixels.data() + static_cast<std::size_t>(y) * kScreenWidth, sources, row.data());
      for (std::size_t x = 0; x < packed.size(); ++x) {
        const std::uint8_t right = 2 * x + 1 < row.size() ? row[2 * x + 1] : 0;
        packed[x] = static_cast<std::uint8_t>((row[2 * x] << 4) | (right & 0x0F));
      }
      for (int r = 0; r < zoom; ++r) png_write_row(png, packed.data());
    }
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const Screen& screen, const std::string& path, int zoom) {
  std::vector<std::uint8_t> pixels(kScreenWidth * kScreenHeight);
  RenderScreen(screen, std::span<std::uint8_t, kScreenWidth * kScreenHeight>(pixels));
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
  ZoomedRows rows(zoom);
  if (!WritePngRows(file.get(), pixels, zoom, rows)) return false;
  return std::fflush(file.get()) == 0 && !std::ferror(file.get());
}

bool WriteTextShot(const Screen& screen, const std::string& path) {
  std::string text;
  if (screen.graphicsMode) {
    for (const auto& line : screen.notedText) AppendLine(text, line);
  } else {
    for (int row = 0; row < kTextRows; ++row) {
      std::array<std::uint8_t, kTextColumns> bytes{};
      for (int column = 0; column < kTextColumns; ++column) {
        bytes[column] = screen.cells[row * kTextColumns + column].ch;
      }
      AppendLine(text, bytes);
    }
  }
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
  return written && std::fflush(file.get()) == 0;
}

bool WriteShot(const Screen& screen, const std::string& path, int zoom) {
  if (EndsWith(path, ".txt")) return WriteTextShot(screen, path);
  if (EndsWith(path, ".png")) return WritePng(screen, path, zoom);
  return false;
}


}  // namespace platform
