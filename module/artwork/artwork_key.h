// The key of a scaled artwork mask in the host's frame cache.
#pragma once
#include <cstdint>

#include "artwork/key_hash.h"

namespace strobane {

void MakeArtworkKey(KeyText& key, int32_t width, int32_t height, const char* artworkName, uint32_t colour,
                    uint8_t placement);

}  // namespace strobane
