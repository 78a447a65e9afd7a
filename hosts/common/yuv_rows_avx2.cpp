// Built with -mavx2; called only where the processor has AVX2.
#include "common/yuv_rows_x86.h"

namespace strobane_host_common {
namespace {

// The accumulating step handed to the shared loops: madd multiplies signed 16-bit lanes and adds
// neighbouring products into 32-bit ones, and a second instruction adds the running sum.
struct MultiplyThenAdd {
  static __m256i MulAdd(__m256i sum, __m256i a, __m256i b) { return _mm256_add_epi32(sum, _mm256_madd_epi16(a, b)); }
};

}  // namespace

int Rows420Avx2(const uint32_t* upper, const uint32_t* lower, uint8_t* yUpper, uint8_t* yLower, uint8_t* u, uint8_t* v,
                int width, const YuvRowCoefficients& c) {
  return Rows420<MultiplyThenAdd>(upper, lower, yUpper, yLower, u, v, width, c);
}

int Row422Avx2(const uint32_t* row, uint16_t* y, uint16_t* u, uint16_t* v, int width, const YuvRowCoefficients& c) {
  return Row422<MultiplyThenAdd>(row, y, u, v, width, c);
}

int Row422Bits8Avx2(const uint32_t* row, uint8_t* y, uint8_t* u, uint8_t* v, int width, const YuvRowCoefficients& c) {
  return Row422Bits8<MultiplyThenAdd>(row, y, u, v, width, c);
}

// Like the others here it takes no 'begin': it starts at pixel 0, and its result tells
// Row422PackedPortable where to go on.
int Row422PackedAvx2(const uint32_t* row, uint8_t* yuyv, int width, const YuvRowCoefficients& c) {
  return Row422Packed<MultiplyThenAdd>(row, yuyv, width, c);
}

}  // namespace strobane_host_common
