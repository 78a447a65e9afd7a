/*
 * Reads channel counts and peak levels from text, and spreads mono float samples over an encoder's
 * channels with the gain applied. SoundShape carries the two choices; StoreShapedSamples turns its
 * level into a factor once, then runs StoreChannel for each channel with the conversion that suits
 * the sample format. Planar and interleaved layouts differ only in the starting sample and the
 * step.
 */
#include "cli/sound_shape.h"

#include <algorithm>
#include <charconv>
#include <cmath>

extern "C" {
#include <libavutil/channel_layout.h>
}

#include "cli/cli_error.h"

namespace strobane_cli {
namespace {

constexpr double kLowestLevel = -100.0;

// Rounded to the nearest, ties to even (as lrint in the default rounding
// mode): adding and taking away 1.5 × 2^52 leaves a double below 2^51 rounded
// to an integer. Written so that the loops below vectorise.
inline int32_t TwentyFourBitWord(double value) {
  // The addition and subtraction must both happen as written; under compiler options that let
  // floating-point sums be regrouped they could cancel out and the rounding would be lost.
  constexpr double kRounder = 6755399441055744.0;
  double level = (value * 8388608.0 + kRounder) - kRounder;
  // 1.0 scales to 8388608, one more than 24 bits hold, and is brought down to 8388607. NaN fails
  // the comparison and takes this bound as well, so the cast below has a defined result.
  level = level < 8388607.0 ? level : 8388607.0;
  level = level > -8388608.0 ? level : -8388608.0;  // and NaN
  // Multiplying by 256 moves the value to the top 24 bits, sign included: 0.5 becomes 4194304,
  // then 1073741824.
  return static_cast<int32_t>(level) * 256;
}

// 'step' counts samples, not bytes. The input and output must not overlap, as __restrict promises
// the compiler.
template <typename Sample, typename Convert>
void StoreChannel(const float* __restrict mono, int count, double gain, Sample* __restrict out, int step,
                  Convert convert) {
  if (step == 1) {
    for (int i = 0; i < count; ++i) out[i] = convert(static_cast<double>(mono[i]) * gain);
  } else {
    for (int i = 0; i < count; ++i)
      out[static_cast<ptrdiff_t>(i) * step] = convert(static_cast<double>(mono[i]) * gain);
  }
}

}  // namespace

// -20 dBFS gives 0.1, and 0 gives 1.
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
  // from_chars also accepts "inf" and "nan", and a NaN would slip through both range comparisons
  // below.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(level))
    throw UsageError(bad);
  if (level > 0) throw UsageError(bad + " (0 is full scale; more would clip)");
  if (level < kLowestLevel) throw UsageError(bad);
  return level;
}

// Formats other than the two float ones are written as 32-bit words, so 'format' must be float or
// 32-bit integer. The planes need room for 'count' samples of each channel.
void StoreShapedSamples(const float* mono, int count, const SoundShape& shape, AVSampleFormat format,
                        uint8_t* const* planes) {
  const double gain = shape.gain();
  const int channels = shape.channels;
  const bool planar = av_sample_fmt_is_planar(format) != 0;
  const bool isFloat = format == AV_SAMPLE_FMT_FLT || format == AV_SAMPLE_FMT_FLTP;
  for (int ch = 0; ch < channels; ++ch) {
    uint8_t* base = planes[planar ? ch : 0];
    const int step = planar ? 1 : channels;
    // Interleaved stereo: channel 1 starts at sample 1 with step 2 and fills 1, 3, 5.
    const int first = planar ? 0 : ch;
    if (isFloat)
      StoreChannel(mono, count, gain, reinterpret_cast<float*>(base) + first, step,
                   [](double value) { return static_cast<float>(value); });
    else
      StoreChannel(mono, count, gain, reinterpret_cast<int32_t*>(base) + first, step, TwentyFourBitWord);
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
