// The graphics device: state, modes, viewport, styles, pixels, bars, text and images.
// Lines live in graph_line.cpp, circles and arcs in graph_curve.cpp, flood fill in
// graph_fill.cpp.
#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/graph.h"
#include "platform/graph_internal.h"
#include "platform/session.h"

namespace gfx {

namespace detail {

GraphState gState;
std::uint8_t* const gPixels = platform::TheScreen().pixels.data();

// The classic 8 x 8 fill patterns, row 0 at screen rows 0, 8, 16, ...; bit 7 at x = 0, 8, ...
const std::array<std::array<std::uint8_t, 8>, 12> kFillPatterns = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // EmptyFill: background only
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // SolidFill
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // LineFill: --- thick horizontal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // LtSlashFill: /// thin
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // SlashFill: /// thick
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // BkSlashFill: \\\ thick
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // LtBkSlashFill: \\\ thin
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // HatchFill: light hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // XHatchFill: heavy cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // InterleaveFill
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // WideDotFill: sparse dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // CloseDotFill: dense dots
}};

namespace {

// One screen-wide row of colours per pattern row, so a span is a single copy.
struct FillRows {
  int pattern = -1;
  int color = -1;
  std::array<std::array<std::uint8_t, kScreenWidth>, 8> rows{};
};

// The command window alone switches between several fill styles for every key typed (the
// row's background, the cursor block), so the last few are kept.
constexpr std::size_t kFillCacheSize = 4;

void BuildFillRows(FillRows& f, int pattern, int color) {
  f.pattern = pattern;
  f.color = color;
  for (int r = 0; r < 8; ++r) {
    const std::uint8_t bits = kFillPatterns[static_cast<std::size_t>(pattern)][r];
    std::uint8_t* row = f.rows[r].data();
    for (int x = 0; x < 8; ++x)
      row[x] = (bits & (0x80 >> x)) ? static_cast<std::uint8_t>(color) : 0;
    // The 8-pixel cell repeated across the screen, doubling what is there.
    for (int done = 8; done < kScreenWidth; done *= 2)
      std::memcpy(row + done, row, static_cast<std::size_t>(std::min(done, kScreenWidth - done)));
  }
}

const FillRows& CurrentFillRows() {
  static std::array<FillRows, kFillCacheSize> cache;
  static std::size_t last = 0;     // the entry used last
  static std::size_t oldest = 0;   // the entry to replace next
  const GraphState& s = State();
  if (cache[last].pattern == s.fillPattern && cache[last].color == s.fillColor) return cache[last];
  for (std::size_t i = 0; i < kFillCacheSize; ++i) {
    if (cache[i].pattern == s.fillPattern && cache[i].color == s.fillColor) {
      last = i;
      return cache[i];
    }
  }
  last = oldest;
  oldest = (oldest + 1) % kFillCacheSize;
  BuildFillRows(cache[last], s.fillPattern, s.fillColor);
  return cache[last];
}

}  // namespace

void FillSpan(int y, int x0, int x1) {
  const FillRows& f = CurrentFillRows();
  std::memcpy(Pixels() + y * kScreenWidth + x0, f.rows[y & 7].data() + x0,
              static_cast<std::size_t>(x1 - x0 + 1));
}

void FillRect(const Rect& r) {
  if (r.Empty()) return;
  const FillRows& f = CurrentFillRows();
  std::uint8_t* pixels = Pixels();
  const auto n = static_cast<std::size_t>(r.x1 - r.x0 + 1);
  for (int y = r.y0; y <= r.y1; ++y) {
    std::memcpy(pixels + y * kScreenWidth + r.x0, f.rows[y & 7].data() + r.x0, n);
  }
}

void PaintRect(const Rect& r, std::uint8_t color) {
  if (r.Empty()) return;
  std::uint8_t* pixels = Pixels();
  const auto n = static_cast<std::size_t>(r.x1 - r.x0 + 1);
  for (int y = r.y0; y <= r.y1; ++y) {
    std::memset(pixels + y * kScreenWidth + r.x0, color, n);
  }
}

}  // namespace detail

using namespace detail;

namespace {

// A viewport coordinate made absolute; 64 bits so that no int argument overflows.
std::int64_t AbsX(int x) { return static_cast<std::int64_t>(x) + State().view.x1; }
std::int64_t AbsY(int y) { return static_cast<std::int64_t>(y) + State().view.y1; }

// A rectangle given in viewport coordinates (either corner order), made absolute and cut to r.
Rect ClipBox(int x1, int y1, int x2, int y2, const Rect& r) {
  const std::int64_t x0 = std::max<std::int64_t>(AbsX(std::min(x1, x2)), r.x0);
  const std::int64_t x3 = std::min<std::int64_t>(AbsX(std::max(x1, x2)), r.x1);
  const std::int64_t y0 = std::max<std::int64_t>(AbsY(std::min(y1, y2)), r.y0);
  const std::int64_t y3 = std::min<std::int64_t>(AbsY(std::max(y1, y2)), r.y1);
  if (x0 > x3 || y0 > y3) return Rect{};
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x3), static_cast<int>(y3)};
}

// Settings that InitGraph and SetGraphMode put back.
// Sets the viewport and the rectangles that follow from it.
void SetView(const ViewPort& v) {
  GraphState& s = State();
  s.view = v;
  s.viewRect = {std::max(v.x1, 0), std::max(v.y1, 0), std::min(v.x2, kScreenWidth - 1),
                std::min(v.y2, kScreenHeight - 1)};
  s.clipRect = v.clip ? s.viewRect : Rect{0, 0, kScreenWidth - 1, kScreenHeight - 1};
  s.clipLeft = s.clipRect.x0 - v.x1;
  s.clipTop = s.clipRect.y0 - v.y1;
  s.clipSpanX = static_cast<std::uint64_t>(s.clipRect.x1 - s.clipRect.x0);
  s.clipSpanY = static_cast<std::uint64_t>(s.clipRect.y1 - s.clipRect.y0);
  s.originIndex = std::int64_t{v.y1} * kScreenWidth + v.x1;
}

void DefaultSettings() {
  GraphState& s = State();
  s.color = 15;
  s.lineStyle = SolidLn;
  s.linePattern = 0xFFFF;
  s.thickness = NormWidth;
  s.fillPattern = SolidFill;
  s.fillColor = 15;
  SetView(ViewPort{});
  s.text = TextSettings{};
}

void EnterGraphics() {
  platform::Screen& screen = platform::TheScreen();
  screen.graphicsMode = true;
  screen.pixels.fill(0);
  platform::ClearNotedText();
  DefaultSettings();
}

// The picture of the moment RestoreCrtMode left graphics, and the text-write count then.
struct LeftGraphics {
  std::unique_ptr<platform::Screen> picture;   // kept for the next time: the screen is large
  bool kept = false;                           // the picture is of this run
  unsigned textWrites = 0;
};
LeftGraphics& Left() {
  static LeftGraphics left;
  return left;
}

// GRAPHEOS_ADAPTER: an adapter name or a driver code; anything else is an unknown adapter.
int AdapterFromHook(std::string_view text) {
  for (const AdapterInfo& row : kAdapters)
    if (platform::SameNoCase(text, row.name)) return row.driver;
  int code = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
  if (ec == std::errc() && end == text.data() + text.size()) return code;
  return grError;
}

}  // namespace

// ---- Start-up and modes ----

void DetectGraph(int& driver, int& mode) {
  const char* hook = std::getenv("GRAPHEOS_ADAPTER");
  if (hook && *hook)
    driver = AdapterFromHook(hook);
  else
    driver = platform::DisplayAvailable() ? int{VGA} : int{grNotDetected};
  mode = 0;
  for (const AdapterInfo& row : kAdapters)
    if (row.driver == driver) mode = row.mode;
}

int RegisterBGIdriver() { return 0; }

void InitGraph(int& driver, int& mode, std::string_view /*driverPath*/) {
  GraphState& s = State();
  if (!s.active || s.withoutDisplay) {
    if (!platform::TheDisplay().Open()) {
      driver = grNotDetected;
      s.result = grNotDetected;
      return;
    }
  }
  // Every adapter that gets here shows the one mode: EGA 640 x 350, 16 colours.
  if (driver == Detect) driver = EGA;
  mode = EGAHi;
  s.active = true;
  s.withoutDisplay = false;
  Left().kept = false;
  EnterGraphics();
  s.result = grOk;
}

void ResetGraphics() {
  State() = GraphState{};
  Left().kept = false;
  Left().textWrites = 0;
  static const platform::Screen blank;   // copied from, not built on the stack each time
  platform::TheScreen() = blank;
}

void ResetForTest() {
  GraphState& s = State();
  s.active = true;
  s.withoutDisplay = true;
  Left().kept = false;
  EnterGraphics();
  s.result = grOk;
}

int GraphResult() {
  const int code = State().result;
  State().result = grOk;
  return code;
}

std::string GraphErrorMsg(int code) {
  switch (code) {
    case grOk: return "No error";
    case grNoInitGraph: return "(BGI) graphics not installed (use InitGraph)";
    case grNotDetected: return "Graphics hardware not detected";
    case grFileNotFound: return "Device driver file not found";
    case grInvalidDriver: return "Invalid device driver file";
    case grNoLoadMem: return "Not enough memory to load driver";
    case grNoScanMem: return "Out of memory in scan fill";
    case grNoFloodMem: return "Out of memory in flood fill";
    case grFontNotFound: return "Font file not found";
    case grNoFontMem: return "Not enough memory to load font";
    case grInvalidMode: return "Invalid graphics mode for selected driver";
    case grError: return "Graphics error";
    case grIOerror: return "Graphics I/O error";
    case grInvalidFont: return "Invalid font file";
    case grInvalidFontNum: return "Invalid font number";
    default: return "Graphics error #" + std::to_string(code);
  }
}

void RestoreCrtMode() {
  GraphState& s = State();
  if (!s.active) {
    s.result = grNoInitGraph;
    return;
  }
  platform::Screen& screen = platform::TheScreen();
  if (screen.graphicsMode) {
    // What the user saw last, should nothing be written on the text screen before the end.
    if (!Left().picture) Left().picture = std::make_unique<platform::Screen>();
    *Left().picture = screen;
    Left().kept = true;
  }
  screen.graphicsMode = false;
  screen.cells.fill(platform::TextCell{' ', 0x07});
  screen.cursorColumn = 0;
  screen.cursorRow = 0;
  ++screen.textWrites;
  Left().textWrites = screen.textWrites;
}

void SetGraphMode(int mode) {
  GraphState& s = State();
  if (!s.active) {
    s.result = grNoInitGraph;
    return;
  }
  if (mode != EGAHi) {
    s.result = grInvalidMode;
    return;
  }
  EnterGraphics();
}

const platform::Screen& LastShownScreen() {
  const platform::Screen& screen = platform::TheScreen();
  if (!screen.graphicsMode && Left().kept && screen.textWrites == Left().textWrites)
    return *Left().picture;
  return screen;
}

void CloseGraph() {
  GraphState& s = State();
  if (!s.active) {
    s.result = grNoInitGraph;
    return;
  }
  // Inactive first: an ending that starts while the display closes (the exit hooks) must find
  // graphics closed already.
  const bool withDisplay = !s.withoutDisplay;
  s.active = false;
  s.withoutDisplay = false;
  if (withDisplay) {
    platform::EndOfRunOnce(LastShownScreen());
    platform::TheDisplay().Close();
  }
}

bool GraphicsActive() { return State().active; }

// ---- Viewport ----

void SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  if (x1 < 0 || y1 < 0 || x2 > kScreenWidth - 1 || y2 > kScreenHeight - 1 || x1 > x2 ||
      y1 > y2) {
    State().result = grError;
    return;
  }
  SetView(ViewPort{x1, y1, x2, y2, clip});
}

ViewPortType GetViewSettings() {
  const ViewPort& v = State().view;
  return {v.x1, v.y1, v.x2, v.y2, v.clip};
}

void ClearViewPort() { PaintRect(ViewRect(), 0); }

int GetMaxX() { return kScreenWidth - 1; }
int GetMaxY() { return kScreenHeight - 1; }

// ---- Colours and styles ----

void SetColor(int color) { State().color = color & 15; }
int GetColor() { return State().color; }

void SetLineStyle(int style, std::uint16_t pattern, int thickness) {
  static constexpr std::uint16_t kStylePatterns[] = {
      0xFFFF,  // SolidLn
      0xCCCC,  // DottedLn
      0xFC78,  // CenterLn
      0xF8F8,  // DashedLn
  };
  GraphState& s = State();
  if (style < SolidLn || style > UserBitLn || (thickness != NormWidth && thickness != ThickWidth)) {
    s.result = grError;
    return;
  }
  s.lineStyle = style;
  s.linePattern = style == UserBitLn ? pattern : kStylePatterns[style];
  s.thickness = thickness;
}

void SetFillStyle(int pattern, int color) {
  GraphState& s = State();
  if (pattern < EmptyFill || pattern > CloseDotFill) {
    s.result = grError;
    return;
  }
  s.fillPattern = pattern;
  s.fillColor = color & 15;
}

void SetTextStyle(int font, int direction, int size) {
  GraphState& s = State();
  s.text.font = font;
  s.text.direction = direction;
  s.text.size = std::clamp(size, 1, 10);
}

// ---- Pixels and bars ----

void PutPixel(int x, int y, int color) {
  // One unsigned comparison per axis against the clip rectangle in viewport coordinates.
  const GraphState& s = gState;
  if (static_cast<std::uint64_t>(x - s.clipLeft) > s.clipSpanX ||
      static_cast<std::uint64_t>(y - s.clipTop) > s.clipSpanY)
    return;
  gPixels[s.originIndex + std::int64_t{y} * kScreenWidth + x] = static_cast<std::uint8_t>(color & 15);
}

int GetPixel(int x, int y) {
  const std::int64_t ax = AbsX(x), ay = AbsY(y);
  if (ax < 0 || ax >= kScreenWidth || ay < 0 || ay >= kScreenHeight) return 0;
  return Pixels()[ay * kScreenWidth + ax];
}

void Bar(int x1, int y1, int x2, int y2) { FillRect(ClipBox(x1, y1, x2, y2, ClipRect())); }

// ---- Text ----

namespace {

// Each glyph row byte as eight 0x00/0xFF bytes, leftmost pixel at the lowest address.
struct RowMasks {
  std::array<std::uint64_t, 256> mask{};
  RowMasks() {
    for (int b = 0; b < 256; ++b) {
      std::uint8_t bytes[8];
      for (int i = 0; i < 8; ++i) bytes[i] = (b & (0x80 >> i)) ? 0xFF : 0x00;
      std::memcpy(&mask[b], bytes, 8);
    }
  }
};
const RowMasks kRowMasks;

}  // namespace

void OutTextXY(int x, int y, std::string_view text) {
  const GraphState& s = State();
  const Rect r = ClipRect();
  if (r.Empty() || text.empty()) return;
  const int size = s.text.size;
  const std::int64_t cell = 8 * size;
  const std::int64_t ax = AbsX(x), ay = AbsY(y);
  if (ay > r.y1 || ay + cell - 1 < r.y0 || ax > r.x1) return;

  platform::Screen& screen = platform::TheScreen();
  std::uint8_t* pixels = screen.pixels.data();
  const auto color = static_cast<std::uint8_t>(s.color);
  std::uint64_t colorBytes;
  std::memset(&colorBytes, color, sizeof colorBytes);

  const bool rowsInside = ay >= r.y0 && ay + cell - 1 <= r.y1;
  // First character with any column inside: skip the ones left of the clip rectangle at once.
  std::int64_t first = 0;
  if (ax + cell - 1 < r.x0) first = (r.x0 - ax - cell + 1 + cell - 1) / cell;
  for (std::int64_t i = first; i < static_cast<std::int64_t>(text.size()); ++i) {
    const std::int64_t cx = ax + i * cell;
    if (cx > r.x1) break;
    const auto ch = static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]);
    const std::uint8_t* glyph = platform::kFont8x8[ch];
    if (size == 1 && rowsInside && cx >= r.x0 && cx + 7 <= r.x1) {
      // Whole glyph visible: one masked 8-byte write per row.
      std::uint8_t* p = pixels + ay * kScreenWidth + cx;
      for (int gy = 0; gy < 8; ++gy, p += kScreenWidth) {
        const std::uint64_t m = kRowMasks.mask[glyph[gy]];
        if (!m) continue;
        std::uint64_t row;
        std::memcpy(&row, p, 8);
        row = (row & ~m) | (colorBytes & m);
        std::memcpy(p, &row, 8);
      }
      continue;
    }
    for (int gy = 0; gy < 8; ++gy) {
      for (int gx = 0; gx < 8; ++gx) {
        if (!(glyph[gy] & (0x80 >> gx))) continue;
        for (int sy = 0; sy < size; ++sy) {
          const std::int64_t py = ay + gy * size + sy;
          if (py < r.y0 || py > r.y1) continue;
          for (int sx = 0; sx < size; ++sx) {
            const std::int64_t px = cx + gx * size + sx;
            if (px >= r.x0 && px <= r.x1) pixels[py * kScreenWidth + px] = color;
          }
        }
      }
    }
  }
}

// ---- Images ----
// Layout: width and height (16 bits each, little-endian), two reserved bytes, then each row
// of pixels two to a byte (first pixel in the high nibble). The buffer is as large as
// ImageSize says: the original four-plane layout took that much, and memory tests rely on it.

namespace {

constexpr std::size_t kImageHeader = 6;

std::uint64_t PlanarSize(std::uint64_t width, std::uint64_t height) {
  return kImageHeader + height * 4 * ((width + 7) / 8);
}

}  // namespace

std::uint32_t ImageSize(int x1, int y1, int x2, int y2) {
  const std::uint64_t w = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(x2) - x1)) + 1;
  const std::uint64_t h = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(y2) - y1)) + 1;
  const std::uint64_t size = PlanarSize(w, h);
  if (size > 0xFFFFFFFFu) {
    State().result = grError;
    return 0;
  }
  return static_cast<std::uint32_t>(size);
}

void GetImage(int x1, int y1, int x2, int y2, std::vector<std::uint8_t>& image) {
  const std::int64_t ax0 = AbsX(std::min(x1, x2)), ay0 = AbsY(std::min(y1, y2));
  const std::int64_t w = static_cast<std::int64_t>(std::max(x1, x2)) - std::min(x1, x2) + 1;
  const std::int64_t h = static_cast<std::int64_t>(std::max(y1, y2)) - std::min(y1, y2) + 1;
  // The header holds 16-bit sizes; a larger rectangle cannot be saved.
  if (w > 0xFFFF || h > 0xFFFF) {
    State().result = grError;
    image.clear();
    return;
  }
  image.assign(PlanarSize(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h)), 0);
  image[0] = static_cast<std::uint8_t>(w & 0xFF);
  image[1] = static_cast<std::uint8_t>(w >> 8);
  image[2] = static_cast<std::uint8_t>(h & 0xFF);
  image[3] = static_cast<std::uint8_t>(h >> 8);
  const std::uint8_t* pixels = Pixels();
  const std::size_t stride = static_cast<std::size_t>((w + 1) / 2);
  // Off the screen reads as 0: only the columns from c0 up to c1 (not included) are read.
  const std::int64_t c0 = std::clamp<std::int64_t>(-ax0, 0, w);
  const std::int64_t c1 = std::clamp<std::int64_t>(kScreenWidth - ax0, c0, w);
  for (std::int64_t row = 0; row < h; ++row) {
    const std::int64_t sy = ay0 + row;
    if (sy < 0 || sy >= kScreenHeight) continue;
    std::uint8_t* out = image.data() + kImageHeader + static_cast<std::size_t>(row) * stride;
    const std::int64_t base = sy * kScreenWidth + ax0;   // column col is pixels[base + col]
    std::int64_t col = c0;
    if (col < c1 && (col & 1)) {
      out[col / 2] |= pixels[base + col];
      ++col;
    }
    // Two pixels a byte, the first in the high nibble; eight pixels at a time where a word's
    // bytes lie in screen order.
    if constexpr (std::endian::native == std::endian::little) {
      constexpr std::uint64_t kLowBytes = 0x00FF00FF00FF00FFu;
      for (; col + 7 < c1; col += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, pixels + base + col, 8);
        std::uint64_t packed = (((eight & kLowBytes) << 4) | ((eight >> 8) & kLowBytes)) & kLowBytes;
        packed = (packed | (packed >> 8)) & 0x0000FFFF0000FFFFu;
        packed = (packed | (packed >> 16)) & 0xFFFFFFFFu;
        std::uint32_t four;
        std::memcpy(&four, out + col / 2, 4);
        four |= static_cast<std::uint32_t>(packed);
        std::memcpy(out + col / 2, &four, 4);
      }
    }
    for (; col + 1 < c1; col += 2)
      out[col / 2] |= static_cast<std::uint8_t>((pixels[base + col] << 4) | pixels[base + col + 1]);
    if (col < c1) out[col / 2] |= static_cast<std::uint8_t>(pixels[base + col] << 4);
  }
}

void PutImage(int x, int y, const std::vector<std::uint8_t>& image, int op) {
  GraphState& s = State();
  if (image.size() < kImageHeader || op < 0 || op > 4) {
    s.result = grError;
    return;
  }
  const int w = image[0] | image[1] << 8;
  const int h = image[2] | image[3] << 8;
  const std::size_t stride = static_cast<std::size_t>((w + 1) / 2);
  if (image.size() < kImageHeader + stride * static_cast<std::size_t>(h)) {
    s.result = grError;
    return;
  }
  const std::int64_t ax = AbsX(x), ay = AbsY(y);
  const Rect r = ClipRect();
  std::uint8_t* pixels = Pixels();
  for (int row = 0; row < h; ++row) {
    const std::int64_t sy = ay + row;
    if (sy < r.y0) continue;
    if (sy > r.y1) break;
    const std::uint8_t* in = image.data() + kImageHeader + static_cast<std::size_t>(row) * stride;
    const int c0 = static_cast<int>(std::clamp<std::int64_t>(r.x0 - ax, 0, w));
    const int c1 = static_cast<int>(std::clamp<std::int64_t>(r.x1 - ax, -1, w - 1));
    const std::int64_t base = sy * kScreenWidth + ax;
    for (int col = c0; col <= c1; ++col) {
      const std::uint8_t v = (col & 1) ? (in[col / 2] & 0x0F) : (in[col / 2] >> 4);
      std::uint8_t& d = pixels[base + col];
      switch (op) {
        case 0: d = v; break;                                          // NormalPut: copy
        case 1: d ^= v; break;                                         // XOR
        case 2: d |= v; break;                                         // OR
        case 3: d &= v; break;                                         // AND
        default: d = static_cast<std::uint8_t>(~v & 0x0F); break;     // NOT
      }
    }
  }
}

}  // namespace gfx
