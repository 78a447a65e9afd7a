#include "cli/slate_card.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstring>
#include <memory>

#include "cli/slate_geometry.h"

namespace strobane_cli {
namespace {

struct SurfaceRelease {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextRelease {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct ObjectRelease {
  void operator()(void* o) const { g_object_unref(o); }
};
struct FontRelease {
  void operator()(PangoFontDescription* f) const { pango_font_description_free(f); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using ContextPtr = std::unique_ptr<cairo_t, ContextRelease>;
using LayoutPtr = std::unique_ptr<PangoLayout, ObjectRelease>;
using FontPtr = std::unique_ptr<PangoFontDescription, FontRelease>;

constexpr const char* kFamily = "DejaVu Sans";
// A value may take this many rows before it is made smaller.
constexpr int kRowsBeforeShrinking = 2;
constexpr double kWrapShrink = 0.75;
constexpr double kSmallestShrink = 0.5;

enum class Align { kLeft, kRight, kCentre };

// A block of text 'width' wide at 'size', wrapped at words (at characters
// within a word too long for a row).
LayoutPtr TextBlock(cairo_t* cr, const std::string& text, double size, double width, bool bold, Align align) {
  LayoutPtr layout(pango_cairo_create_layout(cr));
  FontPtr font(pango_font_description_from_string(kFamily));
  pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
  if (bold) pango_font_description_set_weight(font.get(), PANGO_WEIGHT_BOLD);
  pango_layout_set_font_description(layout.get(), font.get());
  pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
  pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  pango_layout_set_alignment(layout.get(), align == Align::kRight    ? PANGO_ALIGN_RIGHT
                                           : align == Align::kCentre ? PANGO_ALIGN_CENTER
                                                                     : PANGO_ALIGN_LEFT);
  pango_layout_set_text(layout.get(), text.c_str(), -1);
  return layout;
}

// A long value first shrinks (to three quarters), then wraps onto a second
// row, then shrinks again (to half) over as many rows as it takes.
LayoutPtr FittedBlock(cairo_t* cr, const std::string& text, double size, double width, bool bold, Align align) {
  for (double shrink = 1.0;; shrink *= 0.9) {
    LayoutPtr layout = TextBlock(cr, text, size * shrink, width, bold, align);
    const int rows = pango_layout_get_line_count(layout.get());
    if (rows == 1 || (rows <= kRowsBeforeShrinking && shrink * 0.9 < kWrapShrink) || shrink * 0.9 < kSmallestShrink)
      return layout;
  }
}

double BlockHeight(PangoLayout* layout) {
  int width = 0, height = 0;
  pango_layout_get_size(layout, &width, &height);
  return static_cast<double>(height) / PANGO_SCALE;
}

// Lays the card out at 'scale' and draws it when 'draw'; returns where the
// text ends, to tell whether it fits.
double LayOut(cairo_t* cr, const SlateGeometry& g, const std::string& title, const std::vector<SlateLine>& lines,
              bool draw) {
  double y = g.safeTop + g.gap;
  const auto show = [&](PangoLayout* layout, double x, double top) {
    if (!draw) return;
    cairo_move_to(cr, x, top);
    pango_cairo_show_layout(cr, layout);
  };
  const double inner = g.safeWidth - 2 * g.gap;
  if (!title.empty()) {
    LayoutPtr heading = FittedBlock(cr, title, g.headingSize, inner, true, Align::kCentre);
    show(heading.get(), g.safeLeft + g.gap, y);
    y += BlockHeight(heading.get()) + 2 * g.gap;
  }
  for (const auto& [label, value] : lines) {
    LayoutPtr left = TextBlock(cr, label, g.lineSize, g.labelWidth, false, Align::kRight);
    LayoutPtr right = FittedBlock(cr, value, g.lineSize, g.valueWidth - g.gap, true, Align::kLeft);
    show(left.get(), g.safeLeft, y);
    show(right.get(), g.valueLeft, y);
    y += std::max(BlockHeight(left.get()), BlockHeight(right.get())) + g.gap;
  }
  return y;
}

}  // namespace

std::vector<uint8_t> DrawSlateCard(const FrameSize& size, const PixelAspect& aspect, const std::string& title,
                                   const std::vector<SlateLine>& lines) {
  const int stride = 4 * size.width;
  std::vector<uint8_t> pixels(static_cast<size_t>(stride) * size.height);
  // RGB24 holds blue in the lowest byte: a frame's pixel order.
  SurfacePtr surface(
      cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_RGB24, size.width, size.height, stride));
  ContextPtr cr(cairo_create(surface.get()));
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) throw Failure("cannot draw the slate: out of memory");
  // Display units across: round letters stay round at any pixel aspect.
  cairo_scale(cr.get(), static_cast<double>(aspect.den) / aspect.num, 1.0);

  const int count = static_cast<int>(lines.size()) + (title.empty() ? 0 : 1);
  SlateGeometry g = SlateGeometryFor(size, aspect, count);
  for (double scale = 0.95; LayOut(cr.get(), g, title, lines, false) > g.safeTop + g.safeHeight && scale > 0.3;
       scale *= 0.95)
    g = SlateGeometryFor(size, aspect, count, scale);

  cairo_set_source_rgb(cr.get(), 0.1, 0.1, 0.12);
  cairo_paint(cr.get());
  cairo_set_source_rgb(cr.get(), 0.55, 0.55, 0.55);
  cairo_set_line_width(cr.get(), std::max(1.0, g.displayHeight / 360));
  cairo_rectangle(cr.get(), g.safeLeft, g.safeTop, g.safeWidth, g.safeHeight);
  cairo_stroke(cr.get());
  cairo_set_source_rgb(cr.get(), 0.95, 0.95, 0.95);
  LayOut(cr.get(), g, title, lines, true);
  cairo_surface_flush(surface.get());
  // The fourth byte of every pixel is zero, as in every other frame.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0;
  return pixels;
}

}  // namespace strobane_cli
