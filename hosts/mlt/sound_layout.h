// The leader's mono sound laid out as MLT asks for it: any of MLT's sample
// formats, any number of channels, the one track on every channel.
#pragma once
#include <framework/mlt.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace strobane_mlt {

// The format served when MLT names none: 32-bit float, one plane a channel.
constexpr mlt_audio_format kDefaultSoundFormat = mlt_audio_float;

// MLT's pool and frames hold one frame's sound in an int.
constexpr size_t kMostSoundBytes = INT_MAX;

// Bytes of 'samples' × 'channels' in 'format'; nothing when that is more
// than a frame of MLT's can hold (or a count is negative).
std::optional<int> SoundBytes(mlt_audio_format format, int samples, int channels);

// Writes mono 'samples' (full scale ±1) to every channel of 'destination'.
void LayOutSound(const std::vector<float>& samples, mlt_audio_format format, int channels, void* destination);

}  // namespace strobane_mlt
