// What one leader frame shows: the timeline's answer, which the drawing
// layers and the frame key read.
#pragma once
#include <cstdint>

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
