// A frame buffer as a host of the module makes it: W × H, bgrx, with a pixel aspect.
#pragma once
#include "frames/tpix_holders.h"
#include "hosting/leader_format.h"

namespace strobane_hosting {

// Throws Failure without memory.
TPixReference NewTPixFrame(const FrameSize& size, const PixelAspect& aspect);

}  // namespace strobane_hosting
