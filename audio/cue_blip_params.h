// Per-clip audio parameters, made once from the sample rate and handed to
// the host as the clip's data block.
#pragma once
#include <cstdint>

struct CueBlipParams {
  float sampleRate;        // r
  double phaseStep;        // radians per sample of a 1000 Hz tone
  int32_t attackSamples;   // 5 ms
  int32_t sustainSamples;  // 40 ms
  int32_t releaseSamples;  // 5 ms
  int32_t reserved[3];
};

static_assert(sizeof(CueBlipParams) == 40);

CueBlipParams MakeCueBlipParams(float sampleRate);
