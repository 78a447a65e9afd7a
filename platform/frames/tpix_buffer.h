// The frame buffer behind a TPix handle, shared by the tpix functions, the
// creator suite and the frame cache.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/large_blocks.h"
#include "frames/tpix.h"

namespace tpix {

using PixelMemory = platform_memory::Block;

struct TPixBuffer {
  TPixRecord record;  // first member: a handle is the address of the buffer
  std::atomic<int32_t> references{1};
  std::atomic<int32_t> locks{0};
  std::atomic<uint32_t> aspect{TPIX_SQUARE_PIXELS};
  size_t byteSize = 0;  // bytes of pixel or data memory
  PixelMemory memory;
};
static_assert(offsetof(TPixBuffer, record) == 0);

// How a new buffer's memory starts out (kNone: as it comes, for a buffer
// about to be overwritten whole).
enum class Fill { kZero, kPattern, kNone };

// Raw data memory starts with this byte, so a reader that forgets to clear
// it sees noise rather than a plausible empty mask.
constexpr uint8_t kRawFillByte = 0xA5;

// Every handle comes from a TPixBuffer, so the record sits at the buffer's
// own (full) alignment.
inline TPixBuffer* BufferOf(TPixHandle handle) {
  void* address = handle;
  return static_cast<TPixBuffer*>(address);
}

// A frame of the bounds' size with one reference; null on negative size, a
// size whose memory cannot be addressed, allocation failure, or a failure
// armed with tpixFailNthCreation.
TPixBuffer* CreateFrame(const TRect& bounds, Fill fill);
// A one-row frame of ceil(bytes / 4) pixels: its data area holds at least
// 'bytes' bytes and every tpix function on it stays inside the memory.
TPixBuffer* CreateRawBuffer(uint32_t bytes);

size_t ByteSize(TPixHandle frame);

// A new frame of the same bounds, pixels and aspect, with one reference;
// null when there is no memory for it.
TPixHandle Duplicate(TPixHandle frame);

// Counters shared with the suites.
enum class Counter { kFills, kCopies, kFinds, kHits, kAdds, kRawBuffers };
void Count(Counter counter);

}  // namespace tpix
