// Per-clip audio parameters, made once from the sample rate and handed to
// the host as the clip's data block.
#pragma once
#include <cstddef>
#include <cstdint>

// At global scope: the host records name it (abi/host_records.h), and a
// type of the namespace would be another type.
struct CueBlipParams {
  float sampleRate;  // r
  // Aligned as the host's 32-bit layout has it (offset 8); i386 Linux would
  // otherwise align doubles to 4 and give a 36-byte record.
  alignas(8) double phaseStep;  // radians per sample of a 1000 Hz tone
  int32_t attackSamples;        // 5 ms
  int32_t sustainSamples;       // 40 ms
  int32_t releaseSamples;       // 5 ms
  int32_t reserved[3];
};

static_assert(sizeof(CueBlipParams) == 40);
static_assert(offsetof(CueBlipParams, phaseStep) == 8);
static_assert(offsetof(CueBlipParams, attackSamples) == 16);
static_assert(offsetof(CueBlipParams, sustainSamples) == 20);
static_assert(offsetof(CueBlipParams, releaseSamples) == 24);

namespace strobane {

CueBlipParams MakeCueBlipParams(float sampleRate);

}  // namespace strobane
