// The MLT producer service "strobane": the leader at the consumer's profile
// (size, frame rate, sample aspect), in the image format MLT asks for, with
// its sound at any frequency and channel count.
#pragma once
#include <framework/mlt.h>

namespace strobane_mlt {

// MLT's constructor callback; null (and a logged reason) when the module
// cannot be loaded.
mlt_producer CreateStrobaneProducer(mlt_profile profile, mlt_service_type type, const char* id, const void* arg);

}  // namespace strobane_mlt
