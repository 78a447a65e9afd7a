// Derives a clip's cue-blip parameters from its sample rate.
#include "audio/cue_blip_params.h"

#include <cmath>
#include <limits>

namespace {

// Radians per second of a 1000 Hz tone, as the 32-bit constant the step is
// divided from.
constexpr float kTwoPiKilohertz = 6283.1855f;

constexpr double kAttackSeconds = 0.005;
constexpr double kSustainSeconds = 0.04;
constexpr double kReleaseSeconds = 0.005;

// Truncation toward zero that saturates instead of overflowing, so that an
// absurd host rate (huge, infinite, NaN) cannot make the conversion undefined.
int32_t TruncateToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

}  // namespace

CueBlipParams MakeCueBlipParams(float sampleRate) {
  CueBlipParams params{};
  params.sampleRate = sampleRate;
  // Divided in single precision, then widened: a rate of 0 gives infinity,
  // which the renderer never uses, since it treats such rates as silent.
  const float step = kTwoPiKilohertz / sampleRate;
  params.phaseStep = static_cast<double>(step);
  const double rate = static_cast<double>(sampleRate);
  params.attackSamples = TruncateToInt32(rate * kAttackSeconds);
  params.sustainSamples = TruncateToInt32(rate * kSustainSeconds);
  params.releaseSamples = TruncateToInt32(rate * kReleaseSeconds);
  return params;
}
