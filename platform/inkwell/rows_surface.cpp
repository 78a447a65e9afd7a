// Binding bgrx rows to Cairo surfaces.
#include "inkwell/rows_surface.h"

#include <cstring>

namespace moxui::inkwell {

namespace {

constexpr size_t kBytesPerPixel = 4;

}  // namespace

// A rejected plan leaves surface_ null, which turns BeginUse and EndUse into no-ops. A shadowed
// plan leaves flipped_ false even for bottom-up rows, because copying through Row() already sets
// the picture upright.
RowsSurface::RowsSurface(const RowsPlan& plan) : rows_(plan.rows) {
  switch (plan.binding) {
    case RowsBinding::kRejected: return;
    case RowsBinding::kInPlace:
      flipped_ = plan.flipped;
      // The surface starts at the lowest address with a positive stride, so for flipped rows its
      // row 0 is the picture's bottom row.
      surface_ = CheckedSurface(cairo_image_surface_create_for_data(plan.lowestRow, CAIRO_FORMAT_RGB24, rows_.width,
                                                                    rows_.height, plan.stride));
      return;
    case RowsBinding::kShadowed:
      shadowed_ = true;
      surface_ = CheckedSurface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, rows_.width, rows_.height));
      return;
  }
}

cairo_matrix_t RowsSurface::PictureToSurface() const {
  cairo_matrix_t matrix;
  if (flipped_) {
    // Maps y to height - y: with height 100, picture row 0 spans 0 to 1 and lands on 99 to 100,
    // the last surface row.
    cairo_matrix_init(&matrix, 1, 0, 0, -1, 0, rows_.height);
  } else {
    cairo_matrix_init_identity(&matrix);
  }
  return matrix;
}

void RowsSurface::BeginUse() {
  if (!surface_) return;
  cairo_surface_flush(surface_.get());
  if (shadowed_) {
    uint8_t* copy = cairo_image_surface_get_data(surface_.get());
    const int copyStride = cairo_image_surface_get_stride(surface_.get());
    for (int32_t row = 0; row < rows_.height; ++row) {
      std::memcpy(copy + static_cast<ptrdiff_t>(copyStride) * row, rows_.Row(row), kBytesPerPixel * rows_.width);
    }
  }
  // Needed for in-place surfaces too, since the caller may have written to the memory directly.
  cairo_surface_mark_dirty(surface_.get());
}

void RowsSurface::EndUse() {
  if (!surface_) return;
  cairo_surface_flush(surface_.get());
  if (shadowed_) {
    const uint8_t* copy = cairo_image_surface_get_data(surface_.get());
    const int copyStride = cairo_image_surface_get_stride(surface_.get());
    for (int32_t row = 0; row < rows_.height; ++row) {
      // Copies width pixels only, so padding between the caller's rows stays untouched.
      std::memcpy(rows_.Row(row), copy + static_cast<ptrdiff_t>(copyStride) * row, kBytesPerPixel * rows_.width);
    }
  }
}

}  // namespace moxui::inkwell
