// Whole-leader rendering through the frame selector, as a host drives it.
#include <benchmark/benchmark.h>

#include "abi/host_records.h"
#include "abi/selectors.h"
#include "entry/selector_table.h"
#include "entry/suite_registry.h"
#include "frames/tpix_holders.h"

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

}  // namespace
