// What one leader frame shows, and the table from (second, slot) to it.
#pragma once
#include <cstdint>

struct LeaderSettings;

struct FramePlan {
  uint32_t background = 0;
  double sweepAngle = 0.0;  // radians clockwise from 12 o'clock
  uint8_t drawSweep = 0;
  uint8_t drawLinesAndTarget = 0;
  uint8_t drawNumeral = 0;
  int32_t numeral = 0;
  const char* artworkName = nullptr;  // one of the module's constant names
  uint32_t artworkColour = 0;
  uint8_t drawCueMark = 0;
};

// A time split on the grid of 30 slots a second.
struct TimeSplit {
  int32_t second;
  int32_t slot;
  double fraction;  // [0, 1)
};

TimeSplit SplitTime(double seconds);

// The plan before the table runs: background and artwork colour from the
// settings, everything else clear.
FramePlan StartingPlan(const LeaderSettings& settings);

void BuildFramePlan(int32_t second, int32_t slot, const double* fraction,
                    const LeaderSettings& settings, FramePlan& plan);
