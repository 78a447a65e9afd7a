// PNG output through a top-down copy of the rows.
#include "inkwell/png_writer.h"

#include <cairo.h>

#include <cstring>

#include "inkwell/cairo_handles.h"
#include "inkwell/inkwell.h"
#include "inkwell/pixel_rows.h"

namespace moxui::inkwell {

bool WriteBgrxPng(const char* path, const void* firstRow, int32_t width, int32_t height, int32_t rowBytes) {
  if (path == nullptr) return false;
  // Only the checks and Row() matter here: in-place and shadowed plans are both copied, so
  // alignment makes no difference.
  const RowsPlan plan = PlanRows(width, height, rowBytes, kPixelFormatBGRX, const_cast<void*>(firstRow));
  if (plan.binding == RowsBinding::kRejected) return false;
  SurfacePtr copy = CheckedSurface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  if (!copy) return false;
  uint8_t* data = cairo_image_surface_get_data(copy.get());
  const int stride = cairo_image_surface_get_stride(copy.get());
  for (int32_t row = 0; row < height; ++row) {
    // Strides may differ, so only the pixels are copied. With width 3 and rowBytes -16, row 1 is
    // read 16 bytes below firstRow and 12 bytes are taken.
    std::memcpy(data + static_cast<ptrdiff_t>(stride) * row, plan.rows.Row(row), static_cast<size_t>(width) * 4);
  }
  // Cairo must learn of pixels written behind its back before it reads them.
  cairo_surface_mark_dirty(copy.get());
  return cairo_surface_write_to_png(copy.get(), path) == CAIRO_STATUS_SUCCESS;
}

}  // namespace moxui::inkwell
