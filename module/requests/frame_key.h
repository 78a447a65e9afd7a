// The key under which a drawn frame is cached.
#pragma once
#include <cstdint>

#include "artwork/key_hash.h"
#include "frames/tpix.h"

struct FramePlan;
struct LeaderSettings;

namespace strobane {

// False, with the buffer untouched, for a plan that draws a sweep.
bool MakeFrameKey(KeyText& key, const LeaderSettings& settings, const FramePlan& plan, const TPixRecord& frame,
                  uint32_t pixelAspect);

}  // namespace strobane
