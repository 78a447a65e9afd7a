// The row loops of the YUV conversion, in builds with the same integer
// arithmetic: a portable one, and on x86 an SSE2 one, an AVX2 one and an AVX2
// one with the 16-bit dot-product instructions (AVX-VNNI), each compiled for
// its instructions in its own file and called only on processors that have
// them.
// All give the same codes, so the output does not depend on the machine.
#pragma once
#include <cstdint>

namespace strobane_host_common {

// Coefficients scaled by 2^15 (they must fit 16-bit signed multipliers):
// luma of an 8-bit component in 8-bit codes, chroma likewise.
struct YuvRowCoefficients {
  int32_t y[3];  // red, green, blue
  int32_t u[3];
  int32_t v[3];
};

constexpr int kYuvRowShift = 15;

// Each returns the number of leading pixels it converted (all of them in the
// portable build; a multiple of the vector width in the others, the rest
// being the caller's). 'width' counts pixels; chroma covers width / 2 pairs.

// 4:2:0, 8 bits: two rows of luma and the chroma of their 2 × 2 blocks.
int Rows420Portable(const uint32_t* upper, const uint32_t* lower, uint8_t* yUpper, uint8_t* yLower, uint8_t* u,
                    uint8_t* v, int begin, int width, const YuvRowCoefficients& c);
// 4:2:2, 10 bits: one row of luma and the chroma of its 2 × 1 blocks.
int Row422Portable(const uint32_t* row, uint16_t* y, uint16_t* u, uint16_t* v, int begin, int width,
                   const YuvRowCoefficients& c);
// 4:2:2, 8 bits, likewise.
int Row422Bits8Portable(const uint32_t* row, uint8_t* y, uint8_t* u, uint8_t* v, int begin, int width,
                        const YuvRowCoefficients& c);
// 4:2:2, 8 bits, packed Y0 U Y1 V, four bytes a pair of pixels ('begin'
// even). An odd last pixel pairs with itself: its group is written whole.
int Row422PackedPortable(const uint32_t* row, uint8_t* yuyv, int begin, int width, const YuvRowCoefficients& c);

// Built on x86 processors (the build defines STROBANE_YUV_X86).
#ifdef STROBANE_YUV_X86
int Rows420Sse2(const uint32_t* upper, const uint32_t* lower, uint8_t* yUpper, uint8_t* yLower, uint8_t* u, uint8_t* v,
                int width, const YuvRowCoefficients& c);
int Row422Sse2(const uint32_t* row, uint16_t* y, uint16_t* u, uint16_t* v, int width, const YuvRowCoefficients& c);
int Row422Bits8Sse2(const uint32_t* row, uint8_t* y, uint8_t* u, uint8_t* v, int width, const YuvRowCoefficients& c);
int Row422PackedSse2(const uint32_t* row, uint8_t* yuyv, int width, const YuvRowCoefficients& c);
int Rows420Avx2(const uint32_t* upper, const uint32_t* lower, uint8_t* yUpper, uint8_t* yLower, uint8_t* u, uint8_t* v,
                int width, const YuvRowCoefficients& c);
int Row422Avx2(const uint32_t* row, uint16_t* y, uint16_t* u, uint16_t* v, int width, const YuvRowCoefficients& c);
int Row422Bits8Avx2(const uint32_t* row, uint8_t* y, uint8_t* u, uint8_t* v, int width, const YuvRowCoefficients& c);
int Row422PackedAvx2(const uint32_t* row, uint8_t* yuyv, int width, const YuvRowCoefficients& c);
int Rows420AvxVnni(const uint32_t* upper, const uint32_t* lower, uint8_t* yUpper, uint8_t* yLower, uint8_t* u,
                   uint8_t* v, int width, const YuvRowCoefficients& c);
int Row422AvxVnni(const uint32_t* row, uint16_t* y, uint16_t* u, uint16_t* v, int width, const YuvRowCoefficients& c);
int Row422Bits8AvxVnni(const uint32_t* row, uint8_t* y, uint8_t* u, uint8_t* v, int width, const YuvRowCoefficients& c);
int Row422PackedAvxVnni(const uint32_t* row, uint8_t* yuyv, int width, const YuvRowCoefficients& c);
#endif

}  // namespace strobane_host_common
