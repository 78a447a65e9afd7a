// Serving one frame request: plan, cache lookup, draw, cache add.
#pragma once
#include <cstdint>

#include "abi/frame_services.h"
#include "abi/host_records.h"

namespace strobane {

// 0, resultNoDestination, resultBadRequest (zero time scale or no settings),
// or the drawing's own code.
int32_t RequestFrame(const FrameServices& services, const FrameRequest* request, const LeaderSettings* settings);

}  // namespace strobane
