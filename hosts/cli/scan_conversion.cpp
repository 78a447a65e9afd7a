/*
 * Wraps a YUV converter so that an interlaced 8-bit 4:2:0 frame goes through it as two half-height
 * pictures, and any other frame in one call.
 */
#include "cli/scan_conversion.h"

namespace strobane_cli {

bool ConvertsByField(YuvLayout layout, FieldOrder fields) {
  return IsInterlaced(fields) && layout == YuvLayout::k420Bits8;
}

// byField_ is declared before conversion_, so it is already set when the height is chosen: 1080
// rows give a 540-row converter.
ScanConversion::ScanConversion(int width, int height, YuvMatrix matrix, YuvLayout layout, FieldOrder fields)
    : byField_(ConvertsByField(layout, fields)), conversion_(width, byField_ ? height / 2 : height, matrix, layout) {}

void ScanConversion::Convert(const uint8_t* top, ptrdiff_t stride, const YuvPlanes& planes) const {
  if (!byField_) return conversion_.Convert(top, stride, planes);
  // Each field is a picture of every other row, in the planes' every other row.
  for (int field = 0; field < 2; ++field) {
    YuvPlanes rows = planes;
    for (int plane = 0; plane < 3; ++plane) {
      if (rows.data[plane] == nullptr) continue;
      // With a linesize of 1920, field 1 starts at byte 1920 and steps 3840.
      rows.data[plane] += static_cast<ptrdiff_t>(field) * planes.linesize[plane];
      rows.linesize[plane] = 2 * planes.linesize[plane];
    }
    conversion_.Convert(top + field * stride, 2 * stride, rows);
  }
}

}  // namespace strobane_cli
