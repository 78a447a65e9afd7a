/*
 * Computes luma and chroma codes in 32-bit integers: weighted sum, plus an offset, shifted right.
 * The offset holds both the black or zero-chroma level and half a unit, so the shift rounds to
 * nearest. Chroma works on the sum of a block's pixels and divides by their number in the same
 * shift, so it is rounded only once. The loops start at 'begin', where a vector loop may have
 * stopped.
 */
#include "common/yuv_rows.h"

namespace strobane_host_common {
namespace {

constexpr int kShift = kYuvRowShift;

// The components come out signed, so that products with the negative chroma weights stay signed.
inline int32_t Blue(uint32_t p) { return static_cast<int32_t>(p & 0xFF); }
inline int32_t Green(uint32_t p) { return static_cast<int32_t>((p >> 8) & 0xFF); }
inline int32_t Red(uint32_t p) { return static_cast<int32_t>((p >> 16) & 0xFF); }

// Copied out of the coefficients record: the byte stores below may alias it,
// which would keep the loops from being vectorised.
struct Weights {
  int32_t red, green, blue;
  explicit Weights(const int32_t* k) : red(k[0]), green(k[1]), blue(k[2]) {}
  int32_t operator()(int32_t r, int32_t g, int32_t b) const { return red * r + green * g + blue * b; }
};

}  // namespace

int Rows420Portable(const uint32_t* __restrict upper, const uint32_t* __restrict lower, uint8_t* __restrict yUpper,
                    uint8_t* __restrict yLower, uint8_t* __restrict u, uint8_t* __restrict v, int begin, int width,
                    const YuvRowCoefficients& c) {
  const Weights luma(c.y), cb(c.u), cr(c.v);
  // BT.709 white: the weights add up to 28142, and (28142 × 255 + kLumaOffset) >> 15 is 235.
  constexpr int32_t kLumaOffset = (16 << kShift) + (1 << (kShift - 1));
  // Chroma of the sum of four pixels: two more bits to shift away.
  constexpr int kSumShift = kShift + 2;
  // Four pure blue pixels sum to 1020, and (14392 × 1020 + kChromaOffset) >> 17 is 240, the top
  // chroma code. The sum before the shift is about 31.5 million, well within 32 bits.
  constexpr int32_t kChromaOffset = (128 << kSumShift) + (1 << (kSumShift - 1));
  for (int x = begin; x < width; ++x) {
    yUpper[x] = static_cast<uint8_t>((luma(Red(upper[x]), Green(upper[x]), Blue(upper[x])) + kLumaOffset) >> kShift);
    yLower[x] = static_cast<uint8_t>((luma(Red(lower[x]), Green(lower[x]), Blue(lower[x])) + kLumaOffset) >> kShift);
  }
  // Here x counts pairs, so 'begin' must be even. Halving 'width' drops an odd last column, whose
  // chroma is left to the caller.
  for (int x = begin / 2; x < width / 2; ++x) {
    const uint32_t a = upper[2 * x], b = upper[2 * x + 1], d = lower[2 * x], e = lower[2 * x + 1];
    const int32_t red = Red(a) + Red(b) + Red(d) + Red(e);
    const int32_t green = Green(a) + Green(b) + Green(d) + Green(e);
    const int32_t blue = Blue(a) + Blue(b) + Blue(d) + Blue(e);
    u[x] = static_cast<uint8_t>((cb(red, green, blue) + kChromaOffset) >> kSumShift);
    v[x] = static_cast<uint8_t>((cr(red, green, blue) + kChromaOffset) >> kSumShift);
  }
  // Counts an odd last pixel as converted, though only its luma is.
  return width;
}

int Row422Portable(const uint32_t* __restrict row, uint16_t* __restrict y, uint16_t* __restrict u,
                   uint16_t* __restrict v, int begin, int width, const YuvRowCoefficients& c) {
  // 10-bit codes are four times the 8-bit ones: two fewer bits shifted away.
  const Weights luma(c.y), cb(c.u), cr(c.v);
  constexpr int kLumaShift = kShift - 2;
  // 64 is the ten-bit black. The finer code comes straight from the weighted sum, not from an
  // 8-bit code times four; BT.709 white gives 940.
  constexpr int32_t kLumaOffset = (64 << kLumaShift) + (1 << (kLumaShift - 1));
  // The mean of two pixels times four is their sum times two.
  constexpr int kSumShift = kShift - 1;
  // Two pure blue pixels sum to 510, and (14392 × 510 + kChromaOffset) >> 14 is 960.
  constexpr int32_t kChromaOffset = (512 << kSumShift) + (1 << (kSumShift - 1));
  for (int x = begin; x < width; ++x)
    y[x] = static_cast<uint16_t>((luma(Red(row[x]), Green(row[x]), Blue(row[x])) + kLumaOffset) >> kLumaShift);
  for (int x = begin / 2; x < width / 2; ++x) {
    const uint32_t a = row[2 * x], b = row[2 * x + 1];
    const int32_t red = Red(a) + Red(b), green = Green(a) + Green(b), blue = Blue(a) + Blue(b);
    u[x] = static_cast<uint16_t>((cb(red, green, blue) + kChromaOffset) >> kSumShift);
    v[x] = static_cast<uint16_t>((cr(red, green, blue) + kChromaOffset) >> kSumShift);
  }
  return width;
}

int Row422Bits8Portable(const uint32_t* __restrict row, uint8_t* __restrict y, uint8_t* __restrict u,
                        uint8_t* __restrict v, int begin, int width, const YuvRowCoefficients& c) {
  const Weights luma(c.y), cb(c.u), cr(c.v);
  constexpr int32_t kLumaOffset = (16 << kShift) + (1 << (kShift - 1));
  // Chroma of the sum of two pixels: one more bit to shift away.
  constexpr int kSumShift = kShift + 1;
  // The offset is built from kSumShift, not kShift: zero chroma and the half unit must be scaled
  // like the sum of two pixels they are added to.
  constexpr int32_t kChromaOffset = (128 << kSumShift) + (1 << (kSumShift - 1));
  for (int x = begin; x < width; ++x)
    y[x] = static_cast<uint8_t>((luma(Red(row[x]), Green(row[x]), Blue(row[x])) + kLumaOffset) >> kShift);
  for (int x = begin / 2; x < width / 2; ++x) {
    const uint32_t a = row[2 * x], b = row[2 * x + 1];
    // Kept as sums: halving here would lose the odd unit of a pair such as 0 and 1.
    const int32_t red = Red(a) + Red(b), green = Green(a) + Green(b), blue = Blue(a) + Blue(b);
    u[x] = static_cast<uint8_t>((cb(red, green, blue) + kChromaOffset) >> kSumShift);
    v[x] = static_cast<uint8_t>((cr(red, green, blue) + kChromaOffset) >> kSumShift);
  }
  return width;
}

int Row422PackedPortable(const uint32_t* __restrict row, uint8_t* __restrict yuyv, int begin, int width,
                         const YuvRowCoefficients& c) {
  const Weights luma(c.y), cb(c.u), cr(c.v);
  constexpr int32_t kLumaOffset = (16 << kShift) + (1 << (kShift - 1));
  constexpr int kSumShift = kShift + 1;
  constexpr int32_t kChromaOffset = (128 << kSumShift) + (1 << (kSumShift - 1));
  // 'x' counts pairs, each of which owns four bytes, so groups do not overlap. Both pixels share
  // the chroma in bytes 1 and 3.
  auto group = [&](int x, uint32_t a, uint32_t b) {
    const int32_t red = Red(a) + Red(b), green = Green(a) + Green(b), blue = Blue(a) + Blue(b);
    uint8_t* out = yuyv + 4 * x;
    out[0] = static_cast<uint8_t>((luma(Red(a), Green(a), Blue(a)) + kLumaOffset) >> kShift);
    out[1] = static_cast<uint8_t>((cb(red, green, blue) + kChromaOffset) >> kSumShift);
    out[2] = static_cast<uint8_t>((luma(Red(b), Green(b), Blue(b)) + kLumaOffset) >> kShift);
    out[3] = static_cast<uint8_t>((cr(red, green, blue) + kChromaOffset) >> kSumShift);
  };
  for (int x = begin / 2; x < width / 2; ++x) group(x, row[2 * x], row[2 * x + 1]);
  // A pixel paired with itself has its own colour as the mean, and its luma goes into both bytes 0
  // and 2. For width 5 this is group 2, bytes 8 to 11. It does not depend on 'begin', so it also
  // runs when no pairs are left.
  if (width % 2 != 0) group(width / 2, row[width - 1], row[width - 1]);
  return width;
}

}  // namespace strobane_host_common
