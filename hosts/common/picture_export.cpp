#include "common/picture_export.h"

#include <libyuv/convert.h>
#include <libyuv/convert_from_argb.h>
#include <libyuv/planar_functions.h>

namespace strobane_host_common {

int BytesPerPixel(ExportLayout layout) {
  switch (layout) {
    case ExportLayout::kRgba: return 4;
    case ExportLayout::kRgb: return 3;
    case ExportLayout::kYuyv: return 2;
    case ExportLayout::kI420: return 1;
  }
  return 4;
}

bool ExportPicture(TPixHandle frame, ExportLayout layout, uint8_t* destination, int stride) {
  const auto* pixels = static_cast<const uint8_t*>(tpixGetPixels(frame));
  if (pixels == nullptr) return false;
  const int width = frame->bounds.right - frame->bounds.left;
  const int height = frame->bounds.bottom - frame->bounds.top;
  const int rowbytes = tpixGetRowbytes(frame);
  // The bgrx word is libyuv's "ARGB"; a negative height reads rows from the
  // last in memory (the picture's top) down.
  const int flipped = -height;
  switch (layout) {
    case ExportLayout::kRgba: {
      if (libyuv::ARGBToABGR(pixels, rowbytes, destination, stride, width, flipped) != 0) return false;
      // The frame's fourth byte carries no colour: make it opaque.
      for (int y = 0; y < height; ++y) {
        uint8_t* row = destination + static_cast<ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) row[4 * x + 3] = 0xFF;
      }
      return true;
    }
    case ExportLayout::kRgb: return libyuv::ARGBToRAW(pixels, rowbytes, destination, stride, width, flipped) == 0;
    case ExportLayout::kYuyv:
      if (width % 2 != 0) return false;
      return libyuv::ARGBToYUY2(pixels, rowbytes, destination, stride, width, flipped) == 0;
    case ExportLayout::kI420: {
      if (width % 2 != 0 || height % 2 != 0) return false;
      uint8_t* u = destination + static_cast<ptrdiff_t>(stride) * height;
      uint8_t* v = u + static_cast<ptrdiff_t>(stride / 2) * (height / 2);
      return libyuv::ARGBToI420(pixels, rowbytes, destination, stride, u, stride / 2, v, stride / 2, width, flipped) ==
             0;
    }
  }
  return false;
}

}  // namespace strobane_host_common
