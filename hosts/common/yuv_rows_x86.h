// The AVX2 row loops, included by the files built for AVX2 (with and without
// the dot-product instructions). 'Ops::MulAdd(sum, a, b)' adds to each 32-bit
// lane of 'sum' the products of the 16-bit words of 'a' and 'b' in it.
#pragma once
#include <immintrin.h>

#include <cstdint>

#include "common/yuv_rows.h"

namespace strobane_host_common {
namespace {

constexpr int kShift = kYuvRowShift;

// Two 16-bit multipliers in one 32-bit lane: 'low' for the lane's low word.
inline int32_t WordPair(int32_t low, int32_t high) {
  return static_cast<int32_t>((static_cast<uint32_t>(high) << 16) | (static_cast<uint32_t>(low) & 0xFFFFu));
}

// A pixel's 32-bit lane split into 16-bit words: blue and red, green and the
// fourth byte (which every multiplier below leaves out).
struct Split {
  __m256i blueRed, greenRest;
};

inline Split SplitPixels(__m256i pixels) {
  return {_mm256_and_si256(pixels, _mm256_set1_epi32(0x00FF00FF)), _mm256_srli_epi16(pixels, 8)};
}

struct Multipliers {
  // Luma: blue/red and green words of each lane.
  __m256i lumaBlueRed, lumaGreen;
  // Chroma: U in the even lane of each pair, V in the odd.
  __m256i chromaBlueRed, chromaGreen;

  explicit Multipliers(const YuvRowCoefficients& c)
      : lumaBlueRed(_mm256_set1_epi32(WordPair(c.y[2], c.y[0]))),
        lumaGreen(_mm256_set1_epi32(WordPair(c.y[1], 0))),
        chromaBlueRed(_mm256_setr_epi32(WordPair(c.u[2], c.u[0]), WordPair(c.v[2], c.v[0]), WordPair(c.u[2], c.u[0]),
                                        WordPair(c.v[2], c.v[0]), WordPair(c.u[2], c.u[0]), WordPair(c.v[2], c.v[0]),
                                        WordPair(c.u[2], c.u[0]), WordPair(c.v[2], c.v[0]))),
        chromaGreen(_mm256_setr_epi32(WordPair(c.u[1], 0), WordPair(c.v[1], 0), WordPair(c.u[1], 0),
                                      WordPair(c.v[1], 0), WordPair(c.u[1], 0), WordPair(c.v[1], 0),
                                      WordPair(c.u[1], 0), WordPair(c.v[1], 0))) {}
};

// Weighted sums of eight pixels, offset added (unshifted).
template <typename Ops>
inline __m256i Luma(const Split& s, const Multipliers& m, __m256i offset) {
  return Ops::MulAdd(Ops::MulAdd(offset, s.blueRed, m.lumaBlueRed), s.greenRest, m.lumaGreen);
}

// Components summed over each pair of lanes, the sum in both lanes; then U
// (even lane) and V (odd lane) of each pair, offset added (unshifted).
template <typename Ops>
inline __m256i Chroma(__m256i blueRed, __m256i greenRest, const Multipliers& m, __m256i offset) {
  constexpr int kSwap = _MM_SHUFFLE(2, 3, 0, 1);
  blueRed = _mm256_add_epi32(blueRed, _mm256_shuffle_epi32(blueRed, kSwap));
  greenRest = _mm256_add_epi32(greenRest, _mm256_shuffle_epi32(greenRest, kSwap));
  return Ops::MulAdd(Ops::MulAdd(offset, blueRed, m.chromaBlueRed), greenRest, m.chromaGreen);
}

inline __m256i Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

// packs/packus work within 128-bit halves: this puts four-byte groups back in order.
inline __m256i InOrder(__m256i packed) {
  return _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
}

// Sixteen U, V pairs in order (as bytes or words) into the U half and the V half.
inline __m256i Deinterleave(__m256i pairs, bool words) {
  const __m256i bytes = _mm256_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15,  //
                                         0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15);
  const __m256i wordPairs = _mm256_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15,  //
                                             0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15);
  return _mm256_permute4x64_epi64(_mm256_shuffle_epi8(pairs, words ? wordPairs : bytes), _MM_SHUFFLE(3, 1, 2, 0));
}

inline void Store(void* p, __m256i value) { _mm256_storeu_si256(static_cast<__m256i*>(p), value); }
inline void StoreHalves(void* low, void* high, __m256i value) {
  _mm_storeu_si128(static_cast<__m128i*>(low), _mm256_castsi256_si128(value));
  _mm_storeu_si128(static_cast<__m128i*>(high), _mm256_extracti128_si256(value, 1));
}

// Four registers of 32-bit codes as 32 bytes in order.
inline __m256i Bytes(const __m256i* four) {
  return InOrder(_mm256_packus_epi16(_mm256_packs_epi32(four[0], four[1]), _mm256_packs_epi32(four[2], four[3])));
}

template <typename Ops>
int Rows420(const uint32_t* upper, const uint32_t* lower, uint8_t* yUpper, uint8_t* yLower, uint8_t* u, uint8_t* v,
            int width, const YuvRowCoefficients& c) {
  const Multipliers m(c);
  const __m256i lumaOffset = _mm256_set1_epi32((16 << kShift) + (1 << (kShift - 1)));
  constexpr int kSumShift = kShift + 2;
  const __m256i chromaOffset = _mm256_set1_epi32((128 << kSumShift) + (1 << (kSumShift - 1)));
  constexpr int kStep = 32;
  int x = 0;
  for (; x + kStep <= width; x += kStep) {
    __m256i lumaUpper[4], lumaLower[4], chroma[4];
    for (int k = 0; k < 4; ++k) {
      const Split a = SplitPixels(Load(upper + x + 8 * k));
      const Split b = SplitPixels(Load(lower + x + 8 * k));
      lumaUpper[k] = _mm256_srli_epi32(Luma<Ops>(a, m, lumaOffset), kShift);
      lumaLower[k] = _mm256_srli_epi32(Luma<Ops>(b, m, lumaOffset), kShift);
      chroma[k] = _mm256_srli_epi32(Chroma<Ops>(_mm256_add_epi32(a.blueRed, b.blueRed),
                                                _mm256_add_epi32(a.greenRest, b.greenRest), m, chromaOffset),
                                    kSumShift);
    }
    Store(yUpper + x, Bytes(lumaUpper));
    Store(yLower + x, Bytes(lumaLower));
    StoreHalves(u + x / 2, v + x / 2, Deinterleave(Bytes(chroma), false));
  }
  return x;
}

template <typename Ops>
int Row422(const uint32_t* row, uint16_t* y, uint16_t* u, uint16_t* v, int width, const YuvRowCoefficients& c) {
  const Multipliers m(c);
  constexpr int kLumaShift = kShift - 2;
  const __m256i lumaOffset = _mm256_set1_epi32((64 << kLumaShift) + (1 << (kLumaShift - 1)));
  constexpr int kSumShift = kShift - 1;
  const __m256i chromaOffset = _mm256_set1_epi32((512 << kSumShift) + (1 << (kSumShift - 1)));
  constexpr int kStep = 16;
  int x = 0;
  for (; x + kStep <= width; x += kStep) {
    const Split a = SplitPixels(Load(row + x));
    const Split b = SplitPixels(Load(row + x + 8));
    const __m256i luma = _mm256_packus_epi32(_mm256_srli_epi32(Luma<Ops>(a, m, lumaOffset), kLumaShift),
                                             _mm256_srli_epi32(Luma<Ops>(b, m, lumaOffset), kLumaShift));
    Store(y + x, _mm256_permute4x64_epi64(luma, _MM_SHUFFLE(3, 1, 2, 0)));
    const __m256i chroma =
        _mm256_packus_epi32(_mm256_srli_epi32(Chroma<Ops>(a.blueRed, a.greenRest, m, chromaOffset), kSumShift),
                            _mm256_srli_epi32(Chroma<Ops>(b.blueRed, b.greenRest, m, chromaOffset), kSumShift));
    // Pairs 0 1 4 5 | 2 3 6 7 (one pair a 32-bit lane): in order, then split.
    const __m256i pairs = _mm256_permutevar8x32_epi32(chroma, _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7));
    StoreHalves(u + x / 2, v + x / 2, Deinterleave(pairs, true));
  }
  return x;
}

// 8-bit 4:2:2 codes of 32 pixels: their luma, and the U, V pairs of their
// 16 pairs of pixels (U0 V0 U1 V1 ...), 32 bytes each, in order.
template <typename Ops>
inline void Codes422Bits8(const uint32_t* row, const Multipliers& m, __m256i* luma, __m256i* pairs) {
  const __m256i lumaOffset = _mm256_set1_epi32((16 << kShift) + (1 << (kShift - 1)));
  constexpr int kSumShift = kShift + 1;
  const __m256i chromaOffset = _mm256_set1_epi32((128 << kSumShift) + (1 << (kSumShift - 1)));
  __m256i y[4], uv[4];
  for (int k = 0; k < 4; ++k) {
    const Split s = SplitPixels(Load(row + 8 * k));
    y[k] = _mm256_srli_epi32(Luma<Ops>(s, m, lumaOffset), kShift);
    uv[k] = _mm256_srli_epi32(Chroma<Ops>(s.blueRed, s.greenRest, m, chromaOffset), kSumShift);
  }
  *luma = Bytes(y);
  *pairs = Bytes(uv);
}

template <typename Ops>
int Row422Bits8(const uint32_t* row, uint8_t* y, uint8_t* u, uint8_t* v, int width, const YuvRowCoefficients& c) {
  const Multipliers m(c);
  constexpr int kStep = 32;
  int x = 0;
  for (; x + kStep <= width; x += kStep) {
    __m256i luma, pairs;
    Codes422Bits8<Ops>(row + x, m, &luma, &pairs);
    Store(y + x, luma);
    StoreHalves(u + x / 2, v + x / 2, Deinterleave(pairs, false));
  }
  return x;
}

template <typename Ops>
int Row422Packed(const uint32_t* row, uint8_t* yuyv, int width, const YuvRowCoefficients& c) {
  const Multipliers m(c);
  constexpr int kStep = 32;
  int x = 0;
  for (; x + kStep <= width; x += kStep) {
    __m256i luma, pairs;
    Codes422Bits8<Ops>(row + x, m, &luma, &pairs);
    // Each luma byte, then the next byte of the pairs: Y0 U0 Y1 V0 ...
    // Unpacking works within 128-bit halves: 'low' holds pixels 0-7 and
    // 16-23, 'high' 8-15 and 24-31.
    const __m256i low = _mm256_unpacklo_epi8(luma, pairs), high = _mm256_unpackhi_epi8(luma, pairs);
    Store(yuyv + 2 * x, _mm256_permute2x128_si256(low, high, 0x20));
    Store(yuyv + 2 * x + 32, _mm256_permute2x128_si256(low, high, 0x31));
  }
  return x;
}

}  // namespace
}  // namespace strobane_host_common
