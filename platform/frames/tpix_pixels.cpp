// Filling and copying the pixels of TPix frames.
#include <algorithm>
#include <cstring>

#include "frames/tpix_buffer.h"

namespace {

int32_t Width(const TPixRecord& record) { return record.bounds.right - record.bounds.left; }
int32_t Height(const TPixRecord& record) { return record.bounds.bottom - record.bounds.top; }

// Memory row of a picture row: the picture's top row is the highest in memory.
uint8_t* MemoryRow(const TPixRecord& record, int32_t pictureRow) {
  return static_cast<uint8_t*>(record.pixels) +
         static_cast<ptrdiff_t>(record.rowbytes) * (Height(record) - 1 - pictureRow);
}

// 'count' copies of the 4-byte pixel 'word' from 'to' on: 16 bytes a store
// through a pair of 64-bit words, the odd pixels at the end on their own.
void FillWords(uint8_t* to, size_t count, uint32_t word) {
  const uint64_t pair = uint64_t{word} | uint64_t{word} << 32;
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    std::memcpy(to + 4 * i, &pair, sizeof pair);
    std::memcpy(to + 4 * i + 8, &pair, sizeof pair);
  }
  for (; i < count; ++i) std::memcpy(to + 4 * i, &word, sizeof word);
}

}  // namespace

extern "C" {

void tpixFillRect(TPixHandle frame, const TRect* rect, uint32_t colour) {
  tpix::Count(tpix::Counter::kFills);
  if (frame == nullptr || frame->pixels == nullptr) return;
  const TRect& bounds = frame->bounds;
  const TRect area = rect != nullptr ? *rect : bounds;
  // The rectangle is in the frame's own coordinates; clip it to the bounds.
  const int32_t left = std::max(area.left, bounds.left) - bounds.left;
  const int32_t right = std::min(area.right, bounds.right) - bounds.left;
  const int32_t top = std::max(area.top, bounds.top) - bounds.top;
  const int32_t bottom = std::min(area.bottom, bounds.bottom) - bounds.top;
  if (left >= right || top >= bottom) return;

  // The one conversion from a colour word (red in byte 0) to pixel bytes.
  const uint8_t pixel[4] = {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                            static_cast<uint8_t>(colour), 0};
  // The first row pixel by pixel in words the compiler stores many at a
  // time; every other row is a copy of it.
  uint32_t word;
  std::memcpy(&word, pixel, sizeof word);
  uint8_t* const first = MemoryRow(*frame, top) + 4 * static_cast<ptrdiff_t>(left);
  const size_t count = static_cast<size_t>(right - left);
  FillWords(first, count, word);
  for (int32_t y = top + 1; y < bottom; ++y)
    std::memcpy(MemoryRow(*frame, y) + 4 * static_cast<ptrdiff_t>(left), first, 4 * count);
}

int32_t tpixStraightCopy(TPixHandle source, TPixHandle destination) {
  tpix::Count(tpix::Counter::kCopies);
  if (source == nullptr || destination == nullptr) return 1;
  const int32_t width = Width(*source);
  const int32_t height = Height(*source);
  if (width != Width(*destination) || height != Height(*destination)) return 1;
  if (source == destination || width == 0 || height == 0) return 0;
  const auto* from = static_cast<const uint8_t*>(source->pixels);
  auto* to = static_cast<uint8_t*>(destination->pixels);
  const size_t rowBytes = 4 * static_cast<size_t>(width);
  for (int32_t y = 0; y < height; ++y) {
    std::memmove(to + static_cast<ptrdiff_t>(destination->rowbytes) * y,
                 from + static_cast<ptrdiff_t>(source->rowbytes) * y, rowBytes);
  }
  return 0;
}

}  // extern "C"
