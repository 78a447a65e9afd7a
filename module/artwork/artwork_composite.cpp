// Blending an artwork mask into a frame: coverage is counted at the mask's
// resolution, colour is computed once per frame pixel.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "abi/colour_word.h"
#include "artwork/artwork_mask.h"

namespace strobane {

namespace {

constexpr int32_t kCoverageLevels = 17;  // 0 to 16 set bits of a 4 x 4 block
constexpr uint32_t kFullWeight = 255;
constexpr int32_t kPixelsPerGroup = 8;  // 32 mask bits, four per frame pixel
constexpr int32_t kGroupBytes = 4;
constexpr int32_t kBytesPerPixel = 4;  // blue, green, red, fourth byte

struct CoverageEntry {
  uint16_t inverse;  // 255 - weight
  uint16_t red;      // red x weight
  uint16_t green;
  uint16_t blue;
};

std::array<CoverageEntry, kCoverageLevels> BuildCoverageTable(uint32_t colour) {
  const auto [red, green, blue] = SplitColourWord(colour);
  std::array<CoverageEntry, kCoverageLevels> table{};
  for (uint32_t k = 0; k < kCoverageLevels; ++k) {
    const uint32_t weight = kFullWeight * k / (kCoverageLevels - 1);
    table[k] = {static_cast<uint16_t>(kFullWeight - weight), static_cast<uint16_t>(red * weight),
                static_cast<uint16_t>(green * weight), static_cast<uint16_t>(blue * weight)};
  }
  return table;
}

// The next 32 mask bits, first byte most significant. Near the end of the
// mask only the bytes that exist are read; the missing ones count as clear
// (they lie beyond the row's 4W bits anyway).
inline uint32_t ReadGroup(const uint8_t* bytes, const uint8_t* end) {
  const std::ptrdiff_t available = end - bytes;
  if (available >= kGroupBytes) {
    uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return __builtin_bswap32(word);
  }
  uint32_t word = 0;
  for (int32_t i = 0; i < kGroupBytes; ++i) word = (word << 8) | (i < available ? bytes[i] : 0u);
  return word;
}

// 64 mask bits, which must all exist, in the order of two ReadGroup calls.
inline uint64_t ReadPair(const uint8_t* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return __builtin_bswap64(word);
}

// Fully covered pixels: the blend at full weight leaves nothing of the
// frame's colour; the fourth byte is kept as the blend keeps it.
inline void FillCovered(uint8_t* pixel, int32_t count, uint32_t fullPixel) {
  for (int32_t i = 0; i < count; ++i, pixel += kBytesPerPixel) {
    uint32_t value;
    std::memcpy(&value, pixel, sizeof value);
    value = (value & 0xFF000000u) | fullPixel;
    std::memcpy(pixel, &value, sizeof value);
  }
}

// The set bits of each even nibble of 'bits' (bits 0-3, 8-11, ...), each
// in its own byte: four rows' sums (at most 16) stay in their bytes.
inline uint32_t NibbleCounts(uint32_t bits) {
  uint32_t c = bits - ((bits >> 1) & 0x55555555u);
  c = (c & 0x33333333u) + ((c >> 2) & 0x33333333u);
  return c & 0x0F0F0F0Fu;
}

}  // namespace

void CompositeArtworkMask(TPixHandle frame, const uint8_t* mask, int32_t stride, int32_t width, int32_t height,
                          uint32_t colour) {
  CompositeArtworkMaskIn(frame, mask, stride, width, height, colour, MaskRegion{0, 0, width, height});
}

void CompositeArtworkMaskIn(TPixHandle frame, const uint8_t* mask, int32_t stride, int32_t width, int32_t height,
                            uint32_t colour, const MaskRegion& region) {
  if (width <= 0 || height <= 0) return;
  const int32_t top = std::max(region.top, 0);
  const int32_t bottom = std::min(region.bottom, height);
  // Whole groups of eight pixels, so each group's bits line up as before.
  const int32_t first = std::max(region.left, 0) / kPixelsPerGroup * kPixelsPerGroup;
  const int32_t right = std::min(region.right, width);
  if (top >= bottom || first >= right) return;
  const std::array<CoverageEntry, kCoverageLevels> table = BuildCoverageTable(colour);
  const CoverageEntry& whole = table[kCoverageLevels - 1];
  const uint32_t fullPixel = static_cast<uint32_t>(whole.blue >> 8) | static_cast<uint32_t>(whole.green >> 8) << 8 |
                             static_cast<uint32_t>(whole.red >> 8) << 16;
  const int32_t rowBytes = tpixGetRowbytes(frame);
  // Output row 0, the top of the picture, is the frame's last row in memory.
  uint8_t* outputRow =
      static_cast<uint8_t*>(tpixGetPixels(frame)) + static_cast<std::ptrdiff_t>(rowBytes) * (height - 1 - top);
  const uint8_t* const maskEnd = mask + static_cast<std::ptrdiff_t>(stride) * kMaskScale * height;

  for (int32_t row = top; row < bottom; ++row, outputRow -= rowBytes) {
    const uint8_t* const row0 = mask + static_cast<std::ptrdiff_t>(stride) * kMaskScale * row;
    const uint8_t* const row1 = row0 + stride;
    const uint8_t* const row2 = row1 + stride;
    const uint8_t* const row3 = row2 + stride;
    for (int32_t x = first, offset = first / kPixelsPerGroup * kGroupBytes; x < right;
         x += kPixelsPerGroup, offset += kGroupBytes) {
      // Two groups at once where both lie whole inside the mask and the
      // frame: most of a numeral's rectangle is either empty or fully inked.
      if (x + 2 * kPixelsPerGroup <= right && row3 + offset + 2 * kGroupBytes <= maskEnd) {
        const uint64_t pair0 = ReadPair(row0 + offset);
        const uint64_t pair1 = ReadPair(row1 + offset);
        const uint64_t pair2 = ReadPair(row2 + offset);
        const uint64_t pair3 = ReadPair(row3 + offset);
        if ((pair0 | pair1 | pair2 | pair3) == 0) {
          x += kPixelsPerGroup;
          offset += kGroupBytes;
          continue;
        }
        if ((pair0 & pair1 & pair2 & pair3) == ~uint64_t{0}) {
          FillCovered(outputRow + static_cast<std::ptrdiff_t>(kBytesPerPixel) * x, 2 * kPixelsPerGroup, fullPixel);
          x += kPixelsPerGroup;
          offset += kGroupBytes;
          continue;
        }
      }
      const uint32_t bits0 = ReadGroup(row0 + offset, maskEnd);
      const uint32_t bits1 = ReadGroup(row1 + offset, maskEnd);
      const uint32_t bits2 = ReadGroup(row2 + offset, maskEnd);
      const uint32_t bits3 = ReadGroup(row3 + offset, maskEnd);
      if ((bits0 | bits1 | bits2 | bits3) == 0) continue;
      const int32_t pixels = width - x < kPixelsPerGroup ? width - x : kPixelsPerGroup;
      uint8_t* pixel = outputRow + static_cast<std::ptrdiff_t>(kBytesPerPixel) * x;
      if ((bits0 & bits1 & bits2 & bits3) == 0xFFFFFFFFu && pixels == kPixelsPerGroup) {
        FillCovered(pixel, kPixelsPerGroup, fullPixel);
        continue;
      }
      // Set bits of each pixel's four nibbles, summed a byte a pixel: even
      // holds pixels 1, 3, 5, 7 and odd pixels 0, 2, 4, 6 (low byte last pixel).
      const uint32_t even = NibbleCounts(bits0) + NibbleCounts(bits1) + NibbleCounts(bits2) + NibbleCounts(bits3);
      const uint32_t odd =
          NibbleCounts(bits0 >> 4) + NibbleCounts(bits1 >> 4) + NibbleCounts(bits2 >> 4) + NibbleCounts(bits3 >> 4);
      for (int32_t i = 0, shift = 28; i < pixels; ++i, shift -= 4, pixel += kBytesPerPixel) {
        const uint32_t k = ((shift & 4) != 0 ? odd >> (shift - 4) : even >> shift) & 0xFFu;
        if (k == 0) continue;
        const CoverageEntry& entry = table[k];
        pixel[0] = static_cast<uint8_t>((entry.blue + pixel[0] * uint32_t{entry.inverse}) >> 8);
        pixel[1] = static_cast<uint8_t>((entry.green + pixel[1] * uint32_t{entry.inverse}) >> 8);
        pixel[2] = static_cast<uint8_t>((entry.red + pixel[2] * uint32_t{entry.inverse}) >> 8);
      }
    }
  }
}

}  // namespace strobane
