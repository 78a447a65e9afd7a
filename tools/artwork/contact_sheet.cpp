// The contact sheet: every image of the set scaled into a cell of a grid
// (its own pixel aspect kept), ink dark on a light ground, a thin frame
// around each image, and its name, size and ink sense below it.
#include "contact_sheet.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace strobane::artwork_tool {

namespace {

constexpr int kColumns = 5;
constexpr double kThumbWidth = 320;  // image box in a cell, px
constexpr double kThumbHeight = 240;
constexpr double kPadding = 18;      // around the image box
constexpr double kLabelHeight = 44;  // below the image box
constexpr double kTitleHeight = 56;  // heading of the sheet
constexpr double kLabelSize = 15;    // font size of labels, px

// Colours, red green blue in 0..1.
constexpr double kSheet[3] = {0.86, 0.86, 0.84};
constexpr double kClear[3] = {1.0, 1.0, 0.98};
constexpr double kInk[3] = {0.08, 0.08, 0.10};
constexpr double kFrame[3] = {0.45, 0.45, 0.45};

// An RGB24 surface of the image at its own size, ink dark.
cairo_surface_t* ImageSurface(const InkImage& image) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.Width(), image.Height());
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  auto pack = [](const double c[3]) {
    return (static_cast<std::uint32_t>(c[0] * 255 + 0.5) << 16) | (static_cast<std::uint32_t>(c[1] * 255 + 0.5) << 8) |
           static_cast<std::uint32_t>(c[2] * 255 + 0.5);
  };
  const std::uint32_t ink = pack(kInk);
  const std::uint32_t clear = pack(kClear);
  for (int y = 0; y < image.Height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < image.Width(); ++x) row[x] = image.At(x, y) ? ink : clear;
  }
  cairo_surface_mark_dirty(s);
  return s;
}

}  // namespace

bool WritePng(const std::string& path, const InkImage& image) {
  cairo_surface_t* s = ImageSurface(image);
  const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

bool WriteContactSheet(const std::string& path, const std::vector<Card>& cards, const std::vector<InkImage>& images,
                       const Fonts& fonts) {
  const int count = static_cast<int>(images.size());
  const int rows = (count + kColumns - 1) / kColumns;
  const double cellW = kThumbWidth + 2 * kPadding;
  const double cellH = kThumbHeight + 2 * kPadding + kLabelHeight;
  const int width = static_cast<int>(cellW * kColumns);
  const int height = static_cast<int>(kTitleHeight + cellH * rows);

  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, kSheet[0], kSheet[1], kSheet[2]);
  cairo_paint(cr);

  cairo_set_font_face(cr, fonts.sansCondensedBold.Face());
  cairo_set_source_rgb(cr, kInk[0], kInk[1], kInk[2]);
  cairo_set_font_size(cr, 24);
  cairo_move_to(cr, kPadding, 36);
  cairo_show_text(cr,
                  "Strobane artwork set: 22 one-bit images, ink dark, clear light "
                  "(each at its own pixel aspect)");

  for (int i = 0; i < count; ++i) {
    const InkImage& image = images[static_cast<std::size_t>(i)];
    const Card& card = cards[static_cast<std::size_t>(i)];
    const double cellX = (i % kColumns) * cellW;
    const double cellY = kTitleHeight + (i / kColumns) * cellH;
    const double scale = std::min(kThumbWidth / image.Width(), kThumbHeight / image.Height());
    const double tw = image.Width() * scale;
    const double th = image.Height() * scale;
    const double tx = cellX + kPadding + (kThumbWidth - tw) / 2;
    const double ty = cellY + kPadding + (kThumbHeight - th) / 2;

    cairo_surface_t* thumb = ImageSurface(image);
    cairo_save(cr);
    cairo_translate(cr, tx, ty);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, thumb, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(thumb);

    cairo_set_source_rgb(cr, kFrame[0], kFrame[1], kFrame[2]);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, tx - 1.5, ty - 1.5, tw + 3, th + 3);
    cairo_stroke(cr);

    char label[128];
    std::snprintf(label, sizeof label, "%s.bmp  %d x %d", card.name.c_str(), card.width, card.height);
    char sense[128];
    std::snprintf(sense, sizeof sense, "ink: %s%s%s, %.0f %% ink", card.ink == InkSense::kField ? "field" : "lettering",
                  card.mirrored ? ", mirrored" : "", card.numeral ? ", numeral" : "", image.InkFraction() * 100);
    cairo_set_source_rgb(cr, kInk[0], kInk[1], kInk[2]);
    cairo_set_font_size(cr, kLabelSize);
    const double labelY = cellY + kPadding + kThumbHeight + 22;
    cairo_move_to(cr, cellX + kPadding, labelY);
    cairo_show_text(cr, label);
    cairo_move_to(cr, cellX + kPadding, labelY + 19);
    cairo_show_text(cr, sense);
  }
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(sheet);
  return ok;
}

}  // namespace strobane::artwork_tool
