// Which seconds carry a blip, their tone step and the split of positions.
#include "audio/cue_blip_schedule.h"

#include <limits>

namespace strobane {

namespace {

constexpr int64_t kFirstSilentSecondAfterCountdown = 10;
constexpr int64_t kLastBlipBeforeAllSeconds = 2;  // blips from second 3
constexpr int64_t kLastBlipBeforeOnTwo = 8;       // the blip of second 9
constexpr int64_t kOctaveUpFromSecond = 9;

}  // namespace

CueBlipFlags ReadCueBlipFlags(const LeaderSettings& settings) {
  return {settings.cueBlipOn2 != 0, settings.cueBlipAtAllSeconds != 0};
}

bool SecondCarriesCueBlip(int64_t second, CueBlipFlags flags) {
  // atAllSeconds wins when both flags are set. The bounds are exclusive: 2 and 10 leave seconds 3
  // to 9, 8 and 10 leave second 9, and with neither flag 10 and 10 leave none.
  const int64_t lastSilent = flags.atAllSeconds ? kLastBlipBeforeAllSeconds
                             : flags.onTwo      ? kLastBlipBeforeOnTwo
                                                : kFirstSilentSecondAfterCountdown;
  return lastSilent < second && second < kFirstSilentSecondAfterCountdown;
}

double CueBlipStep(int64_t second, CueBlipFlags flags, double phaseStep) {
  if (flags.atAllSeconds && second >= kOctaveUpFromSecond) return 2.0 * phaseStep;
  return phaseStep;
}

int32_t WholeSecondSamples(float sampleRate) {
  // Written as a negated comparison so that NaN, which fails every ordering test, also ends here.
  if (!(sampleRate >= 1.0f)) return 0;
  // 2^31 is the first float too large for int32_t, and casting it would be undefined.
  if (sampleRate >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(sampleRate);
}

SecondAndOffset SplitSamplePosition(int64_t position, int32_t samplesPerSecond) {
  int64_t second = position / samplesPerSecond;
  int64_t offset = position % samplesPerSecond;
  // At 48000 samples per second, position -1 divides to second 0, offset -1, and is moved to
  // second -1, offset 47999.
  if (offset < 0) {
    offset += samplesPerSecond;
    --second;
  }
  return {second, offset};
}

}  // namespace strobane
