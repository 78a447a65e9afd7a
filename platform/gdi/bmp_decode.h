// One-bit device-independent bitmaps, as a bitmap resource holds them, into
// GDI bitmaps (internal to platform/gdi).
#pragma once
#include <cstddef>
#include <memory>

#include "gdi/gdi_objects.h"

namespace gdi {

// The data may start with the 14-byte file header ("BM") or directly with
// the info header. Each pixel maps through the palette: a white entry gives
// bit 1, any other colour bit 0, as GDI maps colour to monochrome against a
// white background. Null for anything but an uncompressed one-bit image, or
// data too short for what its header claims.
std::unique_ptr<Bitmap> DecodeOneBitBmp(const void* data, size_t size);

}  // namespace gdi
