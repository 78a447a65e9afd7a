// Synthesis of one block of the leader's sound from its position alone.
#pragma once
#include <cstdint>

#include "abi/host_records.h"

namespace strobane {

// Writes request->sampleCount 32-bit float samples into buffer 0: silence
// with 50 ms cue blips at the seconds the settings choose. Returns resultOK;
// resultNoSettings without settings; resultBadRequest when the request, its
// parameters or its buffer are missing. Nothing is written unless the result
// is resultOK. A sample rate below 1 gives silence.
int32_t RenderCueBlipAudio(const AudioBlockRequest* request);

}  // namespace strobane
