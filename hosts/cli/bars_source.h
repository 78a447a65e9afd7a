// Colour bars as libavfilter's test sources draw them, taken through its
// API as 8-bit RGB pictures that the command converts like every other frame.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/hosting_names.h"

namespace strobane_cli {

// kAuto: the bars that fit the raster (HD bars from 720 lines up, PAL bars
// at 576 lines, SMPTE bars below).
enum class BarsKind { kAuto, kSmpteHd, kSmpte, kPal75, kPal100 };

// "smptehdbars", "smptebars", "pal75bars", "pal100bars"; UsageError else.
BarsKind ParseBarsKind(std::string_view text);

// The source's name for this raster.
std::string_view BarsSourceName(BarsKind kind, const FrameSize& size);

// The filter chain that makes one picture of the bars as bgr0, decoded from
// the source's YUV with the source's own matrix.
std::string BarsFilterDescription(BarsKind kind, const FrameSize& size);

// One picture of the bars: 4 bytes a pixel (blue, green, red, zero), top row
// first, 4 × width bytes a row. Throws Failure when libavfilter cannot.
std::vector<uint8_t> DrawBars(BarsKind kind, const FrameSize& size);

}  // namespace strobane_cli
