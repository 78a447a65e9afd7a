// Bit spans within a row of one-bit pixels, most significant bit leftmost
// (internal to platform/gdi).
#pragma once
#include <cstdint>
#include <cstring>

namespace gdi {

// The bits of columns [first, end) that fall in byte b (first < end).
inline uint8_t SpanMask(int64_t byte, int64_t first, int64_t end) {
  const int64_t lo = byte * 8 > first ? 0 : first - byte * 8;
  const int64_t hi = byte * 8 + 8 < end ? 8 : end - byte * 8;
  return static_cast<uint8_t>((0xFFu >> lo) & (0xFFu << (8 - hi)));
}

// Sets columns [first, end) of the row to value, leaving the rest.
inline void FillBitSpan(uint8_t* row, int64_t first, int64_t end, bool value) {
  if (first >= end) return;
  const int64_t firstByte = first >> 3;
  const int64_t lastByte = (end - 1) >> 3;
  const uint8_t fill = value ? 0xFF : 0x00;
  for (int64_t b : {firstByte, lastByte}) {
    const uint8_t mask = SpanMask(b, first, end);
    row[b] = static_cast<uint8_t>((row[b] & ~mask) | (fill & mask));
  }
  if (lastByte > firstByte + 1) std::memset(row + firstByte + 1, fill, static_cast<size_t>(lastByte - firstByte - 1));
}

// Copies columns [first, end) from a row built at the same column positions.
inline void CopyBitSpan(uint8_t* row, const uint8_t* from, int64_t first, int64_t end) {
  if (first >= end) return;
  const int64_t firstByte = first >> 3;
  const int64_t lastByte = (end - 1) >> 3;
  for (int64_t b : {firstByte, lastByte}) {
    const uint8_t mask = SpanMask(b, first, end);
    row[b] = static_cast<uint8_t>((row[b] & ~mask) | (from[b] & mask));
  }
  if (lastByte > firstByte + 1)
    std::memcpy(row + firstByte + 1, from + firstByte + 1, static_cast<size_t>(lastByte - firstByte - 1));
}

}  // namespace gdi
