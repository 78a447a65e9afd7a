// The host services of one request, looked up through the suite registry.
#pragma once
#include "abi/frame_services.h"

namespace strobane {

// The cache and creator suites (null where the host has none) and this
// library's handle.
FrameServices LookUpFrameServices();

}  // namespace strobane
