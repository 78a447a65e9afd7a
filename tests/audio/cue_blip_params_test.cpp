// The per-clip parameters for common and degenerate sample rates.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "audio/cue_blip_params.h"

using namespace strobane;

namespace {

// The expected lengths follow 5 ms ramps and a 40 ms sustain with the fraction dropped: at 44100
// Hz, 220.5 samples become 220 and the sustain is exactly 1764.
struct ParamsCase {
  float rate;
  int32_t attack;
  int32_t sustain;
  int32_t release;
};

class CueBlipParamsTest : public testing::TestWithParam<ParamsCase> {};

TEST_P(CueBlipParamsTest, LengthsAndStepFollowTheRate) {
  const ParamsCase c = GetParam();
  const CueBlipParams params = MakeCueBlipParams(c.rate);
  EXPECT_EQ(params.sampleRate, c.rate);
  // Divided in single precision: differs from the double quotient.
  const float step = 6283.1855f / c.rate;
  // Exact equality is meant: the float quotient is widened to double without change, so a quotient
  // formed in double would fail here.
  EXPECT_EQ(params.phaseStep, static_cast<double>(step));
  EXPECT_EQ(params.attackSamples, c.attack);
  EXPECT_EQ(params.sustainSamples, c.sustain);
  EXPECT_EQ(params.releaseSamples, c.release);
  // The reserved words must be written as zero, not left as they were.
  for (int32_t word : params.reserved) EXPECT_EQ(word, 0);
}

INSTANTIATE_TEST_SUITE_P(Rates, CueBlipParamsTest,
                         testing::Values(ParamsCase{32000.0f, 160, 1280, 160}, ParamsCase{44100.0f, 220, 1764, 220},
                                         ParamsCase{48000.0f, 240, 1920, 240}, ParamsCase{96000.0f, 480, 3840, 480},
                                         ParamsCase{22050.0f, 110, 882, 110},
                                         // Below 200 Hz the ramps vanish.
                                         ParamsCase{100.0f, 0, 4, 0}, ParamsCase{200.0f, 1, 8, 1},
                                         ParamsCase{10.0f, 0, 0, 0}));

TEST(CueBlipParams, StepIsTheSinglePrecisionQuotientAt48k) {
  const CueBlipParams params = MakeCueBlipParams(48000.0f);
  // The float rounding shifts the step by far less than 1e-7, so it stays close to the ideal 1 kHz
  // step of about 0.1309 radians, while the next check shows that it is not the double quotient.
  EXPECT_NEAR(params.phaseStep, 2.0 * M_PI * 1000.0 / 48000.0, 1e-7);
  EXPECT_NE(params.phaseStep, 6283.1855 / 48000.0);
}

TEST(CueBlipParams, DegenerateRatesGiveDefinedValues) {
  const CueBlipParams zero = MakeCueBlipParams(0.0f);
  // The division by a zero rate is carried out and gives infinity, while the lengths, being
  // products with the rate, come to 0.
  EXPECT_TRUE(std::isinf(zero.phaseStep));
  EXPECT_EQ(zero.attackSamples, 0);
  EXPECT_EQ(zero.sustainSamples, 0);
  EXPECT_EQ(zero.releaseSamples, 0);

  // Converting NaN to an integer is undefined in C++, so the lengths need a defined result of
  // their own, which is 0.
  const CueBlipParams nan = MakeCueBlipParams(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(nan.attackSamples, 0);
  EXPECT_EQ(nan.sustainSamples, 0);

  // Out of int32 range: saturated rather than undefined.
  const CueBlipParams huge = MakeCueBlipParams(std::numeric_limits<float>::infinity());
  EXPECT_EQ(huge.sustainSamples, std::numeric_limits<int32_t>::max());
  // 40 ms at -1e12 Hz is -4e10 samples, below the int32 minimum of about -2.1e9, so the sustain
  // saturates at the low end.
  const CueBlipParams negative = MakeCueBlipParams(-1e12f);
  EXPECT_EQ(negative.sustainSamples, std::numeric_limits<int32_t>::min());
}

}  // namespace
