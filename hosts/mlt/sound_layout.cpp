/*
 * Sizes and writes one frame of mono sound in the sample format MLT asks for. SoundBytes gives the
 * byte count to allocate, and LayOutSound then fills that memory, so both must be called with the
 * same format, channels and sample count. A format neither names counts as 4 bytes a sample and is
 * written as float planes, which keeps the two in step.
 */
#include "mlt/sound_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace strobane_mlt {
namespace {

// Full scale maps to the largest code, rounded; ±1 never wraps.
template <typename Int>
Int ToInteger(float sample, double scale) {
  // Widened to double first, because a float cannot hold 2147483647 exactly and would round it up
  // past the largest 32-bit code.
  const double clamped = std::clamp(static_cast<double>(sample), -1.0, 1.0);
  return static_cast<Int>(std::lround(clamped * scale));
}

// Writes each converted sample once per channel: samples a, b on two channels become a, a, b, b.
template <typename T, typename Convert>
void Interleave(const std::vector<float>& samples, int channels, void* destination, Convert convert) {
  T* out = static_cast<T*>(destination);
  for (size_t i = 0; i < samples.size(); ++i) {
    const T value = convert(samples[i]);
    for (int c = 0; c < channels; ++c) *out++ = value;
  }
}

template <typename T, typename Convert>
void Planes(const std::vector<float>& samples, int channels, void* destination, Convert convert) {
  // No sound has no planes to copy, however many channels are asked (a
  // frame of 0 samples on 2^31 channels holds nothing).
  if (samples.empty()) return;
  T* plane = static_cast<T*>(destination);
  for (size_t i = 0; i < samples.size(); ++i) plane[i] = convert(samples[i]);
  // Converts only the first plane, then copies it. With 1920 samples, channel 1 starts at element
  // 1920, counted in samples rather than bytes.
  for (int c = 1; c < channels; ++c) std::memcpy(plane + c * samples.size(), plane, samples.size() * sizeof(T));
}

}  // namespace

std::optional<int> SoundBytes(mlt_audio_format format, int samples, int channels) {
  if (samples < 0 || channels < 0) return std::nullopt;
  size_t bytes = 4;
  switch (format) {
    case mlt_audio_s16: bytes = 2; break;
    case mlt_audio_u8: bytes = 1; break;
    default: break;
  }
  // Both counts are below 2^31, so the product of three fits in 64 bits.
  const uint64_t total = uint64_t{bytes} * static_cast<uint64_t>(samples) * static_cast<uint64_t>(channels);
  // For example, 1920 samples of 16-bit stereo take 7680 bytes.
  if (total > kMostSoundBytes) return std::nullopt;
  return static_cast<int>(total);
}

void LayOutSound(const std::vector<float>& samples, mlt_audio_format format, int channels, void* destination) {
  switch (format) {
    case mlt_audio_s16:
      return Interleave<int16_t>(samples, channels, destination,
                                 [](float s) { return ToInteger<int16_t>(s, 32767.0); });
    case mlt_audio_s32le:
      return Interleave<int32_t>(samples, channels, destination,
                                 [](float s) { return ToInteger<int32_t>(s, 2147483647.0); });
    case mlt_audio_f32le: return Interleave<float>(samples, channels, destination, [](float s) { return s; });
    case mlt_audio_u8:
      // Unsigned bytes are centred on 128, so -1, 0 and 1 become 1, 128 and 255.
      return Interleave<uint8_t>(samples, channels, destination,
                                 [](float s) { return static_cast<uint8_t>(128 + ToInteger<int>(s, 127.0)); });
    case mlt_audio_s32:
      return Planes<int32_t>(samples, channels, destination,
                             [](float s) { return ToInteger<int32_t>(s, 2147483647.0); });
    case mlt_audio_float:
    default: return Planes<float>(samples, channels, destination, [](float s) { return s; });
  }
}

}  // namespace strobane_mlt
