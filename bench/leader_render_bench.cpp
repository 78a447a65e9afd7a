// Whole-leader rendering through the frame selector, as a host drives it.
#include <benchmark/benchmark.h>

#include "abi/host_records.h"
#include "abi/selectors.h"
#include "artwork/artwork_cache.h"
#include "artwork/artwork_mask.h"
#include "entry/module_object.h"
#include "entry/selector_table.h"
#include "entry/suite_registry.h"
#include "frames/tpix_holders.h"

#include <vector>

using namespace strobane;

namespace {

constexpr int32_t kFramesPerSecond = 30;
constexpr int32_t kLeaderFrames = 11 * kFramesPerSecond;

int32_t RequestAt(TPixHandle frame, LeaderSettings& settings, int32_t index) {
  FrameRequest request{};
  request.destination = tpixGetPixels(frame);
  request.timeScale = kFramesPerSecond;
  request.frameTime = index;
  request.settings = &settings;
  request.frame = frame;
  return DispatchSelector(selGetFrame, tpixHostStdParams(), 0, &request);
}

// Every frame of the leader; the cache is flushed first, so each run pays for
// the head cards and masks once and then hits, as a render does.
void BM_FullLeader(benchmark::State& state) {
  RegisterSuiteBroker(tpixSuiteBroker());
  const int32_t width = static_cast<int32_t>(state.range(0));
  const int32_t height = static_cast<int32_t>(state.range(1));
  const TPixReference frame = NewTPix(width, height);
  LeaderSettings settings;
  FillDefaultSettings(settings);
  for (auto _ : state) {
    tpixCacheFlush();
    for (int32_t i = 0; i < kLeaderFrames; ++i) {
      if (RequestAt(frame.get(), settings, i) != resultOK) state.SkipWithError("frame request failed");
    }
  }
  tpixCacheFlush();
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(kLeaderFrames) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullLeader)->Args({720, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();

// One countdown frame with sweep, lines, target and numeral (mask cached).
void BM_SweepFrame(benchmark::State& state) {
  RegisterSuiteBroker(tpixSuiteBroker());
  const TPixReference frame = NewTPix(1920, 1080);
  LeaderSettings settings;
  FillDefaultSettings(settings);
  tpixCacheFlush();
  for (auto _ : state) benchmark::DoNotOptimize(RequestAt(frame.get(), settings, 228));
  tpixCacheFlush();
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SweepFrame)->Unit(benchmark::kMillisecond);

// The background of a flat frame: the whole frame in one colour.
void BM_FlatFrame(benchmark::State& state) {
  const TPixReference frame = NewTPix(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  for (auto _ : state) {
    tpixFillRect(frame.get(), nullptr, 0xDADADA);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FlatFrame)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// A head-card frame found in the cache and copied into the host's frame.
void BM_CacheHitFrame(benchmark::State& state) {
  RegisterSuiteBroker(tpixSuiteBroker());
  const TPixReference frame = NewTPix(1920, 1080);
  LeaderSettings settings;
  FillDefaultSettings(settings);
  tpixCacheFlush();
  RequestAt(frame.get(), settings, 0);
  for (auto _ : state) benchmark::DoNotOptimize(RequestAt(frame.get(), settings, 0));
  tpixCacheFlush();
}
BENCHMARK(BM_CacheHitFrame)->Unit(benchmark::kMillisecond);

// Loading a numeral and scaling it onto the 4W x 4H one-bit canvas.
void BM_MaskBuild(benchmark::State& state) {
  const int32_t width = static_cast<int32_t>(state.range(0));
  const int32_t height = static_cast<int32_t>(state.range(1));
  std::vector<uint8_t> mask(static_cast<size_t>(kMaskScale) * height * ArtworkMaskStride(width));
  const HMODULE module = ThisModule().GetNativeModule();
  for (auto _ : state) {
    if (LoadArtworkMask(module, width, height, "FOUR", mask.data(), kPlacementNumeral) != 0)
      state.SkipWithError("no mask");
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MaskBuild)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
