// Pixel aspects for frames a host asks for at another size than its
// project's (previews, thumbnails): the picture keeps its display aspect.
#pragma once
#include <cstdint>

#include "common/leader_format.h"

namespace strobane_host_common {

// The ratio nearest num/den whose terms fit the frame buffer's 16-bit
// fields, in lowest terms. num and den are positive.
PixelAspect FitPixelAspect(int64_t num, int64_t den);

// The pixel aspect that makes a picture of 'size' show what a picture of
// 'reference' with 'referenceAspect' shows.
PixelAspect AspectAtSize(const FrameSize& reference, const PixelAspect& referenceAspect, const FrameSize& size);

}  // namespace strobane_host_common
