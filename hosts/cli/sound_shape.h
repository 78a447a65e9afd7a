// The module's mono cue-blip sound as a delivery wants it: the same samples
// on every channel, scaled by an exact gain that puts the blip's peak at the
// level asked for (the module's own peak is full scale, 0 dBFS).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

extern "C" {
#include <libavutil/samplefmt.h>
}

namespace strobane_cli {

constexpr int kMaxChannels = 8;
// A delivery's line-up level, where tone and pops peak by default.
constexpr double kReferenceLevel = -20.0;

struct SoundShape {
  int channels = 1;
  double peakDbfs = kReferenceLevel;  // at most 0: a gain never above 1, so nothing clips
  double gain() const;
};

// "1" to "8".
int ParseChannels(std::string_view text);
// A decimal from -100 to 0, e.g. "-20" or "-18.5".
double ParseLevel(std::string_view text);

// 'count' mono samples, times the gain, into the encoder's layout: one
// plane a channel for planar formats, else every channel interleaved in
// planes[0]. 32-bit words carry 24-bit values in their top bits.
void StoreShapedSamples(const float* mono, int count, const SoundShape& shape, AVSampleFormat format,
                        uint8_t* const* planes);

// "mono", "stereo", "5.1": FFmpeg's usual layout of that many channels.
std::string ChannelLayoutName(int channels);

}  // namespace strobane_cli
