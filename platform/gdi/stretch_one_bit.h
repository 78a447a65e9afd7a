// Nearest-pixel stretching of one-bit pixels in GDI's default stretch mode
// (internal to platform/gdi). Each axis on its own, n source and m
// destination pixels, destination pixel j counted from the rectangle's corner:
// enlarging (m >= n), j takes source pixel ((2j + 1) n - 1) / (2m); shrinking,
// source pixel i lands on ((2i + 1) m - 1) / (2n), and the pixels that land
// together give 1 only when all of them are 1.
#pragma once
#include <cstdint>
#include <vector>

namespace gdi {

struct BitPlane {
  uint8_t* bits;
  int32_t width;
  int32_t height;
  int32_t stride;
};

struct ConstBitPlane {
  const uint8_t* bits;  // null reads as all 0
  int32_t width;
  int32_t height;
  int32_t stride;
};

struct PixelRect {
  int32_t x;
  int32_t y;
  int32_t width;   // > 0
  int32_t height;  // > 0
};

// The source pixels, counted from the source rectangle's corner, that make
// one destination pixel.
struct SourceSpan {
  int32_t first;
  int32_t last;  // inclusive
  bool operator==(const SourceSpan&) const = default;
};

// Spans of destination pixels [first, end) of an axis, 0 <= first < end <= m.
std::vector<SourceSpan> MapStretchAxis(int64_t n, int64_t m, int64_t first, int64_t end);

// Copies the source rectangle onto the destination rectangle, clipped to the
// destination plane; the source rectangle lies inside the source plane. The
// destination outside the clipped rectangle is left as it was.
void StretchOneBit(const ConstBitPlane& source, const PixelRect& from, const BitPlane& destination,
                   const PixelRect& to);

}  // namespace gdi
