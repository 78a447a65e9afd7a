// The frei0r source drawing ahead: driven as a host drives it, with seeks,
// repeats and parameter changes between frames in order, every picture is
// the one the source draws with no threads.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "frei0r/host_cadence.h"
#include "frei0r/leader_source.h"

extern "C" {
#include <frei0r.h>
}

namespace adapter_test {
namespace {

constexpr unsigned kWidth = 96;
constexpr unsigned kHeight = 54;

// One step of a host: a parameter set, or a frame asked at a time.
struct Step {
  double time = 0;
  int parameter = -1;  // set instead of a frame
  f0r_param_color_t colour{};
  double number = 0;
};

std::vector<Step> HostSteps(double framesPerSecond, double scale) {
  std::vector<Step> steps;
  auto frames = [&](int from, int to) {
    for (int n = from; n <= to; ++n) steps.push_back({std::round(n * scale / framesPerSecond * 1e6) / 1e6});
  };
  frames(0, 40);                                 // the head, in order
  steps.push_back({0, 1, {0.2f, 0.4f, 0.8f}});   // another wipe colour
  frames(41, 60);                                // on in order with it
  frames(12, 30);                                // a seek back
  steps.push_back({5.123 * scale});              // a time off the rate
  steps.push_back({5.123 * scale});              // and again
  frames(130, 150);                              // a seek forward
  steps.push_back({0, 8, {}, 1.0});              // a cue blip every second
  frames(151, 175);                              // across the 4 and the 3
  frames(175, 176);                              // a repeat
  steps.push_back({0, 0, {}, framesPerSecond});  // the rate given
  frames(177, 200);                              // on, now snapped
  frames(250, 270);                              // past the end
  return steps;
}

// The pictures of 'steps' from one instance.
template <typename SetColour, typename SetNumber, typename Update>
std::vector<std::vector<uint32_t>> RunHost(const std::vector<Step>& steps, SetColour colour, SetNumber number,
                                           Update update) {
  std::vector<std::vector<uint32_t>> pictures;
  for (const Step& step : steps) {
    if (step.parameter == 1) {
      colour(step.parameter, step.colour);
    } else if (step.parameter >= 0) {
      number(step.parameter, step.number);
    } else {
      std::vector<uint32_t>& picture = pictures.emplace_back(kWidth * kHeight, 0x12345678u);
      update(step.time, picture.data());
    }
  }
  return pictures;
}

void ExpectSamePictures(const std::vector<std::vector<uint32_t>>& ahead,
                        const std::vector<std::vector<uint32_t>>& here) {
  ASSERT_EQ(ahead.size(), here.size());
  for (size_t i = 0; i < here.size(); ++i) EXPECT_EQ(ahead[i], here[i]) << "frame " << i << " of the run";
}

// Through the plug-in's exported calls, as GStreamer and MLT call them.
TEST(Frei0rReadAhead, ThePluginsPicturesAreThoseDrawnWithoutThreads) {
  void* plugin = dlopen(STROBANE_FREI0R_PLUGIN, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(plugin, nullptr) << dlerror();
  const auto construct = reinterpret_cast<f0r_instance_t (*)(unsigned, unsigned)>(dlsym(plugin, "f0r_construct"));
  const auto destruct = reinterpret_cast<void (*)(f0r_instance_t)>(dlsym(plugin, "f0r_destruct"));
  const auto set = reinterpret_cast<void (*)(f0r_instance_t, f0r_param_t, int)>(dlsym(plugin, "f0r_set_param_value"));
  const auto update =
      reinterpret_cast<void (*)(f0r_instance_t, double, const uint32_t*, uint32_t*)>(dlsym(plugin, "f0r_update"));
  ASSERT_TRUE(construct && destruct && set && update);

  const std::vector<Step> steps = HostSteps(25, 1);
  auto runWith = [&](const char* threads) {
    setenv("STROBANE_FREI0R_THREADS", threads, 1);
    f0r_instance_t instance = construct(kWidth, kHeight);
    unsetenv("STROBANE_FREI0R_THREADS");
    EXPECT_NE(instance, nullptr);
    if (instance == nullptr) return std::vector<std::vector<uint32_t>>{};
    auto pictures = RunHost(
        steps, [&](int index, f0r_param_color_t colour) { set(instance, &colour, index); },
        [&](int index, double number) { set(instance, &number, index); },
        [&](double time, uint32_t* out) { update(instance, time, nullptr, out); });
    destruct(instance);  // with workers still drawing past the last frame
    return pictures;
  };
  const auto here = runWith("0");
  const auto ahead = runWith("3");
  ExpectSamePictures(ahead, here);
  EXPECT_NE(here[45], here[40]) << "the colour change shows";
  dlclose(plugin);
}

// As FFmpeg calls it: whole milliseconds at 30000/1001. Most frames in
// order come from the workers.
TEST(Frei0rReadAhead, MillisecondTimesAreFollowed) {
  const std::vector<Step> steps = HostSteps(30000.0 / 1001, 1000);
  auto runWith = [&](int workers, int64_t* drawnAhead) {
    strobane_frei0r::LeaderSource source(STROBANE_MODULE_PATH, kWidth, kHeight, true, workers);
    auto pictures = RunHost(
        steps, [&](int index, f0r_param_color_t colour) { source.SetParameter(index, &colour); },
        [&](int index, double number) { source.SetParameter(index, &number); },
        [&](double time, uint32_t* out) { source.Draw(std::round(time), out); });
    *drawnAhead = source.FramesDrawnAhead();
    return pictures;
  };
  int64_t none = -1, some = -1;
  const auto here = runWith(0, &none);
  const auto ahead = runWith(3, &some);
  ExpectSamePictures(ahead, here);
  EXPECT_EQ(none, 0);
  EXPECT_GT(some, static_cast<int64_t>(here.size()) / 2) << "of " << here.size() << " frames";
}

TEST(Frei0rCadence, TheRateOfTwoFramesInARow) {
  using strobane_frei0r::Cadence;
  using strobane_frei0r::CadenceOf;
  const strobane_frei0r::SnapRate none{};
  // FFmpeg at 24: frames 7 and 8 at 292 and 333 ms, in grid units.
  const auto ms = CadenceOf(292 * 120, 333 * 120, true, none);
  ASSERT_TRUE(ms.has_value());
  EXPECT_EQ(ms->cadence, (Cadence{24, 1, true}));
  EXPECT_EQ(ms->index, 8);
  EXPECT_EQ(strobane_frei0r::FrameUnits(ms->cadence, 9, none), 375 * 120);
  // Seconds at 12.5 frames a second: no usual rate, whole units apart.
  const auto any = CadenceOf(9600 * 3, 9600 * 4, false, none);
  ASSERT_TRUE(any.has_value());
  EXPECT_EQ(strobane_frei0r::FrameUnits(any->cadence, any->index + 1, none), 9600 * 5);
  EXPECT_FALSE(CadenceOf(333 * 120, 292 * 120, true, none).has_value()) << "backwards";
  EXPECT_FALSE(CadenceOf(0, 7 * 120, true, none).has_value()) << "7 ms: no rate tried";
}

}  // namespace
}  // namespace adapter_test
