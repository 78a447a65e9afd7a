// Built with -mavx2 -mavxvnni; called only where the processor has both.
#include "common/yuv_rows_x86.h"

namespace strobane_host_common {
namespace {

// One instruction for the multiplication and both additions. This dot product wraps instead of
// saturating, just as madd followed by a 32-bit add does, so the sums are the same bit for bit.
struct DotProduct {
  static __m256i MulAdd(__m256i sum, __m256i a, __m256i b) { return _mm256_dpwssd_avx_epi32(sum, a, b); }
};

}  // namespace

int Rows420AvxVnni(const uint32_t* upper, const uint32_t* lower, uint8_t* yUpper, uint8_t* yLower, uint8_t* u,
                   uint8_t* v, int width, const YuvRowCoefficients& c) {
  return Rows420<DotProduct>(upper, lower, yUpper, yLower, u, v, width, c);
}

int Row422AvxVnni(const uint32_t* row, uint16_t* y, uint16_t* u, uint16_t* v, int width, const YuvRowCoefficients& c) {
  return Row422<DotProduct>(row, y, u, v, width, c);
}

int Row422Bits8AvxVnni(const uint32_t* row, uint8_t* y, uint8_t* u, uint8_t* v, int width,
                       const YuvRowCoefficients& c) {
  return Row422Bits8<DotProduct>(row, y, u, v, width, c);
}

// YuvConversion comes here only when kFastest was asked for; kAvx2 keeps to the AVX2 build on the
// same processor.
int Row422PackedAvxVnni(const uint32_t* row, uint8_t* yuyv, int width, const YuvRowCoefficients& c) {
  return Row422Packed<DotProduct>(row, yuyv, width, c);
}

}  // namespace strobane_host_common
