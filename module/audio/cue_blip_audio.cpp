// Renders a block second by second; inside a blip second, stage by stage.
#include "audio/cue_blip_audio.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "abi/selectors.h"
#include "audio/cue_blip_params.h"
#include "audio/cue_blip_schedule.h"

namespace strobane {

namespace {

// Stage lengths in samples, none negative and together no longer than a
// second, so that a stage never outlives its second. A zero-length stage is
// skipped, which keeps 0/0 out of the ramps at rates below 200 Hz.
struct BlipEnvelope {
  int64_t attack;
  int64_t sustain;
  int64_t release;
  int64_t attackEnd;
  int64_t sustainEnd;
  int64_t releaseEnd;
};

BlipEnvelope MakeBlipEnvelope(const CueBlipParams& params, int32_t samplesPerSecond) {
  const auto fit = [](int32_t length, int64_t room) { return std::clamp<int64_t>(length, 0, room); };
  BlipEnvelope envelope{};
  envelope.attack = fit(params.attackSamples, samplesPerSecond);
  envelope.sustain = fit(params.sustainSamples, samplesPerSecond - envelope.attack);
  envelope.release = fit(params.releaseSamples, samplesPerSecond - envelope.attack - envelope.sustain);
  envelope.attackEnd = envelope.attack;
  envelope.sustainEnd = envelope.attackEnd + envelope.sustain;
  envelope.releaseEnd = envelope.sustainEnd + envelope.release;
  return envelope;
}

// The tone's phase restarts at every second, so the angle follows from the
// offset alone and a sample does not depend on where its block began.
float Tone(int64_t offset, double step) { return static_cast<float>(std::sin(static_cast<double>(offset) * step)); }

// Writes the samples at offsets [offset, offset + count) of one blip second.
void RenderBlipSecond(float* out, int64_t offset, int64_t count, const BlipEnvelope& envelope, double step) {
  const int64_t end = offset + count;
  int64_t o = offset;
  const float attack = static_cast<float>(envelope.attack);
  for (; o < end && o < envelope.attackEnd; ++o) {
    const float gain = 1.0f - static_cast<float>(envelope.attack - o) / attack;
    *out++ = Tone(o, step) * gain;
  }
  for (; o < end && o < envelope.sustainEnd; ++o) {
    *out++ = Tone(o, step);
  }
  const float release = static_cast<float>(envelope.release);
  for (; o < end && o < envelope.releaseEnd; ++o) {
    const float gain = static_cast<float>(envelope.releaseEnd - o) / release;
    *out++ = Tone(o, step) * gain;
  }
  std::fill(out, out + (end - o), 0.0f);
}

}  // namespace

int32_t RenderCueBlipAudio(const AudioBlockRequest* request) {
  if (request == nullptr) return resultBadRequest;
  if (request->settings == nullptr) return resultNoSettings;
  float* const* const buffers = request->buffers;
  if (request->params == nullptr || buffers == nullptr || buffers[0] == nullptr) {
    return resultBadRequest;
  }
  const CueBlipParams& params = *request->params;
  const CueBlipFlags flags = ReadCueBlipFlags(*request->settings);
  float* out = buffers[0];
  uint32_t remaining = request->sampleCount;

  const int32_t samplesPerSecond = WholeSecondSamples(params.sampleRate);
  if (samplesPerSecond <= 0) {
    std::fill_n(out, remaining, 0.0f);
    return resultOK;
  }
  const BlipEnvelope envelope = MakeBlipEnvelope(params, samplesPerSecond);

  SecondAndOffset at = SplitSamplePosition(request->position, samplesPerSecond);
  while (remaining > 0) {
    const int64_t count = std::min<int64_t>(remaining, samplesPerSecond - at.offset);
    if (SecondCarriesCueBlip(at.second, flags)) {
      RenderBlipSecond(out, at.offset, count, envelope, CueBlipStep(at.second, flags, params.phaseStep));
    } else {
      std::fill_n(out, count, 0.0f);
    }
    out += count;
    remaining -= static_cast<uint32_t>(count);
    // Saturates: past the last representable second everything is silence.
    if (at.second < std::numeric_limits<int64_t>::max()) ++at.second;
    at.offset = 0;
  }
  return resultOK;
}

}  // namespace strobane
