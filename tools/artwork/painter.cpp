// Grey drawing of artwork layers: fonts from files through cairo-ft, shapes,
// and the threshold to one bit.
#include "painter.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <stdexcept>

namespace strobane::artwork_tool {

namespace {

// Draws text and shapes as grey coverage on an A8 cairo surface and reduces the result to one-bit
// ink. Fonts are loaded through one FreeType library, started on first use and kept for the life
// of the process; if starting throws, the next call tries again. Text is laid out and measured by
// Shape at a fixed reference size, scaled by TextScale and painted by FillWithWeight. The drawing
// calls share one context and add to the same surface, each beginning a new path, and Threshold
// reads what has built up so far.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) throw std::runtime_error("FreeType did not start");
    return lib;
  }();
  return library;
}

constexpr double kReferenceSize = 1000;  // font size at which text is measured
constexpr double kPi = 3.14159265358979323846;

void SetUnhintedFont(cairo_t* cr, cairo_font_face_t* face, double size) {
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, size);
  cairo_font_options_t* options = cairo_font_options_create();
  // Hinting would fit outlines and advances to the pixel grid of one size. Without it,
  // measurements at the reference size stay proportional when the glyphs are drawn at another
  // scale.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

// Ink extents of the current path in user space.
void PathExtents(cairo_t* cr, double& x1, double& y1, double& x2, double& y2) {
  // Fill extents ignore the clip and the surface size, so the 1 x 1 surface in Font is enough to
  // measure a large glyph. An empty path gives zeros.
  cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
}

}  // namespace

Font::Font(const std::string& path) {
  FT_Face face = nullptr;
  if (FT_New_Face(Library(), path.c_str(), 0, &face) != 0) throw std::runtime_error("cannot load font " + path);
  ftFace_ = face;
  face_ = cairo_ft_font_face_create_for_ft_face(face, 0);

  // Cap height from the ink of a capital H at the reference size.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(s);
  SetUnhintedFont(cr, face_, kReferenceSize);
  cairo_move_to(cr, 0, 0);
  cairo_text_path(cr, "H");
  double x1, y1, x2, y2;
  PathExtents(cr, x1, y1, x2, y2);
  capRatio_ = -y1 / kReferenceSize;
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}

Font::~Font() {
  // Cairo does not take ownership of the FT_Face, so both are released here, the cairo face that
  // uses it first.
  cairo_font_face_destroy(face_);
  FT_Done_Face(static_cast<FT_Face>(ftFace_));
}

Fonts::Fonts(const std::string& dir)
    : sansCondensedBold(dir + "/DejaVuSansCondensed-Bold.ttf"),
      serifBold(dir + "/DejaVuSerif-Bold.ttf"),
      serifCondensedBold(dir + "/DejaVuSerifCondensed-Bold.ttf"),
      sansBold(dir + "/DejaVuSans-Bold.ttf") {}

Layer::Layer(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height)),
      cr_(cairo_create(surface_)) {
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot create a drawing surface");
  cairo_set_source_rgba(cr_, 0, 0, 0, 1);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

Layer::~Layer() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// Glyphs laid out at the reference size, baseline at y = 0, with their ink
// extents there.
struct Layer::GlyphRun {
  std::vector<cairo_glyph_t> glyphs;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

Layer::GlyphRun Layer::Shape(const std::string& text, const TextStyle& style) const {
  if (!style.font) throw std::invalid_argument("text without a font");
  GlyphRun run;
  cairo_save(cr_);
  cairo_identity_matrix(cr_);
  SetUnhintedFont(cr_, style.font->Face(), kReferenceSize);
  cairo_scaled_font_t* scaled = cairo_get_scaled_font(cr_);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  if (cairo_scaled_font_text_to_glyphs(scaled, 0, 0, text.c_str(), -1, &glyphs, &count, nullptr, nullptr, nullptr) !=
      CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot shape " + text);
  const double extra = style.tracking * style.font->CapRatio() * kReferenceSize;
  for (int i = 0; i < count; ++i) {
    cairo_glyph_t g = glyphs[i];
    g.x += extra * i;
    run.glyphs.push_back(g);
  }
  cairo_glyph_free(glyphs);
  cairo_new_path(cr_);
  cairo_glyph_path(cr_, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
  PathExtents(cr_, run.x1, run.y1, run.x2, run.y2);
  cairo_new_path(cr_);
  cairo_restore(cr_);
  return run;
}

namespace {

struct Scale {
  double x, y;
};

Scale TextScale(const TextStyle& style, double inkWidth) {
  const double y = style.capHeight / (style.font->CapRatio() * kReferenceSize);
  double x = y * style.xScale;
  // Squeezes the width and leaves the height alone. Ink 4000 units wide at x = 0.15 would take
  // 600; with maxWidth 400, x becomes 0.1. A maxWidth of 0 means no limit.
  if (style.maxWidth > 0 && inkWidth * x > style.maxWidth) x = style.maxWidth / inkWidth;
  return {x, y};
}

}  // namespace

std::pair<double, double> Layer::TextSize(const std::string& text, const TextStyle& style) const {
  const GlyphRun run = Shape(text, style);
  const Scale k = TextScale(style, run.x2 - run.x1);
  return {(run.x2 - run.x1) * k.x, (run.y2 - run.y1) * k.y};
}

void Layer::Text(const std::string& text, const TextStyle& style, double cx, double cy, double angle) {
  const GlyphRun run = Shape(text, style);
  const Scale k = TextScale(style, run.x2 - run.x1);
  const double capRef = style.font->CapRatio() * kReferenceSize;
  cairo_save(cr_);
  SetUnhintedFont(cr_, style.font->Face(), kReferenceSize);
  cairo_translate(cr_, cx, cy);
  cairo_rotate(cr_, angle * kPi / 180.0);
  cairo_scale(cr_, k.x, k.y);
  cairo_translate(cr_, -(run.x1 + run.x2) / 2, capRef / 2);
  cairo_new_path(cr_);
  cairo_glyph_path(cr_, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
  cairo_restore(cr_);
  FillWithWeight(style.weight);
}

void Layer::FillWithWeight(double weight) {
  if (weight == 0) {
    cairo_fill(cr_);
    return;
  }
  // Half of the stroke falls on each side of the outline, so a line of 2 * |weight| moves the edge
  // by |weight|: outwards for a positive weight, inwards for a negative one, which clears instead
  // of painting. Clearing also removes earlier ink within that distance outside the outline.
  cairo_fill_preserve(cr_);
  cairo_save(cr_);
  if (weight < 0) cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  cairo_set_line_width(cr_, 2 * std::fabs(weight));
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr_);
  cairo_restore(cr_);
}

void Layer::TextInBox(const std::string& text, const Font& font, double left, double top, double width, double height,
                      double weight) {
  TextStyle style;
  style.font = &font;
  const GlyphRun run = Shape(text, style);
  cairo_save(cr_);
  SetUnhintedFont(cr_, font.Face(), kReferenceSize);
  cairo_translate(cr_, left, top);
  cairo_scale(cr_, width / (run.x2 - run.x1), height / (run.y2 - run.y1));
  cairo_translate(cr_, -run.x1, -run.y1);
  cairo_new_path(cr_);
  cairo_glyph_path(cr_, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
  cairo_restore(cr_);
  FillWithWeight(weight);
}

void Layer::Disc(double cx, double cy, double radius) {
  cairo_new_path(cr_);
  cairo_arc(cr_, cx, cy, radius, 0, 2 * kPi);
  cairo_fill(cr_);
}

void Layer::Ring(double cx, double cy, double outerRadius, double thickness) {
  cairo_save(cr_);
  // Both circles run the same way, so the winding rule would fill the hole; under even-odd the
  // inner disc is crossed twice and stays empty.
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_new_path(cr_);
  cairo_arc(cr_, cx, cy, outerRadius, 0, 2 * kPi);
  // Without a new sub-path, cairo_arc would join the two circles with a line.
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, cx, cy, outerRadius - thickness, 0, 2 * kPi);
  cairo_fill(cr_);
  cairo_restore(cr_);
}

void Layer::Rect(double x, double y, double w, double h) {
  cairo_new_path(cr_);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_fill(cr_);
}

void Layer::Polygon(const std::vector<std::pair<double, double>>& points) {
  cairo_new_path(cr_);
  // With no current point, cairo_line_to acts as a move, so the first point starts the outline.
  for (const auto& [x, y] : points) cairo_line_to(cr_, x, y);
  cairo_close_path(cr_);
  cairo_fill(cr_);
}

InkImage Layer::Threshold() const {
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  InkImage image(width_, height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) image.Set(x, y, data[y * stride + x] >= 128);
  return image;
}

}  // namespace strobane::artwork_tool
