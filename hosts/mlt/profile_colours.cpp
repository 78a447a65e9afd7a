/*
 * Picks a YUV matrix from an MLT profile and turns it back into MLT's number.
 */
#include "mlt/profile_colours.h"

namespace strobane_mlt {

using strobane_host_common::YuvMatrix;

YuvMatrix MatrixOfProfile(const mlt_profile_s& profile) {
  if (profile.colorspace == 601) return YuvMatrix::kBt601;
  if (profile.colorspace == 709) return YuvMatrix::kBt709;
  // Other values, say 2020, go by height.
  return profile.height > 576 ? YuvMatrix::kBt709 : YuvMatrix::kBt601;
}

int ColorspaceTag(YuvMatrix matrix) { return matrix == YuvMatrix::kBt709 ? 709 : 601; }

}  // namespace strobane_mlt
