// Module frames (bgrx) to limited-range YUV with the exact BT.709 or BT.601
// matrix: luma per pixel, chroma from the mean of each 2 × 2 (4:2:0) or
// 2 × 1 (4:2:2) block, every value rounded to the nearest code. The one
// converter of every host: the caller chooses the matrix.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/yuv_rows.h"

namespace strobane_host_common {

enum class YuvMatrix { kBt709, kBt601 };
enum class YuvLayout {
  k420Bits8,        // planes Y, U, V
  k422Bits10,       // planes Y, U, V of little-endian 16-bit words
  k422Bits8,        // planes Y, U, V
  k422PackedBits8,  // one plane, Y0 U Y1 V a pair of pixels; an odd last pixel
                    // is a pair with itself (its group of four bytes written whole)
};
// The fastest loops the processor has; the AVX2 loops without the
// dot-product instructions, or the SSE2 loops, where it has them; or the
// portable loops alone. The codes are the same.
enum class YuvLoops { kFastest, kAvx2, kSse2, kPortable };

struct YuvPlanes {
  uint8_t* data[3];  // Y, U (Cb), V (Cr); the packed layout uses the first alone
  int linesize[3];   // bytes between rows
};

class YuvConversion {
 public:
  YuvConversion(int width, int height, YuvMatrix matrix, YuvLayout layout, YuvLoops loops = YuvLoops::kFastest);

  // 'top' is the picture's top row; 'stride' steps down a row (negative for
  // frames stored bottom-up).
  void Convert(const uint8_t* top, ptrdiff_t stride, const YuvPlanes& planes) const;

  // Which loops convert: "portable", "SSE2", "AVX2" or "AVX-VNNI".
  const char* loopsName() const;

 private:
  void Convert420(const uint8_t* top, ptrdiff_t stride, const YuvPlanes& planes) const;
  void Row422Bits10(const uint32_t* row, const YuvPlanes& planes, int y) const;
  void Row422Bits8(const uint32_t* row, const YuvPlanes& planes, int y) const;
  void Row422Packed(const uint32_t* row, uint8_t* yuyv) const;

  int width_;
  int height_;
  YuvLayout layout_;
  enum class Loops { kPortable, kSse2, kAvx2, kAvxVnni } loops_;
  YuvRowCoefficients coefficients_;
};

}  // namespace strobane_host_common
