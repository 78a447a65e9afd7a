// Which DNx profile a raster and rate go out as: DNxHD (10-bit 4:2:2, the
// HQX class) at the rasters and rates FFmpeg's profile table names, DNxHR
// HQX (10-bit 4:2:2, any raster) elsewhere.
#pragma once
#include <cstdint>

#include "cli/field_order.h"
#include "cli/hosting_names.h"

namespace strobane_cli {

// DNxHR's smallest picture.
constexpr int kDnxhrMinWidth = 256;
constexpr int kDnxhrMinHeight = 120;

struct DnxProfile {
  bool dnxhr = false;      // false: DNxHD
  int64_t bitRateKey = 0;  // DNxHD: the bit rate FFmpeg's table picks the profile by, bits a second
};

// Throws UsageError for a picture smaller than DNxHR takes, and for
// interlaced pictures outside DNxHD's interlaced profiles (FFmpeg codes
// DNxHR progressive only).
DnxProfile ChooseDnxProfile(const FrameSize& size, const FrameRate& rate, FieldOrder fields = FieldOrder::kProgressive);

}  // namespace strobane_cli
