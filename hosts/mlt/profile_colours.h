// Which matrix the producer's YUV pictures are drawn with: the one the
// consumer's profile names (MLT's 601 or 709), else the one its size
// implies, as the command chooses (BT.601 up to 576 lines, BT.709 above).
// MLT's consumers convert only pictures whose tag differs from the
// profile's, so drawing with the profile's matrix leaves them a repacking.
#pragma once
#include <framework/mlt.h>

#include "common/yuv_conversion.h"

namespace strobane_mlt {

strobane_host_common::YuvMatrix MatrixOfProfile(const mlt_profile_s& profile);

// The frame's 'colorspace' property for pictures drawn with 'matrix'.
int ColorspaceTag(strobane_host_common::YuvMatrix matrix);

}  // namespace strobane_mlt
