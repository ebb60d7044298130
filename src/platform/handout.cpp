// The handout: a PDF page per slide, made with cairo. Each page names the command file and the
// step, shows the screen at 4:3 with sharp pixels, and prints the stage's comments below it.
#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/deck.h"

namespace platform {

namespace {

// A4 portrait, in points.
constexpr double kPageWidth = 595.0;
constexpr double kPageHeight = 842.0;
constexpr double kMargin = 48.0;
constexpr double kHeadingSize = 15.0;
constexpr double kCaptionSize = 12.0;
constexpr double kCaptionLeading = 16.0;
constexpr const char* kFont = "sans-serif";

struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct PatternFree {
  void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using Context = std::unique_ptr<cairo_t, ContextFree>;
using Pattern = std::unique_ptr<cairo_pattern_t, PatternFree>;

// The pictures of a handout as layers of one colour each: the commonest colour fills the
// picture's rectangle and every other colour is a one-bit mask painted over it. A PDF keeps
// such a mask as a stencil of one bit a pixel, which every viewer scales with sharp edges, and
// a page repeats the masks of the page before it (the PDF holds each mask once) and adds masks
// of only the pixels its stage changed. A deck of twenty slides is a few dozen small masks
// instead of twenty full colour pictures to compress.
class PictureLayers {
 public:
  // The next page's picture: 640 x 350 colour indices.
  void Show(const std::vector<std::uint8_t>& pixels) {
    std::size_t changed = 0;
    if (shown_.size() == pixels.size()) {
      for (std::size_t i = 0; i < pixels.size(); ++i) changed += shown_[i] != pixels[i];
    }
    // A picture that mostly changed (a new plane, another grid) starts the layers afresh, and
    // so does a long deck now and then, so a page never stacks more masks than it needs.
    if (shown_.size() != pixels.size() || changed * 4 > pixels.size() ||
        layers_.size() >= kMostLayers) {
      Restart(pixels);
    } else if (changed > 0) {
      AddChanges(pixels);
    }
    shown_ = pixels;
  }

  // Paints the picture into the rectangle, each screen pixel a sharp block.
  void Paint(cairo_t* cr, double left, double top, double width, double height) const {
    SetColour(cr, background_);
    cairo_rectangle(cr, left, top, width, height);
    cairo_fill(cr);
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, kScreenWidth / width, kScreenHeight / height);
    cairo_matrix_translate(&matrix, -left, -top);
    for (const Layer& layer : layers_) {
      Pattern mask(cairo_pattern_create_for_surface(layer.mask.get()));
      cairo_pattern_set_filter(mask.get(), CAIRO_FILTER_NEAREST);
      cairo_pattern_set_matrix(mask.get(), &matrix);
      SetColour(cr, layer.colour);
      cairo_mask(cr, mask.get());
    }
  }

 private:
  static constexpr std::size_t kMostLayers = 64;

  struct Layer {
    std::uint8_t colour;
    Surface mask;
  };

  static void SetColour(cairo_t* cr, std::uint8_t colour) {
    const std::uint32_t rgb = kPalette[colour & 0x0F];
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
  }

  void Restart(const std::vector<std::uint8_t>& pixels) {
    layers_.clear();
    std::array<std::size_t, 16> count{};
    for (std::uint8_t p : pixels) ++count[p & 0x0F];
    background_ = static_cast<std::uint8_t>(std::max_element(count.begin(), count.end()) -
                                            count.begin());
    AddLayers(pixels, [&](std::size_t i) { return (pixels[i] & 0x0F) != background_; });
  }

  void AddChanges(const std::vector<std::uint8_t>& pixels) {
    AddLayers(pixels, [&](std::size_t i) { return pixels[i] != shown_[i]; });
  }

  // A layer for each colour of the pixels for which `covered` holds, in one pass over the
  // screen: a one-bit mask of those pixels of that colour.
  template <typename Covered>
  void AddLayers(const std::vector<std::uint8_t>& pixels, Covered covered) {
    std::array<Surface, 16> masks;
    std::array<unsigned char*, 16> data{};
    int stride = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      const std::size_t first = static_cast<std::size_t>(y) * kScreenWidth;
      for (int x = 0; x < kScreenWidth; ++x) {
        const std::size_t i = first + static_cast<std::size_t>(x);
        if (!covered(i)) continue;
        const std::uint8_t colour = pixels[i] & 0x0F;
        if (!masks[colour]) {
          masks[colour] = NewMask();
          data[colour] = cairo_image_surface_get_data(masks[colour].get());
          stride = cairo_image_surface_get_stride(masks[colour].get());
          if (data[colour] == nullptr) return;   // out of memory: the page shows less
        }
        // One-bit images keep their pixels in native 32-bit words, the first pixel in the
        // least significant bit on a little-endian machine and in the most on a big-endian.
        auto* row = reinterpret_cast<std::uint32_t*>(data[colour] +
                                                     static_cast<std::size_t>(y) * stride);
        const int bit = std::endian::native == std::endian::little ? x % 32 : 31 - x % 32;
        row[x / 32] |= std::uint32_t{1} << bit;
      }
    }
    for (std::uint8_t colour = 0; colour < 16; ++colour) {
      if (!masks[colour]) continue;
      cairo_surface_mark_dirty(masks[colour].get());
      Name(masks[colour].get());
      layers_.push_back({colour, std::move(masks[colour])});
    }
  }

  // A cleared one-bit mask of the screen's size.
  static Surface NewMask() {
    Surface mask(cairo_image_surface_create(CAIRO_FORMAT_A1, kScreenWidth, kScreenHeight));
    cairo_surface_flush(mask.get());
    if (unsigned char* data = cairo_image_surface_get_data(mask.get())) {
      std::fill(data, data + static_cast<std::size_t>(cairo_image_surface_get_stride(mask.get())) *
                                 kScreenHeight,
                0);
    }
    return mask;
  }

  // A finished mask gets a name of its own, so the PDF writes it once and refers to it from
  // every page that paints it.
  void Name(cairo_surface_t* mask) {
    auto* id = new std::string("grapheos-mask-" + std::to_string(nextId_++));
    cairo_surface_set_mime_data(
        mask, CAIRO_MIME_TYPE_UNIQUE_ID, reinterpret_cast<const unsigned char*>(id->data()),
        id->size(), [](void* text) { delete static_cast<std::string*>(text); }, id);
  }

  std::uint8_t background_ = 0;
  std::vector<Layer> layers_;
  std::vector<std::uint8_t> shown_;   // what the layers show
  int nextId_ = 0;
};

// Writes one caption line, broken at blanks to fit the width; returns the next baseline.
double WrapLine(cairo_t* cr, const std::string& text, double x, double y, double width) {
  std::string line;
  std::size_t pos = 0;
  auto flush = [&] {
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, line.c_str());
    y += kCaptionLeading;
    line.clear();
  };
  // Leading blanks are kept: comments indent their lists.
  while (pos < text.size()) {
    const std::size_t next = text.find(' ', pos + 1);
    const std::string word = text.substr(pos, next == std::string::npos ? std::string::npos
                                                                          : next - pos);
    const std::string tried = line + word;
    cairo_text_extents_t extents;
    cairo_text_extents(cr, tried.c_str(), &extents);
    if (!line.empty() && extents.x_advance > width) {
      flush();
      line = word.substr(word.find_first_not_of(' ') == std::string::npos
                             ? word.size()
                             : word.find_first_not_of(' '));
    } else {
      line = tried;
    }
    pos = next == std::string::npos ? text.size() : next;
  }
  flush();
  return y;
}

void DrawPage(cairo_t* cr, const HandoutPage& page, int pages, PictureLayers& picture) {
  const double width = kPageWidth - 2 * kMargin;
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, kHeadingSize);
  const std::string source = page.source.empty() ? std::string("grapheos") : page.source;
  cairo_move_to(cr, kMargin, kMargin + kHeadingSize);
  cairo_show_text(cr, source.c_str());
  const std::string step =
      "Step " + std::to_string(page.step) + " of " + std::to_string(pages);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, step.c_str(), &extents);
  cairo_move_to(cr, kMargin + width - extents.x_advance, kMargin + kHeadingSize);
  cairo_show_text(cr, step.c_str());

  // The picture at 4:3.
  const double top = kMargin + kHeadingSize + 14;
  const double height = width * 3 / 4;
  picture.Show(page.pixels);
  picture.Paint(cr, kMargin, top, width, height);

  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, kCaptionSize);
  double y = top + height + 28;
  for (const std::string& line : page.caption) {
    if (y > kPageHeight - kMargin) break;   // a caption longer than the page is cut
    y = WrapLine(cr, line, kMargin, y, width);
  }
}

}  // namespace

bool WriteHandout(const std::string& path, const std::vector<HandoutPage>& pages) {
  Surface pdf(cairo_pdf_surface_create(path.c_str(), kPageWidth, kPageHeight));
  if (cairo_surface_status(pdf.get()) != CAIRO_STATUS_SUCCESS) return false;
  cairo_pdf_surface_set_metadata(pdf.get(), CAIRO_PDF_METADATA_CREATOR, "grapheos");
  if (!pages.empty() && !pages.front().source.empty())
    cairo_pdf_surface_set_metadata(pdf.get(), CAIRO_PDF_METADATA_TITLE,
                                   pages.front().source.c_str());
  {
    Context cr(cairo_create(pdf.get()));
    PictureLayers picture;
    for (const HandoutPage& page : pages) {
      DrawPage(cr.get(), page, static_cast<int>(pages.size()), picture);
      cairo_show_page(cr.get());
    }
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return false;
  }
  cairo_surface_finish(pdf.get());
  return cairo_surface_status(pdf.get()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace platform
