/*
 * Parses the channel count and peak level, and turns mono float samples into scaled audio in an
 * encoder's sample format. Both parsers throw UsageError unless the whole text is a number in
 * range. StoreShapedSamples multiplies by gain() and writes the same signal to every channel, as
 * floats or as 24-bit values held in 32-bit words.
 */
#include "host/sound_shape.h"

#include <algorithm>
#include <charconv>
#include <cmath>

extern "C" {
#include <libavutil/channel_layout.h>
}

#include "host/cli_error.h"

namespace strobane_cli {
namespace {

constexpr double kLowestLevel = -100.0;

// Puts the 24 bits at the top of the word and leaves the low byte zero. 1.0 scales to 8388608, is
// clamped to 8388607 and becomes 2147483392; without the clamp the product would overflow int32_t.
int32_t TwentyFourBitWord(double value) {
  const long level = std::lrint(value * 8388608.0);
  return static_cast<int32_t>(std::clamp(level, -8388608L, 8388607L)) * 256;
}

}  // namespace

// 0 dBFS gives 1, -20 gives 0.1.
double SoundShape::gain() const { return std::pow(10.0, peakDbfs / 20.0); }

int ParseChannels(std::string_view text) {
  int channels = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), channels);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || channels < 1 ||
      channels > kMaxChannels)
    throw UsageError("bad channel count '" + std::string(text) + "': expected 1 to 8");
  return channels;
}

double ParseLevel(std::string_view text) {
  const std::string bad = "bad level '" + std::string(text) + "': expected the blip's peak in dBFS, from -100 to 0";
  double level = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
  // from_chars accepts "inf" and "nan", which isfinite turns away; a tail such as "dB" leaves
  // 'end' short of the text's end.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(level))
    throw UsageError(bad);
  if (level > 0) throw UsageError(bad + " (0 is full scale; more would clip)");
  if (level < kLowestLevel) throw UsageError(bad);
  return level;
}

void StoreShapedSamples(const float* mono, int count, const SoundShape& shape, AVSampleFormat format,
                        uint8_t* const* planes) {
  const double gain = shape.gain();
  const int channels = shape.channels;
  const bool planar = av_sample_fmt_is_planar(format) != 0;
  // Formats other than these two are written as 32-bit integers, so 'format' must otherwise be S32
  // or S32P.
  const bool isFloat = format == AV_SAMPLE_FMT_FLT || format == AV_SAMPLE_FMT_FLTP;
  for (int ch = 0; ch < channels; ++ch) {
    uint8_t* base = planes[planar ? ch : 0];
    const int step = planar ? 1 : channels;
    const int first = planar ? 0 : ch;
    for (int i = 0; i < count; ++i) {
      const double value = static_cast<double>(mono[i]) * gain;
      // Interleaved stereo puts sample 3 of channel 1 at 1 + 3 * 2 = 7 in plane 0; planar puts it
      // at 3 in plane 1.
      const int at = first + i * step;
      if (isFloat) reinterpret_cast<float*>(base)[at] = static_cast<float>(value);
      else reinterpret_cast<int32_t*>(base)[at] = TwentyFourBitWord(value);
    }
  }
}

std::string ChannelLayoutName(int channels) {
  AVChannelLayout layout{};
  av_channel_layout_default(&layout, channels);
  char name[64] = {};
  av_channel_layout_describe(&layout, name, sizeof name);
  av_channel_layout_uninit(&layout);
  return name;
}

}  // namespace strobane_cli
