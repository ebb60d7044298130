// The handout: a PDF page per slide, made with cairo. Each page names the command file and the
// step, shows the screen at 4:3 with sharp pixels, and prints the stage's comments below it.
#include <cairo-pdf.h>
#include <cairo.h>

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

// The screen in its colours, one image pixel per screen pixel.
Surface ScreenImage(const std::vector<std::uint8_t>& pixels) {
  Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kScreenWidth, kScreenHeight));
  cairo_surface_flush(image.get());
  unsigned char* data = cairo_image_surface_get_data(image.get());
  const int stride = cairo_image_surface_get_stride(image.get());
  if (data == nullptr) return image;
  for (int y = 0; y < kScreenHeight; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    const std::uint8_t* from = pixels.data() + static_cast<std::size_t>(y) * kScreenWidth;
    for (int x = 0; x < kScreenWidth; ++x) row[x] = kPalette[from[x] & 0x0F];
  }
  cairo_surface_mark_dirty(image.get());
  return image;
}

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

void DrawPage(cairo_t* cr, const HandoutPage& page, int pages) {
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

  // The picture at 4:3; NEAREST keeps every screen pixel a sharp block in any viewer.
  const double top = kMargin + kHeadingSize + 14;
  const double height = width * 3 / 4;
  Surface image = ScreenImage(page.pixels);
  Pattern pattern(cairo_pattern_create_for_surface(image.get()));
  cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, kScreenWidth / width, kScreenHeight / height);
  cairo_matrix_translate(&matrix, -kMargin, -top);
  cairo_pattern_set_matrix(pattern.get(), &matrix);
  cairo_set_source(cr, pattern.get());
  cairo_rectangle(cr, kMargin, top, width, height);
  cairo_fill(cr);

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
    for (const HandoutPage& page : pages) {
      DrawPage(cr.get(), page, static_cast<int>(pages.size()));
      cairo_show_page(cr.get());
    }
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return false;
  }
  cairo_surface_finish(pdf.get());
  return cairo_surface_status(pdf.get()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace platform
