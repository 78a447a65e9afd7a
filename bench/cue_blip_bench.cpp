// Renders the whole 11-second track at 48 kHz in 4800-sample blocks, as a
// host asking for 100 ms at a time would.
#include <benchmark/benchmark.h>

#include <vector>

#include "abi/leader_settings.h"
#include "audio/cue_blip_audio.h"
#include "audio/cue_blip_params.h"

using namespace strobane;

namespace {

// Measures the audio renderer by filling one reused mono buffer through a request that points at
// local parameters and settings. Two benchmarks walk the whole track with the all-seconds setting
// off or on, and a third repeats a single short block. Parameters, settings and buffer are
// prepared once, outside the timed loops.
constexpr float kRate = 48000.0f;
// 528000 samples, exactly 110 blocks of 4800, so no block runs past the end of the track.
constexpr int64_t kClipSamples = 11 * 48000;
constexpr uint32_t kBlockSamples = 4800;

void RenderWholeTrack(benchmark::State& state, bool atAllSeconds) {
  CueBlipParams params = MakeCueBlipParams(kRate);
  LeaderSettings settings{};
  FillDefaultSettings(settings);
  // Set after the defaults are filled in, so that they cannot overwrite the choice.
  settings.cueBlipAtAllSeconds = atAllSeconds ? 1 : 0;
  std::vector<float> buffer(kBlockSamples);
  // The request takes an array of channel pointers; this one has a single entry.
  float* buffers[1] = {buffer.data()};
  AudioBlockRequest request{};
  request.sampleCount = kBlockSamples;
  request.buffers = buffers;
  request.params = &params;
  request.settings = &settings;
  for (auto _ : state) {
    for (int64_t position = 0; position < kClipSamples; position += kBlockSamples) {
      // Only the position changes between blocks; the other request fields keep their values.
      request.position = position;
      benchmark::DoNotOptimize(RenderCueBlipAudio(&request));
      benchmark::ClobberMemory();
    }
  }
  const double samples = static_cast<double>(state.iterations()) * kClipSamples;
  state.counters["Msamples/s"] = benchmark::Counter(samples / 1e6, benchmark::Counter::kIsRate);
}

void BM_CueBlipTrackDefaults(benchmark::State& state) { RenderWholeTrack(state, false); }
void BM_CueBlipTrackAllSeconds(benchmark::State& state) { RenderWholeTrack(state, true); }

// The blip of second 9 alone: the cost of the sine path, which the silent
// seconds of the whole track hide.
void BM_CueBlipOneBlip(benchmark::State& state) {
  CueBlipParams params = MakeCueBlipParams(kRate);
  LeaderSettings settings{};
  FillDefaultSettings(settings);
  // At 48 kHz the attack, sustain and release are 240, 1920 and 240 samples, so 2400 samples hold
  // exactly one blip.
  std::vector<float> buffer(2400);
  float* buffers[1] = {buffer.data()};
  AudioBlockRequest request{};
  // Sample 432000, the first of second 9, so the block starts with the attack.
  request.position = 9 * 48000;
  request.sampleCount = static_cast<uint32_t>(buffer.size());
  request.buffers = buffers;
  request.params = &params;
  request.settings = &settings;
  for (auto _ : state) {
    benchmark::DoNotOptimize(RenderCueBlipAudio(&request));
    benchmark::ClobberMemory();
  }
  const double samples = static_cast<double>(state.iterations()) * buffer.size();
  state.counters["Msamples/s"] = benchmark::Counter(samples / 1e6, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_CueBlipTrackDefaults);
BENCHMARK(BM_CueBlipTrackAllSeconds);
BENCHMARK(BM_CueBlipOneBlip);
