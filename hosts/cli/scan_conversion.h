// Frames to YUV for progressive or interlaced pictures. Where chroma spans
// two rows (4:2:0) an interlaced picture is converted field by field, so
// that its chroma never mixes the two fields' times.
#pragma once
#include <cstddef>
#include <cstdint>

#include "cli/field_order.h"
#include "cli/hosting_names.h"

namespace strobane_cli {

class ScanConversion {
 public:
  // An interlaced 4:2:0 picture needs a height divisible by 4.
  ScanConversion(int width, int height, YuvMatrix matrix, YuvLayout layout, FieldOrder fields);
  // As YuvConversion::Convert.
  void Convert(const uint8_t* top, ptrdiff_t stride, const YuvPlanes& planes) const;

 private:
  bool byField_;
  YuvConversion conversion_;
};

// Whether pictures of this layout are converted field by field.
bool ConvertsByField(YuvLayout layout, FieldOrder fields);

}  // namespace strobane_cli
