// A module frame (bgrx, rows bottom-up, padded rows) copied out top row
// first in the layouts editing hosts take: the YUV ones through the hosts'
// exact converter with the caller's matrix, RGB reordered by libyuv, RGBA
// reordered and made opaque in one pass of our own.
#pragma once
#include <cstdint>

#include "common/yuv_conversion.h"
#include "frames/tpix.h"

namespace strobane_host_common {

enum class ExportLayout {
  kRgba,       // bytes R, G, B, A (A opaque)
  kRgb,        // bytes R, G, B
  kYuyv,       // 4:2:2 packed Y0 U Y1 V, limited range; even widths
  kI420,       // 4:2:0 planes Y, U, V one after the other, limited range;
               // even widths and heights; the stride is the Y plane's
  kYuv422p16,  // 4:2:2 planes Y, U, V one after the other, little-endian
               // 16-bit words, limited range (black 4096, white 60160)
               // with ten bits of precision; even widths; the stride is
               // the Y plane's
};

// Of the first (or only) plane: 2 for kYuyv (two pixels in four bytes) and
// kYuv422p16, 1 for kI420.
int BytesPerPixel(ExportLayout layout);

// Writes the whole frame into 'destination', rows 'stride' bytes apart; the
// YUV layouts with 'matrix', which the RGB ones do not use.
// Answers false when the frame has no pixels or the layout cannot take its size.
bool ExportPicture(TPixHandle frame, ExportLayout layout, YuvMatrix matrix, uint8_t* destination, int stride);

}  // namespace strobane_host_common
