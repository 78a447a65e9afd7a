// The timing decision alone: which rates run in timecode seconds, what the
// module is told, and where frames fall in clip samples.
#include <gtest/gtest.h>

#include "common/leader_timing.h"

namespace strobane_host_common {
namespace {

struct TimingCase {
  FrameRate fileRate;
  int32_t sampleRate;
  LeaderClock clock;
  FrameRate clipRate;
  SampleRateRatio clipSampleRate;
  bool pulledDown;
};

class PlanTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(PlanTiming, ClipRatesFollowTheClock) {
  const TimingCase& c = GetParam();
  const LeaderTiming t = PlanLeaderTiming(c.fileRate, c.sampleRate, c.clock);
  EXPECT_EQ(t.fileRate, c.fileRate);
  EXPECT_EQ(t.fileSampleRate, c.sampleRate);
  EXPECT_EQ(t.clipRate, c.clipRate);
  EXPECT_EQ(t.clipSampleRate, c.clipSampleRate);
  EXPECT_EQ(t.pulledDown, c.pulledDown);
}

constexpr auto kTc = LeaderClock::kTimecode;
constexpr auto kReal = LeaderClock::kRealTime;

INSTANTIATE_TEST_SUITE_P(Rates, PlanTiming,
                         ::testing::Values(TimingCase{{24000, 1001}, 48000, kTc, {24, 1}, {48048, 1}, true},
                                           TimingCase{{30000, 1001}, 48000, kTc, {30, 1}, {48048, 1}, true},
                                           TimingCase{{60000, 1001}, 96000, kTc, {60, 1}, {96096, 1}, true},
                                           TimingCase{{30000, 1001}, 44100, kTc, {30, 1}, {441441, 10}, true},
                                           TimingCase{{120000, 1001}, 48000, kTc, {120, 1}, {48048, 1}, true},
                                           // Not reduced as given: still the family.
                                           TimingCase{{48000, 2002}, 48000, kTc, {24, 1}, {48048, 1}, true},
                                           TimingCase{{24000, 1001}, 48000, kReal, {24000, 1001}, {48000, 1}, false},
                                           TimingCase{{60000, 1001}, 44100, kReal, {60000, 1001}, {44100, 1}, false},
                                           TimingCase{{24, 1}, 48000, kTc, {24, 1}, {48000, 1}, false},
                                           TimingCase{{25, 1}, 44100, kTc, {25, 1}, {44100, 1}, false},
                                           // 1001 below but not N × 1000 above: a rate of its own.
                                           TimingCase{{25025, 1001}, 48000, kTc, {25025, 1001}, {48000, 1}, false},
                                           TimingCase{{24001, 1001}, 48000, kTc, {24001, 1001}, {48000, 1}, false}));

TEST(FramesWithin, FramesThatStartWithinTheDuration) {
  // The module's duration: 11 × T + S − 1.
  EXPECT_EQ(FramesWithin(264, {24, 1}), 264);
  EXPECT_EQ(FramesWithin(330, {30, 1}), 330);
  EXPECT_EQ(FramesWithin(660, {60, 1}), 660);
  EXPECT_EQ(FramesWithin(11 * 24000 + 1000, {24000, 1001}), 265);
  EXPECT_EQ(FramesWithin(11 * 30000 + 1000, {30000, 1001}), 331);
  EXPECT_EQ(FramesWithin(11 * 60000 + 1000, {60000, 1001}), 661);
  EXPECT_EQ(FramesWithin(0, {24, 1}), 0);
  EXPECT_EQ(FramesWithin(-5, {24, 1}), 0);
}

// In timecode seconds the 2 (second 9 of the clip) starts on a frame and on
// the sound's sample 9 × the clip's whole sample rate; the last frame ends
// where the module's 11 seconds of sound end.
struct FrameSampleCase {
  FrameRate fileRate;
  int32_t sampleRate;
  LeaderClock clock;
  int64_t frameOfTwo;
  int64_t sampleOfTwo;
  int64_t frames;
  int64_t samplesAtEnd;
};

class FrameSamples : public ::testing::TestWithParam<FrameSampleCase> {};

TEST_P(FrameSamples, TheTwoAndTheEnd) {
  const FrameSampleCase& c = GetParam();
  const LeaderTiming t = PlanLeaderTiming(c.fileRate, c.sampleRate, c.clock);
  EXPECT_EQ(SamplesBeforeFrame(t, c.frameOfTwo), c.sampleOfTwo);
  EXPECT_EQ(SamplesBeforeFrame(t, c.frames), c.samplesAtEnd);
  EXPECT_EQ(SamplesBeforeFrame(t, 0), 0);
  for (int64_t frame = 1; frame <= c.frames; ++frame)
    ASSERT_LE(SamplesBeforeFrame(t, frame - 1), SamplesBeforeFrame(t, frame)) << frame;
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameSamples,
                         ::testing::Values(FrameSampleCase{{24000, 1001}, 48000, kTc, 216, 432432, 264, 528528},
                                           FrameSampleCase{{30000, 1001}, 48000, kTc, 270, 432432, 330, 528528},
                                           FrameSampleCase{{60000, 1001}, 48000, kTc, 540, 432432, 660, 528528},
                                           FrameSampleCase{{60000, 1001}, 96000, kTc, 540, 864864, 660, 1057056},
                                           // 9 × 44144.1 rounded up; the module's second is 44144 samples.
                                           FrameSampleCase{{30000, 1001}, 44100, kTc, 270, 397297, 330, 485586},
                                           FrameSampleCase{{24, 1}, 48000, kTc, 216, 432000, 264, 528000},
                                           // Real time at 29.97: the frame holding 9 s starts 9.009 s in.
                                           FrameSampleCase{{30000, 1001}, 48000, kReal, 270, 432432, 331, 530130}));

TEST(NominalRateOf, OnlyTheThousandOverThousandOneFamily) {
  EXPECT_EQ(NominalRateOf({24000, 1001}), (FrameRate{24, 1}));
  EXPECT_EQ(NominalRateOf({240000, 10010}), (FrameRate{24, 1}));
  EXPECT_FALSE(NominalRateOf({24, 1}));
  EXPECT_FALSE(NominalRateOf({1001, 1001}));
  EXPECT_FALSE(NominalRateOf({0, 1001}));
  EXPECT_FALSE(NominalRateOf({24000, 0}));
}

}  // namespace
}  // namespace strobane_host_common
