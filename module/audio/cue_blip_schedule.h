// Which seconds of the leader carry a cue blip and at what step, and where a
// sample position falls on the grid of whole seconds. No sample is made here.
#pragma once
#include <cstdint>

#include "abi/leader_settings.h"

namespace strobane {

struct CueBlipFlags {
  bool onTwo;         // cueBlipOn2
  bool atAllSeconds;  // cueBlipAtAllSeconds
};

// cueBlipOnOut is deliberately not read: it governs only the picture.
CueBlipFlags ReadCueBlipFlags(const LeaderSettings& settings);

// Seconds 3 to 9 with atAllSeconds, second 9 with onTwo alone, else none.
bool SecondCarriesCueBlip(int64_t second, CueBlipFlags flags);

// Radians per sample of the tone in a second: an octave up from second 9 on
// when every countdown second sounds.
double CueBlipStep(int64_t second, CueBlipFlags flags, double phaseStep);

// Samples per whole second: the rate truncated, 0 for rates below 1 (and NaN),
// which the renderer treats as silence.
int32_t WholeSecondSamples(float sampleRate);

struct SecondAndOffset {
  int64_t second;  // may be negative before the clip's start
  int64_t offset;  // 0 <= offset < samplesPerSecond
};

// Floor division, so that positions before the clip's start keep the grid:
// sample 0 always begins second 0. samplesPerSecond must be positive.
SecondAndOffset SplitSamplePosition(int64_t position, int32_t samplesPerSecond);

}  // namespace strobane
