// The leader's timeline: a time split on the grid of 30 slots a second, and
// the table from (second, slot) to what the frame shows.
#pragma once
#include <cstdint>

#include "abi/frame_plan.h"

struct LeaderSettings;

namespace strobane {

struct TimeSplit {
  int32_t second;
  int32_t slot;
  double fraction;  // [0, 1)
};

TimeSplit SplitTime(double seconds);

// The plan before the table runs: background and artwork colour from the
// settings, everything else clear.
FramePlan StartingPlan(const LeaderSettings& settings);

// The plan of the frame at that split.
FramePlan BuildFramePlan(const TimeSplit& split, const LeaderSettings& settings);

}  // namespace strobane
