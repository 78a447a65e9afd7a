#include "common/picture_export.h"

#include <libyuv/convert_from_argb.h>

#include "common/rgba_rows.h"

namespace strobane_host_common {
namespace {

// Ten-bit codes moved to the top of their words, as 16-bit formats hold
// them: a consumer wanting ten bits shifts them back exactly.
void SpreadTenBitsToSixteen(uint8_t* planes, int width, int height, int stride) {
  const int chromaWidth = width / 2;
  for (int plane = 0; plane < 3; ++plane) {
    const int words = plane == 0 ? width : chromaWidth;
    const int rowBytes = plane == 0 ? stride : stride / 2;
    uint8_t* start = plane == 0 ? planes
                                : planes + static_cast<ptrdiff_t>(stride) * height +
                                      (plane - 1) * static_cast<ptrdiff_t>(stride / 2) * height;
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<uint16_t*>(start + static_cast<ptrdiff_t>(y) * rowBytes);
      for (int x = 0; x < words; ++x) row[x] = static_cast<uint16_t>(row[x] << 6);
    }
  }
}

}  // namespace

int BytesPerPixel(ExportLayout layout) {
  switch (layout) {
    case ExportLayout::kRgba: return 4;
    case ExportLayout::kRgb: return 3;
    case ExportLayout::kYuyv: return 2;
    case ExportLayout::kYuv422p16: return 2;
    case ExportLayout::kI420: return 1;
  }
  return 4;
}

bool ExportPicture(TPixHandle frame, ExportLayout layout, YuvMatrix matrix, uint8_t* destination, int stride) {
  const auto* pixels = static_cast<const uint8_t*>(tpixGetPixels(frame));
  if (pixels == nullptr) return false;
  const int width = frame->bounds.right - frame->bounds.left;
  const int height = frame->bounds.bottom - frame->bounds.top;
  const int rowbytes = tpixGetRowbytes(frame);
  // The bgrx word is libyuv's "ARGB"; a negative height reads rows from the
  // last in memory (the picture's top) down, as the converter does from the
  // top row with a negative stride.
  const int flipped = -height;
  const uint8_t* top = pixels + static_cast<ptrdiff_t>(height - 1) * rowbytes;
  switch (layout) {
    case ExportLayout::kRgba: {
      if (width <= 0 || height <= 0) return false;
      // The frame's fourth byte carries no colour: made opaque as the bytes
      // are reordered.
      const RgbaRowFunction row = RgbaRowLoop();
      for (int y = 0; y < height; ++y)
        row(top - static_cast<ptrdiff_t>(y) * rowbytes, destination + static_cast<ptrdiff_t>(y) * stride, width);
      return true;
    }
    case ExportLayout::kRgb: return libyuv::ARGBToRAW(pixels, rowbytes, destination, stride, width, flipped) == 0;
    case ExportLayout::kYuyv: {
      if (width % 2 != 0) return false;
      const YuvConversion conversion(width, height, matrix, YuvLayout::k422PackedBits8);
      conversion.Convert(top, -rowbytes, YuvPlanes{{destination, nullptr, nullptr}, {stride, 0, 0}});
      return true;
    }
    case ExportLayout::kI420: {
      if (width % 2 != 0 || height % 2 != 0) return false;
      uint8_t* u = destination + static_cast<ptrdiff_t>(stride) * height;
      uint8_t* v = u + static_cast<ptrdiff_t>(stride / 2) * (height / 2);
      const YuvConversion conversion(width, height, matrix, YuvLayout::k420Bits8);
      conversion.Convert(top, -rowbytes, YuvPlanes{{destination, u, v}, {stride, stride / 2, stride / 2}});
      return true;
    }
    case ExportLayout::kYuv422p16: {
      if (width % 2 != 0 || stride % 2 != 0) return false;
      const ptrdiff_t lumaBytes = static_cast<ptrdiff_t>(stride) * height;
      uint8_t* u = destination + lumaBytes;
      uint8_t* v = u + lumaBytes / 2;
      const YuvConversion conversion(width, height, matrix, YuvLayout::k422Bits10);
      conversion.Convert(top, -rowbytes, YuvPlanes{{destination, u, v}, {stride, stride / 2, stride / 2}});
      SpreadTenBitsToSixteen(destination, width, height, stride);
      return true;
    }
  }
  return false;
}

}  // namespace strobane_host_common
