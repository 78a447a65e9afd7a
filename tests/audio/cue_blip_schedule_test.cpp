// Which seconds carry a blip, their step, and the split of positions.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "abi/leader_settings.h"
#include "audio/cue_blip_schedule.h"

using namespace strobane;

namespace {

struct FlagsCase {
  bool onOut;
  bool onTwo;
  bool atAll;
  int64_t firstBlip;  // last blip second is always 9; 0 means none
};

class BlipSecondsTest : public testing::TestWithParam<FlagsCase> {};

// Builds the flags from raw settings bytes and compares each second with the expected range. The
// cases with only onOut set expect no blip, and adding it to another flag changes nothing:
// cueBlipOnOut has no say in which seconds sound.
TEST_P(BlipSecondsTest, SecondsFollowTheTwoAudioFlags) {
  const FlagsCase c = GetParam();
  LeaderSettings settings{};
  settings.cueBlipOnOut = c.onOut;
  settings.cueBlipOn2 = c.onTwo ? 7 : 0;  // any non-zero byte is set
  settings.cueBlipAtAllSeconds = c.atAll ? 1 : 0;
  const CueBlipFlags flags = ReadCueBlipFlags(settings);
  // Runs past both ends of the leader, so negative seconds and those after 9 are shown to be
  // silent.
  for (int64_t second = -2; second <= 12; ++second) {
    const bool expected = c.firstBlip != 0 && second >= c.firstBlip && second <= 9;
    EXPECT_EQ(SecondCarriesCueBlip(second, flags), expected) << "second " << second;
  }
  // The extremes would expose arithmetic on the second that overflows.
  EXPECT_FALSE(SecondCarriesCueBlip(std::numeric_limits<int64_t>::min(), flags));
  EXPECT_FALSE(SecondCarriesCueBlip(std::numeric_limits<int64_t>::max(), flags));
}

INSTANTIATE_TEST_SUITE_P(Flags, BlipSecondsTest,
                         testing::Values(FlagsCase{false, false, false, 0}, FlagsCase{true, false, false, 0},
                                         FlagsCase{false, true, false, 9}, FlagsCase{true, true, false, 9},
                                         FlagsCase{false, false, true, 3}, FlagsCase{false, true, true, 3},
                                         FlagsCase{true, true, true, 3}));

// The step depends only on the second and the flags. Second 10 gets the doubled step although it
// carries no blip, so whether a second sounds has to be asked of SecondCarriesCueBlip.
TEST(CueBlipStep, OctaveUpFromSecondNineOnlyWithAllSeconds) {
  const double step = 0.125;
  const CueBlipFlags all{true, true};
  const CueBlipFlags onTwo{true, false};
  EXPECT_EQ(CueBlipStep(8, all, step), step);
  EXPECT_EQ(CueBlipStep(9, all, step), 2.0 * step);
  EXPECT_EQ(CueBlipStep(10, all, step), 2.0 * step);
  EXPECT_EQ(CueBlipStep(9, onTwo, step), step);
}

TEST(WholeSecondSamples, TruncatesAndRefusesRatesBelowOne) {
  EXPECT_EQ(WholeSecondSamples(48000.0f), 48000);
  EXPECT_EQ(WholeSecondSamples(44100.9f), 44100);
  EXPECT_EQ(WholeSecondSamples(1.0f), 1);
  // A rate below one sample per second gives 0, which tells callers that positions cannot be split
  // into seconds.
  EXPECT_EQ(WholeSecondSamples(0.999f), 0);
  EXPECT_EQ(WholeSecondSamples(0.0f), 0);
  EXPECT_EQ(WholeSecondSamples(-48000.0f), 0);
  // NaN is refused like a rate below 1, while a rate too large for int32 saturates.
  EXPECT_EQ(WholeSecondSamples(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(WholeSecondSamples(1e20f), std::numeric_limits<int32_t>::max());
}

struct SplitCase {
  int64_t position;
  int64_t second;
  int64_t offset;
};

// Plain division would put position -1 at second 0 with offset -1. Flooring gives second -1 and
// offset 47999, so offsets run from 0 to 47999 on both sides of zero.
TEST(SplitSamplePosition, FloorsSoThatSampleZeroBeginsSecondZero) {
  const SplitCase cases[] = {
      {0, 0, 0},       {47999, 0, 47999}, {48000, 1, 0},       {432100, 9, 100},
      {-1, -1, 47999}, {-48000, -1, 0},   {-48001, -2, 47999},
  };
  for (const SplitCase& c : cases) {
    const SecondAndOffset at = SplitSamplePosition(c.position, 48000);
    EXPECT_EQ(at.second, c.second) << "position " << c.position;
    EXPECT_EQ(at.offset, c.offset) << "position " << c.position;
    // Whatever the sign, the two parts must add up to the position again.
    EXPECT_EQ(at.second * 48000 + at.offset, c.position);
  }
  // The extremes split without overflow.
  const int64_t lowest = std::numeric_limits<int64_t>::min();
  const SecondAndOffset low = SplitSamplePosition(lowest, 48000);
  // The built-in division truncates towards zero and leaves a negative remainder, since 48000 does
  // not divide the lowest int64. One second less and 48000 samples more turn that into the floored
  // split.
  EXPECT_EQ(low.second, lowest / 48000 - 1);
  EXPECT_EQ(low.offset, lowest % 48000 + 48000);
  // With one sample per second each position is its own second and the offset can only be 0.
  const SecondAndOffset one = SplitSamplePosition(-7, 1);
  EXPECT_EQ(one.second, -7);
  EXPECT_EQ(one.offset, 0);
}

}  // namespace
