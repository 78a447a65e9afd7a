/*
 * Computes a sine pop sample by sample and shortens pops already in a clip's sound. PopSample
 * shapes ToneSample with a ramp at each end; OneFramePopCut turns a clip's timing into the sample
 * counts that CutBlipsToPop applies in place. No state is kept between calls, so each block must
 * come with its own position.
 */
#include "cli/pop_shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "cli/cli_error.h"

namespace strobane_cli {

int ParsePopFrames(std::string_view text) {
  if (text == "0") return 0;
  if (text == "1") return 1;
  throw UsageError("bad --pop-frames '" + std::string(text) + "': 1 (one frame) or 0 (the module's 50 ms blip)");
}

float ToneSample(int64_t offset, double hertz, double sampleRate) {
  // The phase from a whole number of samples, reduced to one cycle first,
  // so long tones keep their exact peaks.
  const double cycle = sampleRate / hertz;
  // At 48 kHz and 1 kHz a cycle is 48 samples, so offset 48012 becomes 12, a quarter cycle and a
  // peak.
  const double within = std::fmod(static_cast<double>(offset), cycle);
  return static_cast<float>(std::sin(2.0 * std::numbers::pi * within / cycle));
}

float PopSample(int64_t offset, int64_t length, double sampleRate) {
  if (offset < 0 || offset >= length) return 0.0f;
  // Half the length at most, so that the two ramps of a short pop don't overlap.
  const int64_t ramp = std::min<int64_t>(std::llround(sampleRate * kPopRampSeconds), length / 2);
  double gain = 1.0;
  if (ramp > 0 && offset < ramp) gain = static_cast<double>(offset) / ramp;
  if (ramp > 0 && length - offset <= ramp) gain = std::min(gain, static_cast<double>(length - offset - 1) / ramp);
  return static_cast<float>(gain) * ToneSample(offset, kPopHertz, sampleRate);
}

PopCut OneFramePopCut(const LeaderTiming& timing) {
  const double rate = timing.clipSampleRate.value();
  return {std::llround(rate),
          static_cast<int64_t>(std::floor(rate * timing.clipRate.sampleSize / timing.clipRate.timeScale)),
          std::llround(rate * kPopRampSeconds)};
}

void CutBlipsToPop(float* samples, size_t count, int64_t position, const PopCut& cut) {
  if (cut.second <= 0 || cut.length <= 0) return;
  for (size_t i = 0; i < count; ++i) {
    // Counted from the last whole second, so a block may start or end anywhere within a pop.
    const int64_t offset = (position + static_cast<int64_t>(i)) % cut.second;
    if (offset >= cut.length)
      samples[i] = 0.0f;
    else if (cut.length - offset <= cut.ramp)
      samples[i] *= static_cast<float>(cut.length - offset - 1) / static_cast<float>(cut.ramp);
  }
}

}  // namespace strobane_cli
