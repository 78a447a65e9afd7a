#include "host/yuv_conversion.h"

#include <cmath>
#include <cstring>

namespace strobane_cli {
namespace {

// The loops below are written for the vectoriser: one 32-bit load a pixel,
// 32-bit lanes, no shuffles. The AVX2 copy is chosen at run time, except
// under the sanitizers, whose start-up runs after the choosers would.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define STROBANE_VECTOR_CLONES
#else
#define STROBANE_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#endif

using Coefficients = YuvConversion::Coefficients;

constexpr int kShift = 16;

// Luma: 'scale' is 219 (8 bits) or 876 (10 bits) codes over the 0..255 range.
template <typename Sample>
inline void LumaRowBody(const uint32_t* __restrict pixels, Sample* __restrict out, int width, const Coefficients& c,
                        int32_t offset) {
  const int32_t r = c.y[0], g = c.y[1], b = c.y[2];
  for (int x = 0; x < width; ++x) {
    const uint32_t p = pixels[x];
    const int32_t blue = static_cast<int32_t>(p & 0xFF);
    const int32_t green = static_cast<int32_t>((p >> 8) & 0xFF);
    const int32_t red = static_cast<int32_t>((p >> 16) & 0xFF);
    out[x] = static_cast<Sample>((r * red + g * green + b * blue + offset) >> kShift);
  }
}

STROBANE_VECTOR_CLONES void LumaRow8(const uint32_t* __restrict pixels, uint8_t* __restrict out, int width,
                                     const Coefficients& c) {
  LumaRowBody(pixels, out, width, c, (16 << kShift) + (1 << (kShift - 1)));
}

STROBANE_VECTOR_CLONES void LumaRow10(const uint32_t* __restrict pixels, uint16_t* __restrict out, int width,
                                      const Coefficients& c) {
  LumaRowBody(pixels, out, width, c, (64 << kShift) + (1 << (kShift - 1)));
}

// Blue and red of four pixels summed in the two 16-bit halves of one word.
inline uint32_t BlueRed(uint32_t p) { return p & 0x00FF00FFu; }
inline uint32_t Green(uint32_t p) { return (p >> 8) & 0xFFu; }

// 4:2:0, 8 bits: chroma of the 2 × 2 blocks of rows 'upper' and 'lower'
// ('pairs' whole blocks across).
STROBANE_VECTOR_CLONES void ChromaRow420(const uint32_t* __restrict upper, const uint32_t* __restrict lower,
                                         uint8_t* __restrict u, uint8_t* __restrict v, int pairs,
                                         const Coefficients& c) {
  const int32_t ur = c.u[0], ug = c.u[1], ub = c.u[2], vr = c.v[0], vg = c.v[1], vb = c.v[2];
  constexpr int kSumShift = kShift + 2;
  constexpr int32_t kOffset = (128 << kSumShift) + (1 << (kSumShift - 1));
  for (int x = 0; x < pairs; ++x) {
    const uint32_t a = upper[2 * x], b = upper[2 * x + 1], d = lower[2 * x], e = lower[2 * x + 1];
    const uint32_t blueRed = BlueRed(a) + BlueRed(b) + BlueRed(d) + BlueRed(e);
    const int32_t green = static_cast<int32_t>(Green(a) + Green(b) + Green(d) + Green(e));
    const int32_t blue = static_cast<int32_t>(blueRed & 0xFFFF);
    const int32_t red = static_cast<int32_t>(blueRed >> 16);
    u[x] = static_cast<uint8_t>((ur * red + ug * green + ub * blue + kOffset) >> kSumShift);
    v[x] = static_cast<uint8_t>((vr * red + vg * green + vb * blue + kOffset) >> kSumShift);
  }
}

// 4:2:2, 10 bits: chroma of the 2 × 1 blocks of one row.
STROBANE_VECTOR_CLONES void ChromaRow422(const uint32_t* __restrict row, uint16_t* __restrict u,
                                         uint16_t* __restrict v, int pairs, const Coefficients& c) {
  const int32_t ur = c.u[0], ug = c.u[1], ub = c.u[2], vr = c.v[0], vg = c.v[1], vb = c.v[2];
  // 10-bit codes are four times the 8-bit ones: the mean of two pixels
  // times four is their sum times two.
  constexpr int kSumShift = kShift - 1;
  constexpr int32_t kOffset = (512 << kSumShift) + (1 << (kSumShift - 1));
  for (int x = 0; x < pairs; ++x) {
    const uint32_t a = row[2 * x], b = row[2 * x + 1];
    const uint32_t blueRed = BlueRed(a) + BlueRed(b);
    const int32_t green = static_cast<int32_t>(Green(a) + Green(b));
    const int32_t blue = static_cast<int32_t>(blueRed & 0xFFFF);
    const int32_t red = static_cast<int32_t>(blueRed >> 16);
    u[x] = static_cast<uint16_t>((ur * red + ug * green + ub * blue + kOffset) >> kSumShift);
    v[x] = static_cast<uint16_t>((vr * red + vg * green + vb * blue + kOffset) >> kSumShift);
  }
}

// The chroma of an odd last column: its pixel stands in for the missing one.
template <typename Sample>
void OddColumnChroma(const uint32_t* const* rows, int count, Sample* u, Sample* v, const Coefficients& c, int maximum,
                     double scale) {
  double red = 0, green = 0, blue = 0;
  for (int i = 0; i < count; ++i) {
    blue += rows[i][0] & 0xFF;
    green += (rows[i][0] >> 8) & 0xFF;
    red += (rows[i][0] >> 16) & 0xFF;
  }
  red /= count, green /= count, blue /= count;
  const double half = (maximum + 1) / 2.0;
  auto code = [&](const int32_t* k) {
    return static_cast<Sample>(std::lround(half + scale * (k[0] * red + k[1] * green + k[2] * blue) / 65536.0));
  };
  *u = code(c.u);
  *v = code(c.v);
}

Coefficients CoefficientsFor(YuvMatrix matrix, YuvLayout layout) {
  const double kr = matrix == YuvMatrix::kBt709 ? 0.2126 : 0.299;
  const double kb = matrix == YuvMatrix::kBt709 ? 0.0722 : 0.114;
  const double kg = 1 - kr - kb;
  // Per unit of an 8-bit component: the 8-bit codes; 10-bit luma is four times them.
  const double luma = 219.0 / 255.0 * (layout == YuvLayout::k422Bits10 ? 4 : 1);
  const double cb = 224.0 / 255.0 / (2 * (1 - kb));
  const double cr = 224.0 / 255.0 / (2 * (1 - kr));
  auto fixed = [](double value) { return static_cast<int32_t>(std::lround(value * (1 << kShift))); };
  Coefficients c{};
  c.y[0] = fixed(luma * kr), c.y[1] = fixed(luma * kg), c.y[2] = fixed(luma * kb);
  c.u[0] = fixed(-kr * cb), c.u[1] = fixed(-kg * cb), c.u[2] = fixed((1 - kb) * cb);
  c.v[0] = fixed((1 - kr) * cr), c.v[1] = fixed(-kg * cr), c.v[2] = fixed(-kb * cr);
  return c;
}

// The offset is signed, so a negative stride walks a bottom-up frame from its top row.
const uint32_t* RowAt(const uint8_t* top, ptrdiff_t stride, int y) {
  const void* row = top + stride * y;
  return static_cast<const uint32_t*>(row);
}

// linesize counts bytes, so the offset is applied before the cast to 16-bit samples.
template <typename Sample>
Sample* PlaneRow(const YuvPlanes& planes, int plane, int y) {
  void* row = planes.data[plane] + static_cast<ptrdiff_t>(planes.linesize[plane]) * y;
  return static_cast<Sample*>(row);
}

}  // namespace

YuvConversion::YuvConversion(int width, int height, YuvMatrix matrix, YuvLayout layout)
    : width_(width), height_(height), layout_(layout), coefficients_(CoefficientsFor(matrix, layout)) {}

void YuvConversion::Convert(const uint8_t* top, ptrdiff_t stride, const YuvPlanes& planes) const {
  const Coefficients& c = coefficients_;
  const int pairs = width_ / 2;
  const bool oddWidth = width_ % 2 != 0;
  if (layout_ == YuvLayout::k422Bits10) {
    for (int y = 0; y < height_; ++y) {
      const uint32_t* row = RowAt(top, stride, y);
      LumaRow10(row, PlaneRow<uint16_t>(planes, 0, y), width_, c);
      uint16_t* u = PlaneRow<uint16_t>(planes, 1, y);
      uint16_t* v = PlaneRow<uint16_t>(planes, 2, y);
      ChromaRow422(row, u, v, pairs, c);
      if (oddWidth) {
        const uint32_t* last[1] = {row + width_ - 1};
        OddColumnChroma(last, 1, u + pairs, v + pairs, c, 1023, 4.0);
      }
    }
    return;
  }
  for (int y = 0; y < height_; ++y) LumaRow8(RowAt(top, stride, y), PlaneRow<uint8_t>(planes, 0, y), width_, c);
  for (int y = 0; y < (height_ + 1) / 2; ++y) {
    const uint32_t* upper = RowAt(top, stride, 2 * y);
    // An odd last row pairs with itself.
    const uint32_t* lower = 2 * y + 1 < height_ ? RowAt(top, stride, 2 * y + 1) : upper;
    uint8_t* u = PlaneRow<uint8_t>(planes, 1, y);
    uint8_t* v = PlaneRow<uint8_t>(planes, 2, y);
    ChromaRow420(upper, lower, u, v, pairs, c);
    if (oddWidth) {
      const uint32_t* last[2] = {upper + width_ - 1, lower + width_ - 1};
      OddColumnChroma(last, 2, u + pairs, v + pairs, c, 255, 1.0);
    }
  }
}

}  // namespace strobane_cli
