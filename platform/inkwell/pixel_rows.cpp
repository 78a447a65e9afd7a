// Binding plan for caller-owned bgrx rows.
#include "inkwell/pixel_rows.h"

#include <cairo.h>

#include <cstdlib>
#include <limits>

#include "inkwell/inkwell.h"

namespace moxui::inkwell {

namespace {

constexpr int64_t kBytesPerPixel = 4;

}  // namespace

RowsPlan PlanRows(int32_t width, int32_t height, int32_t rowBytes, int32_t pixelFormat, void* firstRow) {
  RowsPlan plan;
  if (width <= 0 || height <= 0 || pixelFormat != kPixelFormatBGRX || firstRow == nullptr) return plan;
  const int64_t stride = std::llabs(static_cast<int64_t>(rowBytes));
  if (stride < kBytesPerPixel * width || stride > std::numeric_limits<int32_t>::max()) return plan;
  // The rows must fit the address space, or the memory cannot be real.
  if (stride * (height - 1) > std::numeric_limits<ptrdiff_t>::max()) return plan;
  // Cairo's own limit on an image's size; a copy would be refused as well.
  const int minimumStride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
  if (minimumStride < 0) return plan;

  plan.rows = PixelRows{width, height, rowBytes, static_cast<uint8_t*>(firstRow)};
  plan.flipped = rowBytes < 0;
  plan.lowestRow = plan.flipped ? plan.rows.Row(height - 1) : plan.rows.firstRow;
  plan.stride = static_cast<int32_t>(stride);

  const bool alignedStride = stride >= minimumStride && stride % 4 == 0;
  const bool alignedMemory = reinterpret_cast<uintptr_t>(plan.lowestRow) % 4 == 0;
  plan.binding = alignedStride && alignedMemory ? RowsBinding::kInPlace : RowsBinding::kShadowed;
  return plan;
}

}  // namespace moxui::inkwell
