// The cue-blip track of a whole clip: which seconds sound, at what pitch,
// with which ramps; missing inputs and degenerate sample rates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "cue_blip_reference.h"

using namespace strobane;

namespace {

using namespace cue_blip_test;

// At this rate 50 ms is 48000 / 20 = 2400 samples, and second 9 starts at position 9 * 48000 =
// 432000, the number the tests below write out directly.
constexpr float kRate = 48000.0f;
constexpr int64_t kSecond = 48000;
constexpr int64_t kBlipLength = 2400;  // 50 ms at 48 kHz

// Zero counts as non-negative, so the step from a leading 0 to a positive sample is no change.
// With fewer than two samples the loop does not run and the answer is 0.
int CountSignChanges(const float* samples, size_t count) {
  int changes = 0;
  for (size_t k = 1; k < count; ++k) {
    if ((samples[k - 1] < 0.0f) != (samples[k] < 0.0f)) ++changes;
  }
  return changes;
}

struct ClipCase {
  const char* name;
  bool onTwo;
  bool atAll;
  // Runs parallel to frequencies: both are indexed by the same b, so the two lists must have the
  // same length.
  std::vector<int64_t> blipSeconds;
  std::vector<int> frequencies;  // Hz, one per blip second
};

class WholeClipTest : public testing::TestWithParam<ClipCase> {};

// Three checks work together: the blips equal the model bit for bit, a count of sign changes
// confirms the pitch without using the model, and a sweep of the remaining samples finds sound in
// the wrong place. The second check would still notice if renderer and model shared a wrong pitch.
TEST_P(WholeClipTest, BlipsSoundOnlyAtTheChosenSecondsAndPitches) {
  const ClipCase& c = GetParam();
  const CueBlipParams params = MakeCueBlipParams(kRate);
  const LeaderSettings settings = MakeSettings(true, c.onTwo, c.atAll);
  const RenderedBlock clip = RenderBlock(0, kClipSeconds * kSecond, params, settings);
  ASSERT_EQ(clip.result, resultOK);

  // Marks the samples that belong to an expected blip, so the sweep at the end can tell stray
  // sound from wanted sound.
  std::vector<bool> inBlip(clip.samples.size(), false);
  for (size_t b = 0; b < c.blipSeconds.size(); ++b) {
    const int64_t start = c.blipSeconds[b] * kSecond;
    const float* blip = clip.samples.data() + start;
    EXPECT_EQ(blip[0], 0.0f) << "phase restarts at the second";
    // The final release sample still has a small gain above 0, so a blip cut one sample short
    // would show up here.
    EXPECT_NE(blip[kBlipLength - 1], 0.0f) << "blip lasts 2400 samples";
    const std::vector<float> expected = ReferenceBlock(start, kBlipLength, params, settings);
    // A byte comparison is stricter than ==, as it also tells 0.0f from -0.0f.
    EXPECT_EQ(std::memcmp(blip, expected.data(), kBlipLength * sizeof(float)), 0)
        << "blip of second " << c.blipSeconds[b];
    // Two sign changes per cycle, 50 ms long.
    const int cycles = c.frequencies[b] / 20;
    // For 1000 Hz this is 1000 / 20 = 50 cycles and about 100 changes, for 2000 Hz about 200. The
    // tolerance of 2 covers the ends: the blip starts at 0, which is no change, and stops before
    // the crossing that would complete its last cycle.
    EXPECT_NEAR(CountSignChanges(blip, kBlipLength), 2 * cycles, 2) << "pitch of second " << c.blipSeconds[b];
    for (int64_t k = 0; k < kBlipLength; ++k) inBlip[start + k] = true;
  }
  size_t strayNonZero = 0;
  for (size_t k = 0; k < clip.samples.size(); ++k) {
    if (!inBlip[k] && clip.samples[k] != 0.0f) ++strayNonZero;
  }
  EXPECT_EQ(strayNonZero, 0u) << "every sample outside the blips is 0";
}

// atAll takes in second 9 and raises it to 2000 Hz, whatever onTwo says; onTwo alone sounds second
// 9 at 1000 Hz. With neither flag the blip loop has nothing to do and the stray check requires a
// silent clip.
INSTANTIATE_TEST_SUITE_P(
    Flags, WholeClipTest,
    testing::Values(
        ClipCase{"Defaults", true, false, {9}, {1000}},
        ClipCase{"AllSeconds", false, true, {3, 4, 5, 6, 7, 8, 9}, {1000, 1000, 1000, 1000, 1000, 1000, 2000}},
        ClipCase{"AllSecondsAndOnTwo", true, true, {3, 4, 5, 6, 7, 8, 9}, {1000, 1000, 1000, 1000, 1000, 1000, 2000}},
        ClipCase{"Neither", false, false, {}, {}}),
    [](const testing::TestParamInfo<ClipCase>& info) { return info.param.name; });

TEST(CueBlipAudio, CueMarkFlagChangesNoSample) {
  const CueBlipParams params = MakeCueBlipParams(kRate);
  // The two low bits of flags run through the four combinations of onTwo and atAll: 2, for
  // example, is atAll without onTwo.
  for (int flags = 0; flags < 4; ++flags) {
    const bool onTwo = flags & 1;
    const bool atAll = flags & 2;
    const RenderedBlock with = RenderBlock(0, kClipSeconds * kSecond, params, MakeSettings(true, onTwo, atAll));
    const RenderedBlock without = RenderBlock(0, kClipSeconds * kSecond, params, MakeSettings(false, onTwo, atAll));
    EXPECT_EQ(std::memcmp(with.samples.data(), without.samples.data(), with.samples.size() * sizeof(float)), 0)
        << "onTwo " << onTwo << " atAll " << atAll;
  }
}

// Position 432100 is offset 100 of second 9's blip. The attack has 240 samples, so 140 remain and
// the gain is 1 - 140/240, about 0.417. A renderer that restarted the ramp at the block's first
// sample would give 0.
TEST(CueBlipAudio, BlockInsideTheAttackStartsFromItsOffset) {
  const CueBlipParams params = MakeCueBlipParams(kRate);
  const RenderedBlock block = RenderBlock(432100, 4, params, MakeSettings(true, true, false));
  ASSERT_EQ(block.result, resultOK);
  // The sine is taken in double and narrowed to float before the gain is applied in float. The
  // exact comparison depends on this order of rounding.
  const float tone = static_cast<float>(std::sin(100.0 * params.phaseStep));
  EXPECT_EQ(block.samples[0], tone * (1.0f - 140.0f / 240.0f));
}

struct RampCase {
  float rate;
  // Attack, sustain and release together. At 44100 Hz it is 2204, not 2205, because the parts are
  // whole samples: 220 + 1764 + 220.
  int64_t blipLength;
};

class RampTest : public testing::TestWithParam<RampCase> {};

TEST_P(RampTest, RampsRiseFromZeroAndFallToOneOverR) {
  const RampCase c = GetParam();
  const CueBlipParams params = MakeCueBlipParams(c.rate);
  const int64_t a = params.attackSamples;
  const int64_t s = params.sustainSamples;
  const int64_t r = params.releaseSamples;
  ASSERT_EQ(a + s + r, c.blipLength);
  const int64_t second = static_cast<int64_t>(c.rate);
  // The block starts on second 9 and lasts one second, so an index into its samples is also the
  // offset within the blip.
  const RenderedBlock nine =
      RenderBlock(9 * second, static_cast<uint32_t>(second), params, MakeSettings(true, true, false));
  ASSERT_EQ(nine.result, resultOK);
  const auto tone = [&](int64_t o) { return static_cast<float>(std::sin(static_cast<double>(o) * params.phaseStep)); };
  const std::vector<float>& v = nine.samples;
  EXPECT_EQ(v[0], 0.0f);
  // The attack stops one step short of full gain: with a = 240 its last sample has 239/240, and
  // gain 1 arrives with the first sustain sample.
  EXPECT_EQ(v[a - 1], tone(a - 1) * (1.0f - 1.0f / static_cast<float>(a)));
  EXPECT_EQ(v[a], tone(a));
  EXPECT_EQ(v[a + s - 1], tone(a + s - 1));
  EXPECT_EQ(v[a + s], tone(a + s)) << "first release sample has gain 1";
  // The release ends at 1/r, not at 0, so its last sample is still audible and the silence begins
  // one sample later.
  EXPECT_EQ(v[a + s + r - 1], tone(a + s + r - 1) * (1.0f / static_cast<float>(r)));
  EXPECT_NE(v[a + s + r - 1], 0.0f);
  for (int64_t o = a + s + r; o < second; ++o) ASSERT_EQ(v[o], 0.0f) << "offset " << o;
  float peak = 0.0f;
  for (float x : v) peak = std::max(peak, std::fabs(x));
  EXPECT_LE(peak, 1.0f);
  // At 44100 Hz a 1000 Hz cycle spans 44.1 samples, so samples need not land on the crest; the
  // bound is therefore a little under 1.
  EXPECT_GT(peak, 0.999f);
}

INSTANTIATE_TEST_SUITE_P(Rates, RampTest,
                         testing::Values(RampCase{32000.0f, 1600}, RampCase{44100.0f, 2204}, RampCase{48000.0f, 2400},
                                         RampCase{96000.0f, 4800}));

// Each case spoils one part of an otherwise valid request.
struct BadRequestCase {
  const char* name;
  bool nullRequest;
  bool nullSettings;
  bool nullParams;
  bool nullBufferArray;
  bool nullBufferZero;
  int32_t expected;
};

class BadRequestTest : public testing::TestWithParam<BadRequestCase> {};

// The cases with missing settings expect resultNoSettings even when params is missing too, so the
// settings have to be tested before the params. The other gaps answer resultBadRequest.
TEST_P(BadRequestTest, AnswersAnErrorAndWritesNothing) {
  const BadRequestCase c = GetParam();
  const CueBlipParams params = MakeCueBlipParams(kRate);
  LeaderSettings settings = MakeSettings(true, true, true);
  std::vector<float> buffer(64, kUntouched);
  float* buffers[1] = {c.nullBufferZero ? nullptr : buffer.data()};
  AudioBlockRequest request{};
  request.position = 432000;  // inside a blip, so a write would show
  request.sampleCount = static_cast<uint32_t>(buffer.size());
  request.buffers = c.nullBufferArray ? nullptr : buffers;
  // The request holds a non-const pointer, hence the cast.
  request.params = c.nullParams ? nullptr : const_cast<CueBlipParams*>(&params);
  request.settings = c.nullSettings ? nullptr : &settings;
  EXPECT_EQ(RenderCueBlipAudio(c.nullRequest ? nullptr : &request), c.expected);
  for (float x : buffer) ASSERT_EQ(x, kUntouched);
}

INSTANTIATE_TEST_SUITE_P(
    Missing, BadRequestTest,
    testing::Values(BadRequestCase{"Settings", false, true, false, false, false, resultNoSettings},
                    BadRequestCase{"SettingsAndParams", false, true, true, false, false, resultNoSettings},
                    BadRequestCase{"Request", true, false, false, false, false, resultBadRequest},
                    BadRequestCase{"Params", false, false, true, false, false, resultBadRequest},
                    BadRequestCase{"BufferArray", false, false, false, true, false, resultBadRequest},
                    BadRequestCase{"BufferZero", false, false, false, false, true, resultBadRequest}),
    [](const testing::TestParamInfo<BadRequestCase>& info) { return info.param.name; });

TEST(CueBlipAudio, EmptyBlockWritesNothing) {
  const CueBlipParams params = MakeCueBlipParams(kRate);
  const RenderedBlock block = RenderBlock(432000, 0, params, MakeSettings(true, true, true));
  EXPECT_EQ(block.result, resultOK);  // the guards around it are checked too
}

// Rates below 200 Hz have zero-length ramps: the blip is its sustain alone,
// starting and stopping abruptly; below 25 Hz the sustain is empty as well.
// Rates below 1 (and NaN) have no whole second: the track is silent.
class LowRateTest : public testing::TestWithParam<float> {};

TEST_P(LowRateTest, WritesFiniteSamplesMatchingTheModel) {
  const float rate = GetParam();
  const CueBlipParams params = MakeCueBlipParams(rate);
  // The comparison is false for NaN as well as for rates below 1, so those use 1 and the cast,
  // undefined for NaN, is not reached.
  const int64_t second = rate >= 1.0f ? static_cast<int64_t>(rate) : 1;
  const int64_t start = -second - 3;
  // The listed rates reach 200 at most, and 12 * 200 = 2400, so the block is 4096 samples here.
  // That runs from before position 0 to well past second 9.
  const uint32_t count = static_cast<uint32_t>(std::max<int64_t>(12 * second, 4096));
  for (bool atAll : {false, true}) {
    const LeaderSettings settings = MakeSettings(true, true, atAll);
    const RenderedBlock block = RenderBlock(start, count, params, settings);
    ASSERT_EQ(block.result, resultOK);
    const std::vector<float> expected = ReferenceBlock(start, count, params, settings);
    for (uint32_t k = 0; k < count; ++k) {
      // An infinity in both the render and the model would compare equal, so finiteness is tested
      // separately.
      ASSERT_TRUE(std::isfinite(block.samples[k])) << "sample " << start + k;
      ASSERT_EQ(block.samples[k], expected[k]) << "sample " << start + k;
    }
  }
}

// 199 and 200 lie on either side of the first one-sample ramp, and 10 has an empty sustain.
INSTANTIATE_TEST_SUITE_P(Rates, LowRateTest,
                         testing::Values(0.0f, 0.5f, -48000.0f, std::numeric_limits<float>::quiet_NaN(), 10.0f, 100.0f,
                                         150.0f, 199.0f, 200.0f));

// At 100 Hz second 9 starts at position 900 and the sustain is 100 / 25 = 4 samples, so the burst
// covers 900 to 903.
TEST(CueBlipAudio, RateOfHundredSoundsAFourSampleBurstWithoutRamps) {
  const CueBlipParams params = MakeCueBlipParams(100.0f);
  const RenderedBlock clip = RenderBlock(0, 1100, params, MakeSettings(true, true, false));
  ASSERT_EQ(clip.result, resultOK);
  for (int64_t p = 0; p < 1100; ++p) {
    const bool burst = p >= 900 && p < 904;
    const float expected = burst ? static_cast<float>(std::sin(static_cast<double>(p - 900) * params.phaseStep)) : 0.0f;
    ASSERT_EQ(clip.samples[p], expected) << "sample " << p;
  }
  // At this rate a 1000 Hz tone advances ten whole cycles per sample, so the value is a tiny
  // rounding residue of the sine. It still differs from 0, which tells the burst from silence.
  EXPECT_NE(clip.samples[901], 0.0f);
}

TEST(CueBlipAudio, RateBelowOneWritesSilence) {
  const CueBlipParams params = MakeCueBlipParams(0.0f);
  const RenderedBlock block = RenderBlock(0, 256, params, MakeSettings(true, true, true));
  EXPECT_EQ(block.result, resultOK);
  for (float x : block.samples) ASSERT_EQ(x, 0.0f);  // written, not left as it was
}

}  // namespace
