// The slate: a card with the programme's details, drawn with Pango on Cairo
// into a frame-sized picture.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cli/hosting_names.h"
#include "cli/slate_fields.h"

namespace strobane_cli {

// The card's pixels: 4 bytes a pixel (blue, green, red, fourth byte), top
// row first, 4 × width bytes a row. An empty title leaves the heading out.
std::vector<uint8_t> DrawSlateCard(const FrameSize& size, const PixelAspect& aspect, const std::string& title,
                                   const std::vector<SlateLine>& lines);

}  // namespace strobane_cli
