// How the leader's clip time maps onto the time of the file it is written
// to. At the NTSC-family rates (N × 1000/1001) the leader runs in timecode
// seconds: the clip is described and its frames requested at the nominal
// rate N, and its sound is rendered 0.1 % fast and labelled at the file's
// sample rate, so every frame and sample lands where timecode puts it and
// picture and sound last equally long. In real time the clip runs at the
// file's own rates.
#pragma once
#include <cstdint>
#include <optional>

#include "common/leader_format.h"

namespace strobane_host_common {

enum class LeaderClock { kTimecode, kRealTime };

// A positive rational number of samples a second.
struct SampleRateRatio {
  int64_t num = 48000;
  int64_t den = 1;
  bool operator==(const SampleRateRatio&) const = default;
  double value() const { return static_cast<double>(num) / static_cast<double>(den); }
};

struct LeaderTiming {
  FrameRate fileRate;  // what the output is labelled with
  int32_t fileSampleRate = 48000;
  FrameRate clipRate;              // what the module is told and asked at
  SampleRateRatio clipSampleRate;  // what the module renders sound at
  bool pulledDown = false;         // clip rates are the file's × 1001/1000
};

// 24000/1001 → 24/1, 30000/1001 → 30/1; nothing for rates outside the family.
std::optional<FrameRate> NominalRateOf(const FrameRate& rate);

LeaderTiming PlanLeaderTiming(const FrameRate& fileRate, int32_t fileSampleRate, LeaderClock clock);

// Frames that start within a clip of 'duration' time units.
int64_t FramesWithin(int64_t duration, const FrameRate& clipRate);

// Clip samples that start before frame 'frame' starts (the frame's first
// sample when the two coincide).
int64_t SamplesBeforeFrame(const LeaderTiming& timing, int64_t frame);

}  // namespace strobane_host_common
