// Picture sizes a fuzzer passes on: a legal size (each side 1 to the
// hosts' largest) is kept small enough that a run stays short, with one side
// still as long as legal; a refused size is passed on as it is.
#pragma once
#include <algorithm>
#include <cstdint>

#include "common/frame_limits.h"

inline bool LegalFrameSize(int64_t width, int64_t height) {
  constexpr int64_t most = strobane_host_common::kLargestFrameSide;
  return width >= 1 && height >= 1 && width <= most && height <= most;
}

// 'width' × 'height' within 'pixels' when the size is legal.
template <typename Side>
void KeepShort(Side& width, Side& height, int64_t pixels) {
  if (!LegalFrameSize(width, height) || int64_t{width} * int64_t{height} <= pixels) return;
  if (width >= height)
    height = static_cast<Side>(std::max<int64_t>(1, pixels / width));
  else
    width = static_cast<Side>(std::max<int64_t>(1, pixels / height));
}
