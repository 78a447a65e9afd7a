// The row loops in SSE2, which every x86-64 processor has (for those
// without AVX2): the same arithmetic as the other builds, four pixels a
// register.
#include <emmintrin.h>

#include "common/yuv_rows.h"

namespace strobane_host_common {
namespace {

constexpr int kShift = kYuvRowShift;

inline int32_t WordPair(int32_t low, int32_t high) {
  return static_cast<int32_t>((static_cast<uint32_t>(high) << 16) | (static_cast<uint32_t>(low) & 0xFFFFu));
}

// Words of each pixel: blue and red; green and the fourth byte (left out
// by every multiplier).
struct Split {
  __m128i blueRed, greenRest;
};

inline Split SplitPixels(__m128i pixels) {
  return {_mm_and_si128(pixels, _mm_set1_epi32(0x00FF00FF)), _mm_srli_epi16(pixels, 8)};
}

struct Multipliers {
  __m128i lumaBlueRed, lumaGreen, chromaBlueRed, chromaGreen;  // chroma: U in even lanes, V in odd

  explicit Multipliers(const YuvRowCoefficients& c)
      : lumaBlueRed(_mm_set1_epi32(WordPair(c.y[2], c.y[0]))),
        lumaGreen(_mm_set1_epi32(WordPair(c.y[1], 0))),
        chromaBlueRed(_mm_setr_epi32(WordPair(c.u[2], c.u[0]), WordPair(c.v[2], c.v[0]), WordPair(c.u[2], c.u[0]),
                                     WordPair(c.v[2], c.v[0]))),
        chromaGreen(
            _mm_setr_epi32(WordPair(c.u[1], 0), WordPair(c.v[1], 0), WordPair(c.u[1], 0), WordPair(c.v[1], 0))) {}
};

inline __m128i Luma(const Split& s, const Multipliers& m, __m128i offset) {
  return _mm_add_epi32(_mm_add_epi32(offset, _mm_madd_epi16(s.blueRed, m.lumaBlueRed)),
                       _mm_madd_epi16(s.greenRest, m.lumaGreen));
}

// Components summed over each pair of pixels (the sum in both lanes), then U
// and V of the pair.
inline __m128i Chroma(__m128i blueRed, __m128i greenRest, const Multipliers& m, __m128i offset) {
  constexpr int kSwap = _MM_SHUFFLE(2, 3, 0, 1);
  blueRed = _mm_add_epi32(blueRed, _mm_shuffle_epi32(blueRed, kSwap));
  greenRest = _mm_add_epi32(greenRest, _mm_shuffle_epi32(greenRest, kSwap));
  return _mm_add_epi32(_mm_add_epi32(offset, _mm_madd_epi16(blueRed, m.chromaBlueRed)),
                       _mm_madd_epi16(greenRest, m.chromaGreen));
}

inline __m128i Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// Lanes U0 V0 U1 V1 as U0 U1 V0 V1.
inline __m128i UThenV(__m128i pairs) { return _mm_shuffle_epi32(pairs, _MM_SHUFFLE(3, 1, 2, 0)); }

// 8-bit 4:2:2 codes of 16 pixels: their luma, and the U, V pairs of their
// 8 pairs of pixels (U0 V0 U1 V1 ...), 16 bytes each, in order.
void Codes422Bits8(const uint32_t* row, const Multipliers& m, __m128i* luma, __m128i* pairs) {
  const __m128i lumaOffset = _mm_set1_epi32((16 << kShift) + (1 << (kShift - 1)));
  constexpr int kSumShift = kShift + 1;
  const __m128i chromaOffset = _mm_set1_epi32((128 << kSumShift) + (1 << (kSumShift - 1)));
  __m128i y[4], uv[4];
  for (int k = 0; k < 4; ++k) {
    const Split s = SplitPixels(Load(row + 4 * k));
    y[k] = _mm_srli_epi32(Luma(s, m, lumaOffset), kShift);
    uv[k] = _mm_srli_epi32(Chroma(s.blueRed, s.greenRest, m, chromaOffset), kSumShift);
  }
  *luma = _mm_packus_epi16(_mm_packs_epi32(y[0], y[1]), _mm_packs_epi32(y[2], y[3]));
  *pairs = _mm_packus_epi16(_mm_packs_epi32(uv[0], uv[1]), _mm_packs_epi32(uv[2], uv[3]));
}

}  // namespace

int Rows420Sse2(const uint32_t* upper, const uint32_t* lower, uint8_t* yUpper, uint8_t* yLower, uint8_t* u, uint8_t* v,
                int width, const YuvRowCoefficients& c) {
  const Multipliers m(c);
  const __m128i lumaOffset = _mm_set1_epi32((16 << kShift) + (1 << (kShift - 1)));
  constexpr int kSumShift = kShift + 2;
  const __m128i chromaOffset = _mm_set1_epi32((128 << kSumShift) + (1 << (kSumShift - 1)));
  constexpr int kStep = 16;
  int x = 0;
  for (; x + kStep <= width; x += kStep) {
    __m128i lumaUpper[4], lumaLower[4], chroma[4];
    for (int k = 0; k < 4; ++k) {
      const Split a = SplitPixels(Load(upper + x + 4 * k));
      const Split b = SplitPixels(Load(lower + x + 4 * k));
      lumaUpper[k] = _mm_srli_epi32(Luma(a, m, lumaOffset), kShift);
      lumaLower[k] = _mm_srli_epi32(Luma(b, m, lumaOffset), kShift);
      chroma[k] = UThenV(_mm_srli_epi32(
          Chroma(_mm_add_epi32(a.blueRed, b.blueRed), _mm_add_epi32(a.greenRest, b.greenRest), m, chromaOffset),
          kSumShift));
    }
    auto bytes = [](const __m128i* four) {
      return _mm_packus_epi16(_mm_packs_epi32(four[0], four[1]), _mm_packs_epi32(four[2], four[3]));
    };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(yUpper + x), bytes(lumaUpper));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(yLower + x), bytes(lumaLower));
    // Each chroma register holds U U V V: the U halves together, then the V halves.
    const __m128i us =
        _mm_packs_epi32(_mm_unpacklo_epi64(chroma[0], chroma[1]), _mm_unpacklo_epi64(chroma[2], chroma[3]));
    const __m128i vs =
        _mm_packs_epi32(_mm_unpackhi_epi64(chroma[0], chroma[1]), _mm_unpackhi_epi64(chroma[2], chroma[3]));
    const __m128i both = _mm_packus_epi16(us, vs);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(u + x / 2), both);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(v + x / 2), _mm_srli_si128(both, 8));
  }
  return x;
}

int Row422Sse2(const uint32_t* row, uint16_t* y, uint16_t* u, uint16_t* v, int width, const YuvRowCoefficients& c) {
  const Multipliers m(c);
  constexpr int kLumaShift = kShift - 2;
  const __m128i lumaOffset = _mm_set1_epi32((64 << kLumaShift) + (1 << (kLumaShift - 1)));
  constexpr int kSumShift = kShift - 1;
  const __m128i chromaOffset = _mm_set1_epi32((512 << kSumShift) + (1 << (kSumShift - 1)));
  constexpr int kStep = 8;
  int x = 0;
  for (; x + kStep <= width; x += kStep) {
    const Split a = SplitPixels(Load(row + x));
    const Split b = SplitPixels(Load(row + x + 4));
    // Codes up to 1023 fit the signed 16-bit pack.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(y + x),
                     _mm_packs_epi32(_mm_srli_epi32(Luma(a, m, lumaOffset), kLumaShift),
                                     _mm_srli_epi32(Luma(b, m, lumaOffset), kLumaShift)));
    const __m128i first = UThenV(_mm_srli_epi32(Chroma(a.blueRed, a.greenRest, m, chromaOffset), kSumShift));
    const __m128i second = UThenV(_mm_srli_epi32(Chroma(b.blueRed, b.greenRest, m, chromaOffset), kSumShift));
    const __m128i both = _mm_packs_epi32(_mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(u + x / 2), both);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(v + x / 2), _mm_srli_si128(both, 8));
  }
  return x;
}

int Row422Bits8Sse2(const uint32_t* row, uint8_t* y, uint8_t* u, uint8_t* v, int width, const YuvRowCoefficients& c) {
  const Multipliers m(c);
  constexpr int kStep = 16;
  int x = 0;
  for (; x + kStep <= width; x += kStep) {
    __m128i luma, pairs;
    Codes422Bits8(row + x, m, &luma, &pairs);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(y + x), luma);
    // The even bytes (U) in the low half, the odd (V) in the high.
    const __m128i both = _mm_packus_epi16(_mm_and_si128(pairs, _mm_set1_epi16(0xFF)), _mm_srli_epi16(pairs, 8));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(u + x / 2), both);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(v + x / 2), _mm_srli_si128(both, 8));
  }
  return x;
}

int Row422PackedSse2(const uint32_t* row, uint8_t* yuyv, int width, const YuvRowCoefficients& c) {
  const Multipliers m(c);
  constexpr int kStep = 16;
  int x = 0;
  for (; x + kStep <= width; x += kStep) {
    __m128i luma, pairs;
    Codes422Bits8(row + x, m, &luma, &pairs);
    // Each luma byte, then the next byte of the pairs: Y0 U0 Y1 V0 ...
    _mm_storeu_si128(reinterpret_cast<__m128i*>(yuyv + 2 * x), _mm_unpacklo_epi8(luma, pairs));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(yuyv + 2 * x + 16), _mm_unpackhi_epi8(luma, pairs));
  }
  return x;
}

}  // namespace strobane_host_common
