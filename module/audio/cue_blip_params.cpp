// Derives a clip's cue-blip parameters from its sample rate.
#include "audio/cue_blip_params.h"

#include "abi/int32_conversions.h"

namespace strobane {

namespace {

// Radians per second of a 1000 Hz tone, as the 32-bit constant the step is
// divided from.
constexpr float kTwoPiKilohertz = 6283.1855f;

constexpr double kAttackSeconds = 0.005;
constexpr double kSustainSeconds = 0.04;
constexpr double kReleaseSeconds = 0.005;

}  // namespace

CueBlipParams MakeCueBlipParams(float sampleRate) {
  CueBlipParams params{};
  params.sampleRate = sampleRate;
  // Divided in single precision, then widened: a rate of 0 gives infinity,
  // which the renderer never uses, since it treats such rates as silent.
  const float step = kTwoPiKilohertz / sampleRate;
  params.phaseStep = static_cast<double>(step);
  const double rate = static_cast<double>(sampleRate);
  params.attackSamples = TruncateToInt32Saturated(rate * kAttackSeconds);
  params.sustainSamples = TruncateToInt32Saturated(rate * kSustainSeconds);
  params.releaseSamples = TruncateToInt32Saturated(rate * kReleaseSeconds);
  return params;
}

}  // namespace strobane
