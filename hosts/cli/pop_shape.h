// The one-frame pop: a 1 kHz tone exactly one frame long, 5 ms ramps inside
// the frame. Made afresh for a tail, cut from the module's 50 ms blip for a
// leader.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cli/hosting_names.h"

namespace strobane_cli {

constexpr double kPopHertz = 1000.0;
constexpr double kPopRampSeconds = 0.005;

// "0" (the module's blip) or "1" (one frame). UsageError else.
int ParsePopFrames(std::string_view text);

// Sample 'offset' of a full-scale pop 'length' samples long at 'sampleRate'.
float PopSample(int64_t offset, int64_t length, double sampleRate);

// Where a leader's blips are cut to one frame, in the clip's samples: the
// module's blips start on whole seconds ('second' samples apart), so at
// each second's offset 'length' the sound ends, after a ramp of 'ramp'.
struct PopCut {
  int64_t second = 0, length = 0, ramp = 0;
};
PopCut OneFramePopCut(const LeaderTiming& timing);

// 'samples' are the clip's from sample 'position'.
void CutBlipsToPop(float* samples, size_t count, int64_t position, const PopCut& cut);

// A full-scale sine of 'hertz' at sample 'offset' from its start.
float ToneSample(int64_t offset, double hertz, double sampleRate);

}  // namespace strobane_cli
