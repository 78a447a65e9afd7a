/*
 * A check of the image's format and row layout decides between painting its rows, scaled to the
 * box, and a flat grey. Both ways then share the edge, stroked last so that it lies on top.
 */
#include "toolkit_gtk/preview_paint.h"

namespace moxui::gtkwindow {

namespace {

constexpr double kMissingGrey = 128 / 255.0;
constexpr double kEdgeGrey = 90 / 255.0;

// Cairo reads the rows in place, so each must hold a full row of 4-byte pixels: 10 pixels across
// need at least 40 bytes.
bool Paintable(const inkwell::ImageInterface* image) {
  return image != nullptr && image->FirstRow() != nullptr && image->Width() > 0 && image->Height() > 0 &&
         image->PixelFormat() == inkwell::kPixelFormatBGRX &&
         image->RowBytes() >= cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, image->Width()) &&
         image->RowBytes() % 4 == 0;
}

}  // namespace

void PaintPicture(cairo_t* cr, const inkwell::ImageInterface* image, int width, int height) {
  cairo_save(cr);
  if (Paintable(image)) {
    // bgrx in memory is Cairo's RGB24 on a little-endian machine.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(static_cast<unsigned char*>(const_cast<void*>(image->FirstRow())),
                                            CAIRO_FORMAT_RGB24, image->Width(), image->Height(), image->RowBytes());
    // Clipped in box units before the scale changes them; a 200-pixel-wide image in a box 100 wide
    // is then scaled by 0.5.
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    cairo_scale(cr, static_cast<double>(width) / image->Width(), static_cast<double>(height) / image->Height());
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_surface_destroy(surface);
  } else {
    cairo_set_source_rgb(cr, kMissingGrey, kMissingGrey, kMissingGrey);
    cairo_paint(cr);
  }
  cairo_restore(cr);
  cairo_set_source_rgb(cr, kEdgeGrey, kEdgeGrey, kEdgeGrey);
  cairo_set_line_width(cr, 1);
  // Half-pixel offsets centre the line on whole pixels: at width 100 the sides run at 0.5 and
  // 99.5, filling columns 0 and 99.
  cairo_rectangle(cr, 0.5, 0.5, width - 1, height - 1);
  cairo_stroke(cr);
}

}  // namespace moxui::gtkwindow
