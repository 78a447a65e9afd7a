// Exact unsigned 128-bit products and quotients from 64-bit halves, for
// builds without a native 128-bit integer.
#pragma once
#include <cstdint>

namespace tpix {

struct WideUint {
  uint64_t high = 0;
  uint64_t low = 0;
};

constexpr WideUint MultiplyWide(uint64_t a, uint64_t b) {
  const uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32;
  const uint64_t b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  // Middle column: at most three 32-bit terms, so it cannot overflow.
  const uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  return WideUint{p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFu)};
}

struct WideQuotient {
  WideUint quotient;
  uint64_t remainder = 0;
};

// Long division one bit at a time; divisor must be non-zero.
constexpr WideQuotient DivideWide(WideUint dividend, uint64_t divisor) {
  WideQuotient result;
  uint64_t remainder = 0;
  for (int bit = 127; bit >= 0; --bit) {
    const bool carry = (remainder >> 63) != 0;
    const uint64_t next = bit >= 64 ? (dividend.high >> (bit - 64)) & 1u : (dividend.low >> bit) & 1u;
    remainder = (remainder << 1) | next;
    // With a carry the true remainder is 2^64 + remainder > divisor; the
    // wrapped subtraction still gives the exact difference.
    if (carry || remainder >= divisor) {
      remainder -= divisor;
      if (bit >= 64) {
        result.quotient.high |= uint64_t{1} << (bit - 64);
      } else {
        result.quotient.low |= uint64_t{1} << bit;
      }
    }
  }
  result.remainder = remainder;
  return result;
}

}  // namespace tpix
