/*
 * Splits a time into whole second, remaining fraction and slot, rounding down so that -0.5 becomes
 * second -1 with fraction 0.5.
 */
#include <cmath>

#include "timeline/leader_timeline.h"

namespace strobane {

namespace {
constexpr double kSlotsPerSecond = 30.0;
// 1/31 rounded to single precision, then widened.
constexpr double kSlotBias = static_cast<double>(1.0f / 31.0f);
static_assert(kSlotBias == 0.032258063554763794);
}  // namespace

TimeSplit SplitTime(double seconds) {
  TimeSplit split;
  split.second = static_cast<int32_t>(std::floor(seconds));
  split.fraction = seconds - split.second;
  // The bias absorbs rounding errors before the cast truncates: 6.9999 becomes 7.032 and lands in
  // slot 7, not 6.
  split.slot = static_cast<int32_t>(split.fraction * kSlotsPerSecond + kSlotBias);
  return split;
}

}  // namespace strobane
