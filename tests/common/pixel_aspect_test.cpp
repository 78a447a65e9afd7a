// Pixel aspects of frames asked for at other sizes than the project's, and
// their fitting into the frame buffer's 16-bit terms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "common/pixel_aspect.h"

namespace strobane_host_common {
namespace {

// Checks how FitPixelAspect brings a ratio into 16-bit terms and how AspectAtSize changes a pixel
// aspect when the frame size changes. Fitted ratios are judged by their error against an
// exhaustive search, so no fitted terms are stored for those cases. Lowest terms and the aspects
// at other sizes are compared with fixed answers.
struct FitCase {
  int64_t num, den;
};

// The nearest ratio with both terms at most 65535, found by trying every
// denominator.
long double BestError(int64_t num, int64_t den) {
  const long double target = static_cast<long double>(num) / den;
  long double best = INFINITY;
  for (int64_t q = 1; q <= 0xFFFF; ++q) {
    // For one denominator the best numerator is the rounded product; its two neighbours cover
    // rounding in the product itself. With 100000/3, q = 1 gives 33333, while q = 2 would need
    // 66667 and is dropped by the range check. With 3/100000, q = 1 rounds to 0, so only the
    // neighbour 1 counts.
    const int64_t p = std::llround(target * q);
    for (int64_t c : {p - 1, p, p + 1})
      if (c >= 1 && c <= 0xFFFF) best = std::min(best, std::fabs(static_cast<long double>(c) / q - target));
  }
  return best;
}

class FitAspect : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitAspect, NearestRatioWithSixteenBitTerms) {
  const FitCase c = GetParam();
  const PixelAspect fitted = FitPixelAspect(c.num, c.den);
  ASSERT_GE(fitted.num, 1);
  ASSERT_GE(fitted.den, 1);
  EXPECT_LE(fitted.num, 0xFFFF);
  EXPECT_LE(fitted.den, 0xFFFF);
  const long double error =
      std::fabs(static_cast<long double>(fitted.num) / fitted.den - static_cast<long double>(c.num) / c.den);
  // Errors are compared, not terms, so an equally near ratio passes. For a ratio that fits exactly
  // the bound is 0 and the factor allows nothing extra.
  EXPECT_LE(error, BestError(c.num, c.den) * (1 + 1e-12L)) << fitted.num << "/" << fitted.den;
}

// The product case reduces by 1080 to 5184/3971, which fits; 1000003/999983 has no common factor
// and must be approximated.
INSTANTIATE_TEST_SUITE_P(Ratios, FitAspect,
                         ::testing::Values(FitCase{10, 11}, FitCase{40, 44}, FitCase{65535, 65534},
                                           FitCase{314159265, 100000000}, FitCase{100000, 3}, FitCase{3, 100000},
                                           FitCase{12 * 1920 * 243, 11 * 1080 * 361}, FitCase{1000003, 999983}));

TEST(FitAspect, RatiosThatFitComeBackInLowestTerms) {
  const PixelAspect a = FitPixelAspect(40, 44);
  EXPECT_EQ(a.num, 10);
  EXPECT_EQ(a.den, 11);
  const PixelAspect b = FitPixelAspect(1080 * 16, 1080 * 16);
  EXPECT_EQ(b.num, 1);
  EXPECT_EQ(b.den, 1);
}

struct SizeCase {
  FrameSize reference;
  PixelAspect referenceAspect;
  FrameSize size;
  PixelAspect expected;
};

class AspectAtOtherSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(AspectAtOtherSize, KeepsTheDisplayAspect) {
  const SizeCase& c = GetParam();
  // The expected aspect is the reference aspect × (reference width × new height) / (reference
  // height × new width), in lowest terms: 12/11 × (720 × 288) / (576 × 720) = 6/11.
  const PixelAspect got = AspectAtSize(c.reference, c.referenceAspect, c.size);
  EXPECT_EQ(got.num, c.expected.num);
  EXPECT_EQ(got.den, c.expected.den);
}

INSTANTIATE_TEST_SUITE_P(
    Previews, AspectAtOtherSize,
    ::testing::Values(SizeCase{{720, 486}, {10, 11}, {720, 486}, {10, 11}},  // the project's own size
                      SizeCase{{720, 486}, {10, 11}, {360, 243}, {10, 11}},  // half size, same shape
                      SizeCase{{1920, 1080}, {1, 1}, {640, 360}, {1, 1}},
                      SizeCase{{1920, 1080}, {1, 1}, {640, 480}, {4, 3}},     // a 16:9 picture in a 4:3 raster
                      SizeCase{{720, 486}, {10, 11}, {640, 486}, {45, 44}},   // 10/11 × 720/640
                      SizeCase{{720, 576}, {12, 11}, {720, 288}, {6, 11}}));  // half the lines

}  // namespace
}  // namespace strobane_host_common
