// The artwork path: scaled masks found in or added to the host's frame cache,
// then blended into the frame in one colour.
#pragma once
#include <cstdint>

#include "abi/frame_services.h"
#include "artwork/artwork_placement.h"
#include "frames/tpix.h"

namespace strobane {

// Blends the named artwork into the frame, whose pixels the caller holds
// locked. Without a cache the mask is built and composited but not kept;
// without a creator too, it is built in memory of the module's own. 0 when
// composited (or when there is nothing to draw into), resultDrawFailed when
// no mask buffer or scratch canvas could be made.
int32_t DrawArtwork(const FrameServices& services, TPixHandle frame, const char* artworkName, uint32_t colour,
                    uint8_t placement);

}  // namespace strobane
