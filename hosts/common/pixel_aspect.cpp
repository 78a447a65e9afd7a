/*
 * Carries a pixel aspect from one frame size to another and keeps its terms within 16 bits.
 * AspectAtSize forms the exact ratio as two 64-bit products; FitPixelAspect reduces it and, where
 * a term is still too large, approximates it by continued fractions.
 */
#include "common/pixel_aspect.h"

#include <algorithm>
#include <numeric>

namespace strobane_host_common {
namespace {

constexpr int64_t kLargestTerm = 0xFFFF;

}  // namespace

PixelAspect FitPixelAspect(int64_t num, int64_t den) {
  const int64_t common = std::gcd(num, den);
  num /= common;
  den /= common;
  if (num <= kLargestTerm && den <= kLargestTerm) return {static_cast<int32_t>(num), static_cast<int32_t>(den)};
  // Continued-fraction convergents, and the best semiconvergent at the end.
  int64_t p0 = 0, q0 = 1, p1 = 1, q1 = 0;
  int64_t n = num, d = den;
  while (d != 0) {
    const int64_t a = n / d;
    const int64_t p2 = p0 + a * p1, q2 = q0 + a * q1;
    if (p2 > kLargestTerm || q2 > kLargestTerm) {
      // As many steps as keep both terms in range; a zero p1 or q1 sets no limit, so 'a' stands in
      // and nothing is divided by zero. For 200000/3, a is 66666 and the steps are 65535, which
      // gives 65535/1.
      const int64_t steps = std::min(p1 == 0 ? a : (kLargestTerm - p0) / p1, q1 == 0 ? a : (kLargestTerm - q0) / q1);
      const int64_t ps = p0 + steps * p1, qs = q0 + steps * q1;
      // Keep whichever of the semiconvergent and the last convergent is nearer.
      const long double target = static_cast<long double>(num) / den;
      const auto error = [&](int64_t p, int64_t q) {
        const long double e = static_cast<long double>(p) / q - target;
        return e < 0 ? -e : e;
      };
      if (qs > 0 && ps > 0 && error(ps, qs) < error(p1, q1))
        return {static_cast<int32_t>(ps), static_cast<int32_t>(qs)};
      return {static_cast<int32_t>(p1), static_cast<int32_t>(q1)};
    }
    p0 = p1, q0 = q1, p1 = p2, q1 = q2;
    const int64_t r = n - a * d;
    n = d;
    d = r;
  }
  return {static_cast<int32_t>(p1), static_cast<int32_t>(q1)};
}

PixelAspect AspectAtSize(const FrameSize& reference, const PixelAspect& referenceAspect, const FrameSize& size) {
  if (size == reference) return referenceAspect;
  // Display aspect = pixel aspect × width / height, the same at both sizes.
  const int64_t num = int64_t{referenceAspect.num} * reference.width * size.height;
  // Halving only the width of 720 × 576 at 16:15 doubles the aspect to 32:15.
  const int64_t den = int64_t{referenceAspect.den} * reference.height * size.width;
  return FitPixelAspect(num, den);
}

}  // namespace strobane_host_common
