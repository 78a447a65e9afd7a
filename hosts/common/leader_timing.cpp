/*
 * Works out in integers how the clip's rates relate to the file's, then counts frames and samples
 * at the clip's rates. A plan is made first; the sample count reads only the clip rates from it.
 */
#include "common/leader_timing.h"

#include <numeric>

namespace strobane_host_common {

std::optional<FrameRate> NominalRateOf(const FrameRate& rate) {
  if (rate.timeScale <= 0 || rate.sampleSize <= 0) return std::nullopt;
  // Lowest terms let 48000/2002 match as 24000/1001.
  const int32_t divisor = std::gcd(rate.timeScale, rate.sampleSize);
  const int32_t num = rate.timeScale / divisor;
  const int32_t den = rate.sampleSize / divisor;
  if (den != 1001 || num % 1000 != 0) return std::nullopt;
  return FrameRate{num / 1000, 1};
}

LeaderTiming PlanLeaderTiming(const FrameRate& fileRate, int32_t fileSampleRate, LeaderClock clock) {
  LeaderTiming timing;
  timing.fileRate = fileRate;
  timing.fileSampleRate = fileSampleRate;
  timing.clipRate = fileRate;
  timing.clipSampleRate = {fileSampleRate, 1};
  const std::optional<FrameRate> nominal = NominalRateOf(fileRate);
  if (clock == LeaderClock::kTimecode && nominal) {
    timing.clipRate = *nominal;
    // 48000 becomes 48048/1, but 44100 becomes 441441/10, so the rate has to stay a fraction.
    int64_t num = int64_t{fileSampleRate} * 1001;
    int64_t den = 1000;
    const int64_t divisor = std::gcd(num, den);
    timing.clipSampleRate = {num / divisor, den / divisor};
    timing.pulledDown = true;
  }
  return timing;
}

int64_t FramesWithin(int64_t duration, const FrameRate& clipRate) {
  const int64_t size = clipRate.sampleSize;
  // Rounded up, since a partly covered frame still starts inside: duration 2500 at size 1001 gives
  // 3.
  return duration <= 0 || size <= 0 ? 0 : (duration + size - 1) / size;
}

int64_t SamplesBeforeFrame(const LeaderTiming& timing, int64_t frame) {
  // frame × S / T seconds × num / den samples a second, rounded up.
  const __int128 num = static_cast<__int128>(frame) * timing.clipRate.sampleSize * timing.clipSampleRate.num;
  // The products can outgrow 64 bits. Frame 1 at 30/1 and 441441/10 gives 441441/300, rounded up
  // to 1472.
  const __int128 den = static_cast<__int128>(timing.clipRate.timeScale) * timing.clipSampleRate.den;
  if (den <= 0 || num <= 0) return 0;
  return static_cast<int64_t>((num + den - 1) / den);
}

}  // namespace strobane_host_common
