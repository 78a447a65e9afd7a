// A plain per-sample model of the cue-blip track, computed from each
// sample's absolute position, and a block renderer that guards its buffer.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "abi/leader_settings.h"
#include "abi/selectors.h"
#include "audio/cue_blip_audio.h"
#include "audio/cue_blip_params.h"

namespace cue_blip_test {

// The three flags are set after the defaults, so the arguments decide them whatever
// FillDefaultSettings writes.
inline LeaderSettings MakeSettings(bool onOut, bool onTwo, bool atAll) {
  LeaderSettings settings{};
  FillDefaultSettings(settings);
  settings.cueBlipOnOut = onOut ? 1 : 0;
  settings.cueBlipOn2 = onTwo ? 1 : 0;
  settings.cueBlipAtAllSeconds = atAll ? 1 : 0;
  return settings;
}

// Depends on nothing but its arguments and keeps no phase between calls, so a clip cut into blocks
// at any position must give the same samples as one long block.
inline float ReferenceSample(int64_t position, const CueBlipParams& params, const LeaderSettings& settings) {
  // Written as a negated comparison so that NaN is caught too. Past this line a second holds at
  // least one sample, and the divisions below cannot be by zero.
  if (!(params.sampleRate >= 1.0f)) return 0.0f;
  const int64_t second = static_cast<int64_t>(params.sampleRate);
  // Integer division truncates towards zero, so negative positions are shifted to get the floor.
  // At 48000 Hz, position -1 gives i = -1 and o = 47999.
  const int64_t i = position >= 0 ? position / second : -((-position - 1) / second) - 1;
  const int64_t o = position - i * second;
  const bool atAll = settings.cueBlipAtAllSeconds != 0;
  // With neither flag set the first second is 10, past the last one allowed below, so no second
  // sounds.
  const int64_t first = atAll ? 3 : settings.cueBlipOn2 != 0 ? 9 : 10;
  if (i < first || i > 9) return 0.0f;
  const double step = (atAll && i >= 9) ? 2.0 * params.phaseStep : params.phaseStep;
  // The phase comes from the offset within the second, so each blip starts again at sine zero.
  const float tone = static_cast<float>(std::sin(static_cast<double>(o) * step));
  const int64_t a = params.attackSamples;
  const int64_t s = params.sustainSamples;
  const int64_t r = params.releaseSamples;
  // Rises from 0 at the first sample: with a = 240, offset 60 gives 1 - 180/240 = 0.25. When a is
  // 0 this branch is never taken, so there is no division by zero.
  if (o < a) return tone * (1.0f - static_cast<float>(a - o) / static_cast<float>(a));
  if (o < a + s) return tone;
  // Falls from full level towards zero: at 48000 Hz, offset 2160 gives 240/240 = 1 and offset
  // 2399, the last one sounding, gives 1/240.
  if (o < a + s + r) return tone * (static_cast<float>(a + s + r - o) / static_cast<float>(r));
  return 0.0f;
}

inline std::vector<float> ReferenceBlock(int64_t position, uint32_t count, const CueBlipParams& params,
                                         const LeaderSettings& settings) {
  std::vector<float> samples(count);
  for (uint32_t k = 0; k < count; ++k) samples[k] = ReferenceSample(position + k, params, settings);
  return samples;
}

// A value no render writes, placed around and inside the buffer to show
// which samples a call touched.
constexpr float kUntouched = -12345.0f;
// Number of guard samples on each side of the block.
constexpr size_t kGuard = 16;

struct RenderedBlock {
  int32_t result;
  std::vector<float> samples;
};

// Renders into a guarded buffer and checks that nothing outside the block
// was written.
inline RenderedBlock RenderBlock(int64_t position, uint32_t count, const CueBlipParams& params,
                                 const LeaderSettings& settings) {
  std::vector<float> memory(count + 2 * kGuard, kUntouched);
  float* buffer = memory.data() + kGuard;
  float* buffers[2] = {buffer, nullptr};
  AudioBlockRequest request{};
  request.position = position;
  request.sampleCount = count;
  request.buffers = buffers;
  // The request's pointer fields are not const, so the constness of the caller's objects is cast
  // away for the call.
  request.params = const_cast<CueBlipParams*>(&params);
  request.settings = const_cast<LeaderSettings*>(&settings);
  const int32_t result = strobane::RenderCueBlipAudio(&request);
  for (size_t k = 0; k < kGuard; ++k) {
    EXPECT_EQ(memory[k], kUntouched) << "written before the block";
    EXPECT_EQ(memory[kGuard + count + k], kUntouched) << "written after the block";
  }
  // Samples the render skipped still hold kUntouched in the copy, so a caller can tell a written
  // zero from no write at all.
  return {result, std::vector<float>(buffer, buffer + count)};
}

// Seconds 0 to 10. The last blip falls in second 9, so the model is silent throughout second 10.
constexpr int64_t kClipSeconds = 11;

}  // namespace cue_blip_test
