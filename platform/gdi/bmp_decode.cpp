/*
 * Parses a one-bit BMP file or bare DIB held in memory and builds a Bitmap in which set bits mark
 * the pixels whose palette entry is white. The header fields are read first and checked against
 * the given size, so that the palette and pixel reads that follow stay inside the data. Rows are
 * then converted one at a time, because stored rows are padded to 32 bits and may run bottom to
 * top, while Bitmap rows are padded to 16 bits and run top to bottom.
 */
#include "gdi/bmp_decode.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace gdi {

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kFilePixelOffsetAt = 10;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kUncompressed = 0;
constexpr uint32_t kOneBitColours = 2;
constexpr size_t kPaletteEntryBytes = 4;  // blue, green, red, unused

// Little-endian fields; the data need not be aligned.
uint32_t Read32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool IsWhite(const uint8_t* entry) { return entry[0] == 0xFF && entry[1] == 0xFF && entry[2] == 0xFF; }

}  // namespace

std::unique_ptr<Bitmap> DecodeOneBitBmp(const void* data, size_t size) {
  if (!data) return nullptr;
  const auto* bytes = static_cast<const uint8_t*>(data);
  size_t filePixelOffset = 0;
  if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
    if (size < kFileHeaderBytes) return nullptr;
    filePixelOffset = Read32(bytes + kFilePixelOffsetAt);
    bytes += kFileHeaderBytes;
    size -= kFileHeaderBytes;
  }
  if (size < kInfoHeaderBytes) return nullptr;
  const uint32_t headerBytes = Read32(bytes);
  const auto width = static_cast<int32_t>(Read32(bytes + 4));
  const auto storedHeight = static_cast<int32_t>(Read32(bytes + 8));
  const uint16_t planes = Read16(bytes + 12);
  const uint16_t bitCount = Read16(bytes + 14);
  const uint32_t compression = Read32(bytes + 16);
  uint32_t colours = Read32(bytes + 32);
  // The minimum int32 height is refused because negating it below would overflow. Headers longer
  // than 40 bytes pass, and their extra fields are skipped.
  if (headerBytes < kInfoHeaderBytes || headerBytes > size || planes != 1 || bitCount != 1 ||
      compression != kUncompressed || width <= 0 || storedHeight == 0 ||
      storedHeight == std::numeric_limits<int32_t>::min() || colours > kOneBitColours) {
    return nullptr;
  }
  if (colours == 0) colours = kOneBitColours;
  const bool bottomUp = storedHeight > 0;
  const int32_t height = bottomUp ? storedHeight : -storedHeight;

  const uint64_t paletteEnd = uint64_t{headerBytes} + colours * kPaletteEntryBytes;
  // The file header's pixel offset counts from the start of the file.
  uint64_t pixelOffset = paletteEnd;
  // With a 40-byte header and two colours the palette ends at 48, so a file offset of 62 gives 62
  // - 14 = 48. A smaller offset, or none, falls back to the palette's end.
  if (filePixelOffset >= kFileHeaderBytes + paletteEnd) pixelOffset = filePixelOffset - kFileHeaderBytes;
  const uint64_t rowBytes = ((uint64_t(width) + 31) / 32) * 4;
  if (paletteEnd > size || pixelOffset + rowBytes * uint64_t(height) > size) return nullptr;
  // GetBitmapBits reports the byte count as a LONG, so a larger bitmap is refused here too.
  if (uint64_t(OneBitStride(width)) * uint64_t(height) > uint64_t(std::numeric_limits<int32_t>::max())) {
    return nullptr;
  }

  const uint8_t* palette = bytes + headerBytes;
  const bool zeroIsWhite = IsWhite(palette);
  const bool oneIsWhite = colours > 1 && IsWhite(palette + kPaletteEntryBytes);

  auto bitmap = std::make_unique<Bitmap>(width, height);
  uint8_t* target = bitmap->WritableBits();
  if (!target) return nullptr;
  const int32_t stride = bitmap->stride();
  const auto usedBytes = static_cast<int32_t>((width + 7) / 8);
  // Width 10 uses 2 bytes and shifts by 6, giving 0xC0, which keeps two columns. Width 8 shifts by
  // 0 and keeps the whole byte.
  const auto lastMask = static_cast<uint8_t>(0xFFu << ((8 - width % 8) % 8));
  for (int32_t y = 0; y < height; ++y) {
    const int32_t stored = bottomUp ? height - 1 - y : y;
    const uint8_t* in = bytes + pixelOffset + uint64_t(stored) * rowBytes;
    uint8_t* out = target + static_cast<size_t>(y) * static_cast<size_t>(stride);
    for (int32_t b = 0; b < usedBytes; ++b) {
      // Index 0 selects entry 0, index 1 entry 1.
      out[b] = static_cast<uint8_t>((zeroIsWhite ? ~in[b] : 0) | (oneIsWhite ? in[b] : 0));
    }
    out[usedBytes - 1] &= lastMask;  // padding stays 0
  }
  return bitmap;
}

}  // namespace gdi
