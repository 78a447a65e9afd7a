// The leader's mono sound laid out as MLT asks for it: any of MLT's sample
// formats, any number of channels, the one track on every channel.
#pragma once
#include <framework/mlt.h>

#include <cstdint>
#include <vector>

namespace strobane_mlt {

// The format served when MLT names none: 32-bit float, one plane a channel.
constexpr mlt_audio_format kDefaultSoundFormat = mlt_audio_float;

// Bytes of 'samples' × 'channels' in 'format'.
int SoundBytes(mlt_audio_format format, int samples, int channels);

// Writes mono 'samples' (full scale ±1) to every channel of 'destination'.
void LayOutSound(const std::vector<float>& samples, mlt_audio_format format, int channels, void* destination);

}  // namespace strobane_mlt
