// Masks and frames built by hand for the compositing tests, and a plain
// per-pixel reference of the blend.
#pragma once
#include <cstdint>
#include <vector>

#include "artwork/artwork_mask.h"

namespace artwork_test {

// A mask of 4H rows of the stride that a frame W pixels wide uses.
struct Mask {
  Mask(int32_t width, int32_t height)
      : width(width),
        height(height),
        stride(strobane::ArtworkMaskStride(width)),
        bytes(static_cast<size_t>(strobane::kMaskScale) * height * strobane::ArtworkMaskStride(width), 0) {}
  bool Bit(int32_t x, int32_t y) const { return (bytes[y * stride + x / 8] >> (7 - x % 8)) & 1; }
  void SetBit(int32_t x, int32_t y) { bytes[y * stride + x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8)); }
  // Sets k of the 16 bits that frame pixel (x, y) covers, row by row.
  void SetCoverage(int32_t x, int32_t y, int32_t k) {
    for (int32_t i = 0; i < k; ++i) SetBit(strobane::kMaskScale * x + i % 4, strobane::kMaskScale * y + i / 4);
  }
  int32_t width;
  int32_t height;
  int32_t stride;
  std::vector<uint8_t> bytes;
};

// Every pixel of the frame set to the same four bytes (blue, green, red, x).
inline void FillFrameBytes(TPixHandle frame, const uint8_t (&bgrx)[4]) {
  const int32_t width = frame->bounds.right - frame->bounds.left;
  const int32_t height = frame->bounds.bottom - frame->bounds.top;
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = static_cast<uint8_t*>(frame->pixels) + static_cast<ptrdiff_t>(frame->rowbytes) * y;
    for (int32_t x = 0; x < width; ++x)
      for (int c = 0; c < 4; ++c) row[4 * x + c] = bgrx[c];
  }
}

// The four bytes of picture pixel (x, y), row 0 at the top.
inline const uint8_t* PixelBytes(TPixHandle frame, int32_t x, int32_t y) {
  const int32_t height = frame->bounds.bottom - frame->bounds.top;
  return static_cast<const uint8_t*>(frame->pixels) + static_cast<ptrdiff_t>(frame->rowbytes) * (height - 1 - y) +
         4 * x;
}

// One colour component blended with the weight of k covered bits of 16.
inline uint8_t BlendComponent(uint32_t component, uint32_t old, int32_t k) {
  const uint32_t weight = 255u * static_cast<uint32_t>(k) / 16u;
  return static_cast<uint8_t>((component * weight + old * (255u - weight)) >> 8);
}

// The blend done pixel by pixel from single bits.
inline void ReferenceComposite(std::vector<uint8_t>& topDownBgrx, const Mask& mask, uint32_t colour) {
  const uint32_t components[3] = {(colour >> 16) & 0xFFu, (colour >> 8) & 0xFFu, colour & 0xFFu};  // b, g, r
  for (int32_t y = 0; y < mask.height; ++y) {
    for (int32_t x = 0; x < mask.width; ++x) {
      int32_t k = 0;
      for (int32_t dy = 0; dy < strobane::kMaskScale; ++dy)
        for (int32_t dx = 0; dx < strobane::kMaskScale; ++dx)
          k += mask.Bit(strobane::kMaskScale * x + dx, strobane::kMaskScale * y + dy);
      if (k == 0) continue;
      uint8_t* pixel = &topDownBgrx[4 * (static_cast<size_t>(y) * mask.width + x)];
      for (int c = 0; c < 3; ++c) pixel[c] = BlendComponent(components[c], pixel[c], k);
    }
  }
}

}  // namespace artwork_test
