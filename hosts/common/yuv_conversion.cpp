/*
 * Turns a matrix choice into integer weights and drives the row loops over a frame. The
 * constructor settles the weights and the instruction set once; Convert then walks the rows by
 * layout. For each row, or pair of rows in 4:2:0, a vector loop converts as many leading pixels as
 * it can and the portable loop finishes from there. In the planar layouts the chroma of an odd
 * last column is added afterwards, in floating point.
 */
#include "common/yuv_conversion.h"

#include <cmath>

#ifdef STROBANE_YUV_X86
#include <cpuid.h>
#endif

namespace strobane_host_common {
namespace {

using Coefficients = YuvRowCoefficients;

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
  // 'count' is 2 for the two rows of a 4:2:0 block and 1 for 4:2:2.
  red /= count, green /= count, blue /= count;
  // The code of zero chroma: 128 for a maximum of 255, 512 for 1023.
  const double half = (maximum + 1) / 2.0;
  auto code = [&](const int32_t* k) {
    // The weights carry 15 fraction bits, divided away here; 'scale' is 4 for ten-bit codes. The
    // value is positive, so lround takes halves upwards, as the integer loops do with their added
    // half.
    return static_cast<Sample>(
        std::lround(half + scale * (k[0] * red + k[1] * green + k[2] * blue) / (1 << kYuvRowShift)));
  };
  *u = code(c.u);
  *v = code(c.v);
}

// Limited range gives luma 219 steps and chroma 224. Red's BT.709 luma weight is 0.2126 × 219 /
// 255 × 32768, rounded to 5983.
Coefficients CoefficientsFor(YuvMatrix matrix) {
  const double kr = matrix == YuvMatrix::kBt709 ? 0.2126 : 0.299;
  const double kb = matrix == YuvMatrix::kBt709 ? 0.0722 : 0.114;
  const double kg = 1 - kr - kb;
  // Per unit of an 8-bit component, in 8-bit codes.
  const double luma = 219.0 / 255.0;
  // Blue minus luma reaches 1 - kb either way, so dividing by twice that spreads it over 224
  // codes, 112 to each side. Blue's weight in U, and red's in V, is therefore 112 / 255, or 14392
  // in fixed point, with either matrix.
  const double cb = 224.0 / 255.0 / (2 * (1 - kb));
  const double cr = 224.0 / 255.0 / (2 * (1 - kr));
  auto fixed = [](double value) { return static_cast<int32_t>(std::lround(value * (1 << kYuvRowShift))); };
  Coefficients c{};
  c.y[0] = fixed(luma * kr), c.y[1] = fixed(luma * kg), c.y[2] = fixed(luma * kb);
  c.u[0] = fixed(-kr * cb), c.u[1] = fixed(-kg * cb), c.u[2] = fixed((1 - kb) * cb);
  c.v[0] = fixed((1 - kr) * cr), c.v[1] = fixed(-kg * cr), c.v[2] = fixed(-kb * cr);
  return c;
}

#ifdef STROBANE_YUV_X86
// Tells what the processor has, not whether the system saves the wide registers, so the
// constructor asks only after its AVX2 test has passed.
bool HasAvxVnni() {
  // Leaf 7, subleaf 1: EAX bit 4 (the compilers' feature tests do not all know it).
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  return __get_cpuid_count(7, 1, &eax, &ebx, &ecx, &edx) && (eax & (1u << 4)) != 0;
}
#endif

// 'stride' may be negative: in a bottom-up frame row 1 lies before 'top' in memory.
const uint32_t* RowAt(const uint8_t* top, ptrdiff_t stride, int y) {
  const void* row = top + stride * y;
  return static_cast<const uint32_t*>(row);
}

// The step is in bytes, so it is taken on the byte pointer before the cast to Sample, and widened
// first so that the product does not overflow an int.
template <typename Sample>
Sample* PlaneRow(const YuvPlanes& planes, int plane, int y) {
  void* row = planes.data[plane] + static_cast<ptrdiff_t>(planes.linesize[plane]) * y;
  return static_cast<Sample*>(row);
}

}  // namespace

// 'loops' is an upper limit, not a demand: kAvx2 on a processor without AVX2 settles for SSE2, and
// without that for the portable loops set in the initialiser.
YuvConversion::YuvConversion(int width, int height, YuvMatrix matrix, YuvLayout layout, YuvLoops loops)
    : width_(width),
      height_(height),
      layout_(layout),
      loops_(Loops::kPortable),
      coefficients_(CoefficientsFor(matrix)) {
#ifdef STROBANE_YUV_X86
  // AVX2 also tells that the system saves the 256-bit registers.
  const bool avx2 = loops != YuvLoops::kSse2 && __builtin_cpu_supports("avx2");
  if (loops == YuvLoops::kPortable)
    loops_ = Loops::kPortable;
  else if (avx2)
    loops_ = loops == YuvLoops::kFastest && HasAvxVnni() ? Loops::kAvxVnni : Loops::kAvx2;
  else if (__builtin_cpu_supports("sse2"))
    loops_ = Loops::kSse2;
#else
  (void)loops;
#endif
}

const char* YuvConversion::loopsName() const {
  switch (loops_) {
    case Loops::kSse2: return "SSE2";
    case Loops::kAvx2: return "AVX2";
    case Loops::kAvxVnni: return "AVX-VNNI";
    case Loops::kPortable: break;
  }
  return "portable";
}

void YuvConversion::Convert(const uint8_t* top, ptrdiff_t stride, const YuvPlanes& planes) const {
  switch (layout_) {
    case YuvLayout::k420Bits8: Convert420(top, stride, planes); return;
    case YuvLayout::k422Bits10:
      for (int y = 0; y < height_; ++y) Row422Bits10(RowAt(top, stride, y), planes, y);
      return;
    case YuvLayout::k422Bits8:
      for (int y = 0; y < height_; ++y) Row422Bits8(RowAt(top, stride, y), planes, y);
      return;
    case YuvLayout::k422PackedBits8:
      for (int y = 0; y < height_; ++y) Row422Packed(RowAt(top, stride, y), PlaneRow<uint8_t>(planes, 0, y));
      return;
  }
}

void YuvConversion::Convert420(const uint8_t* top, ptrdiff_t stride, const YuvPlanes& planes) const {
  const Coefficients& c = coefficients_;
  // Rounded up, so that an odd height gets a last chroma row: height 5 takes three passes, the
  // third with row 4 alone.
  for (int y = 0; y < (height_ + 1) / 2; ++y) {
    const uint32_t* upper = RowAt(top, stride, 2 * y);
    // An odd last row pairs with itself (and its luma is written twice).
    const bool single = 2 * y + 1 == height_;
    const uint32_t* lower = single ? upper : RowAt(top, stride, 2 * y + 1);
    uint8_t* lumaUpper = PlaneRow<uint8_t>(planes, 0, 2 * y);
    uint8_t* lumaLower = single ? lumaUpper : PlaneRow<uint8_t>(planes, 0, 2 * y + 1);
    uint8_t* u = PlaneRow<uint8_t>(planes, 1, y);
    uint8_t* v = PlaneRow<uint8_t>(planes, 2, y);
    int done = 0;
#ifdef STROBANE_YUV_X86
    // loops_ holds one value, so at most one of these calls runs; with the portable loops 'done'
    // stays 0.
    if (loops_ == Loops::kAvxVnni) done = Rows420AvxVnni(upper, lower, lumaUpper, lumaLower, u, v, width_, c);
    if (loops_ == Loops::kAvx2) done = Rows420Avx2(upper, lower, lumaUpper, lumaLower, u, v, width_, c);
    if (loops_ == Loops::kSse2) done = Rows420Sse2(upper, lower, lumaUpper, lumaLower, u, v, width_, c);
#endif
    // Goes on from pixel 'done', which has to be even: chroma resumes at done / 2, and an odd
    // count would split a pair.
    Rows420Portable(upper, lower, lumaUpper, lumaLower, u, v, done, width_, c);
    // The row loops write width / 2 chroma samples. With width 5 they fill samples 0 and 1, and
    // sample 2 is written here.
    if (width_ % 2 != 0) {
      const uint32_t* last[2] = {upper + width_ - 1, lower + width_ - 1};
      OddColumnChroma(last, 2, u + width_ / 2, v + width_ / 2, c, 255, 1.0);
    }
  }
}

void YuvConversion::Row422Bits10(const uint32_t* row, const YuvPlanes& planes, int y) const {
  const Coefficients& c = coefficients_;
  uint16_t* luma = PlaneRow<uint16_t>(planes, 0, y);
  uint16_t* u = PlaneRow<uint16_t>(planes, 1, y);
  uint16_t* v = PlaneRow<uint16_t>(planes, 2, y);
  int done = 0;
#ifdef STROBANE_YUV_X86
  if (loops_ == Loops::kAvxVnni) done = Row422AvxVnni(row, luma, u, v, width_, c);
  if (loops_ == Loops::kAvx2) done = Row422Avx2(row, luma, u, v, width_, c);
  if (loops_ == Loops::kSse2) done = Row422Sse2(row, luma, u, v, width_, c);
#endif
  // Finishes the row as in Convert420; 'done' counts pixels, not bytes, though each sample takes
  // two bytes here.
  Row422Portable(row, luma, u, v, done, width_, c);
  if (width_ % 2 != 0) {
    const uint32_t* last[1] = {row + width_ - 1};
    OddColumnChroma(last, 1, u + width_ / 2, v + width_ / 2, c, 1023, 4.0);
  }
}

void YuvConversion::Row422Bits8(const uint32_t* row, const YuvPlanes& planes, int y) const {
  const Coefficients& c = coefficients_;
  uint8_t* luma = PlaneRow<uint8_t>(planes, 0, y);
  uint8_t* u = PlaneRow<uint8_t>(planes, 1, y);
  uint8_t* v = PlaneRow<uint8_t>(planes, 2, y);
  int done = 0;
#ifdef STROBANE_YUV_X86
  if (loops_ == Loops::kAvxVnni) done = Row422Bits8AvxVnni(row, luma, u, v, width_, c);
  if (loops_ == Loops::kAvx2) done = Row422Bits8Avx2(row, luma, u, v, width_, c);
  if (loops_ == Loops::kSse2) done = Row422Bits8Sse2(row, luma, u, v, width_, c);
#endif
  Row422Bits8Portable(row, luma, u, v, done, width_, c);
  if (width_ % 2 != 0) {
    const uint32_t* last[1] = {row + width_ - 1};
    OddColumnChroma(last, 1, u + width_ / 2, v + width_ / 2, c, 255, 1.0);
  }
}

// Needs no OddColumnChroma, because the portable loop writes the last group of an odd row. That
// call must therefore stay even where the vector loop has converted all the pairs. A row takes
// four bytes for each started pair: 12 for width 5.
void YuvConversion::Row422Packed(const uint32_t* row, uint8_t* yuyv) const {
  const Coefficients& c = coefficients_;
  int done = 0;
#ifdef STROBANE_YUV_X86
  if (loops_ == Loops::kAvxVnni) done = Row422PackedAvxVnni(row, yuyv, width_, c);
  if (loops_ == Loops::kAvx2) done = Row422PackedAvx2(row, yuyv, width_, c);
  if (loops_ == Loops::kSse2) done = Row422PackedSse2(row, yuyv, width_, c);
#endif
  // The odd last pixel too.
  Row422PackedPortable(row, yuyv, done, width_, c);
}

}  // namespace strobane_host_common
