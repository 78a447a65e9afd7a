// The delivery format a leader is rendered in: picture size, frame rate as
// the host's time scale and sample size, pixel aspect and audio rate.
#pragma once
#include <cstdint>

namespace strobane_host_common {

// Frames per second = timeScale / sampleSize; frame k starts at k × sampleSize.
struct FrameRate {
  int32_t timeScale = 24;
  int32_t sampleSize = 1;
  bool operator==(const FrameRate&) const = default;
};

struct PixelAspect {
  int32_t num = 1;
  int32_t den = 1;
  bool operator==(const PixelAspect&) const = default;
};

struct FrameSize {
  int32_t width = 1920;
  int32_t height = 1080;
  bool operator==(const FrameSize&) const = default;
};

struct LeaderFormat {
  FrameSize size;
  FrameRate rate;
  PixelAspect aspect;
  int32_t sampleRate = 48000;
};

// A time in seconds as an exact fraction, as the host passes it to the module.
struct ExactTime {
  int32_t timeScale = 1;
  int32_t units = 0;
  bool operator==(const ExactTime&) const = default;
};

}  // namespace strobane_host_common
