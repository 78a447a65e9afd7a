// Rows of bgrx words (libyuv's "ARGB") as bytes R, G, B, 255: the reorder
// and the opaque alpha in one pass over the row.
#pragma once
#include <cstdint>

namespace strobane_host_common {

using RgbaRowFunction = void (*)(const uint8_t* from, uint8_t* to, int width);

// The fastest this processor has.
RgbaRowFunction RgbaRowLoop();

void RgbaRowPortable(const uint8_t* from, uint8_t* to, int width);
#ifdef STROBANE_YUV_X86
void RgbaRowAvx2(const uint8_t* from, uint8_t* to, int width);
#endif

}  // namespace strobane_host_common
