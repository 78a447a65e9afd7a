// Creation, reference counting and the plain accessors of TPix frames.
#include "frames/tpix_buffer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

// Makes frame buffers, counts their references and gives access to their fields. Frames, raw
// buffers and duplicates all pass through CreateFrame, which checks the bounds and works out the
// sizes, and then Create, which allocates, fills and counts. The caller receives the address of
// the record at the front of the buffer, and BufferOf turns it back to reach the counts and aspect
// behind it. The buffer lives until tpixDispose drops its last reference. Live count, armed
// failure and counters are process-wide atomics, so no lock is taken.
static_assert(offsetof(TPixRecord, bounds) == 0);
static_assert(offsetof(TPixRecord, rowbytes) == 16);
static_assert(offsetof(TPixRecord, pixels) == 24);

namespace tpix {
namespace {

constexpr int64_t kRowAlignment = 16;

std::atomic<int32_t> liveCount{0};
std::atomic<int32_t> creationsUntilFailure{0};  // 0: no failure armed

struct AtomicCounters {
  std::atomic<int64_t> created{0};
  std::atomic<int64_t> fills{0};
  std::atomic<int64_t> copies{0};
  std::atomic<int64_t> cacheFinds{0};
  std::atomic<int64_t> cacheHits{0};
  std::atomic<int64_t> cacheAdds{0};
  std::atomic<int64_t> rawBuffers{0};
};
AtomicCounters counters;

std::atomic<int64_t>& CounterFor(Counter counter) {
  switch (counter) {
    case Counter::kFills: return counters.fills;
    case Counter::kCopies: return counters.copies;
    case Counter::kFinds: return counters.cacheFinds;
    case Counter::kHits: return counters.cacheHits;
    case Counter::kAdds: return counters.cacheAdds;
    case Counter::kRawBuffers: return counters.rawBuffers;
  }
  return counters.created;
}

// Counts one creation down towards an armed failure; true when this is it.
bool CreationFails() {
  // A failed exchange reloads remaining, so racing creations each take a different count and just
  // one moves it from 1 to 0. Armed with 2, the first creation leaves 1 and succeeds, the second
  // leaves 0 and fails, and later ones find nothing armed.
  int32_t remaining = creationsUntilFailure.load();
  while (remaining > 0) {
    if (creationsUntilFailure.compare_exchange_weak(remaining, remaining - 1)) return remaining == 1;
  }
  return false;
}

// Rounds up in 64 bits: width 5 needs 20 bytes and gets (20 + 15) / 16 * 16 = 32.
int64_t AlignedRowBytes(int64_t width) { return (4 * width + kRowAlignment - 1) / kRowAlignment * kRowAlignment; }

// Row starts stay 16-byte aligned: rows are whole multiples of that and the
// blocks start on it.
PixelMemory Allocate(size_t bytes) { return PixelMemory(bytes); }

TPixBuffer* Create(const TRect& bounds, int64_t rowBytes, size_t byteSize, Fill fill) {
  // Comes before allocation, so a creation that then runs out of memory has still used up a count;
  // bounds refused by CreateFrame have not.
  if (CreationFails()) return nullptr;
  PixelMemory memory;
  if (byteSize > 0) {
    memory = Allocate(byteSize);
    if (!memory) return nullptr;
    if (fill != Fill::kNone) std::memset(memory.get(), fill == Fill::kZero ? 0 : kRawFillByte, byteSize);
  }
  auto* buffer = new (std::nothrow) TPixBuffer;
  if (buffer == nullptr) return nullptr;
  buffer->record.bounds = bounds;
  buffer->record.rowbytes = static_cast<int32_t>(rowBytes);
  buffer->record.reserved = 0;
  // The address is read before the move below, while the local holder still owns the block.
  buffer->record.pixels = memory.get();
  buffer->byteSize = byteSize;
  buffer->memory = std::move(memory);
  liveCount.fetch_add(1);
  counters.created.fetch_add(1);
  return buffer;
}

}  // namespace

TPixBuffer* CreateFrame(const TRect& bounds, Fill fill) {
  // Widened first, since right - left can exceed 32 bits when the edges have opposite signs.
  const int64_t width = int64_t{bounds.right} - bounds.left;
  const int64_t height = int64_t{bounds.bottom} - bounds.top;
  if (width < 0 || height < 0) return nullptr;
  const int64_t rowBytes = AlignedRowBytes(width);
  if (rowBytes > std::numeric_limits<int32_t>::max()) return nullptr;
  // rowBytes < 2^31 and height < 2^32, so the product fits 64 bits.
  const uint64_t byteSize = static_cast<uint64_t>(rowBytes) * static_cast<uint64_t>(height);
  if (byteSize > std::numeric_limits<size_t>::max() / 2) return nullptr;
  return Create(bounds, rowBytes, static_cast<size_t>(byteSize), fill);
}

TPixBuffer* CreateRawBuffer(uint32_t bytes) {
  // 5 bytes become 2 pixels in a 16-byte row. Zero bytes give a valid handle with null pixels, and
  // above 2147483632 bytes the aligned row no longer fits int32, so CreateFrame answers null.
  const int32_t width =
      static_cast<int32_t>(std::min<uint64_t>((uint64_t{bytes} + 3) / 4, std::numeric_limits<int32_t>::max()));
  const TRect bounds{0, 0, width, 1};
  TPixBuffer* buffer = CreateFrame(bounds, Fill::kPattern);
  if (buffer != nullptr) counters.rawBuffers.fetch_add(1);
  return buffer;
}

size_t ByteSize(TPixHandle frame) { return frame != nullptr ? BufferOf(frame)->byteSize : 0; }

// The frame must not be null. The copy starts with its own single reference and no locks, whatever
// the source has.
TPixHandle Duplicate(TPixHandle frame) {
  TPixBuffer* copy = CreateFrame(frame->bounds, Fill::kNone);
  if (copy == nullptr) return nullptr;
  // Equal bounds give equal rowbytes, so the memory copies as one block.
  if (copy->byteSize > 0) std::memcpy(copy->memory.get(), frame->pixels, copy->byteSize);
  copy->aspect.store(BufferOf(frame)->aspect.load());
  return &copy->record;
}

void Count(Counter counter) { CounterFor(counter).fetch_add(1, std::memory_order_relaxed); }

}  // namespace tpix

using tpix::BufferOf;

extern "C" {

TPixHandle tpixNew(const TRect* bounds) {
  if (bounds == nullptr) return nullptr;
  tpix::TPixBuffer* buffer = tpix::CreateFrame(*bounds, tpix::Fill::kZero);
  return buffer != nullptr ? &buffer->record : nullptr;
}

void tpixDispose(TPixHandle frame) {
  if (frame == nullptr) return;
  tpix::TPixBuffer* buffer = BufferOf(frame);
  // fetch_sub returns the old value, so 1 means this call dropped the last reference.
  // Acquire-release ordering makes other threads' earlier use of the buffer finish before the
  // delete.
  if (buffer->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    delete buffer;
    tpix::liveCount.fetch_sub(1);
  }
}

void tpixAddRef(TPixHandle frame) {
  // Relaxed is enough because the caller must already hold a reference, which keeps the buffer
  // alive.
  if (frame != nullptr) BufferOf(frame)->references.fetch_add(1, std::memory_order_relaxed);
}

void tpixLockPixels(TPixHandle frame) {
  if (frame != nullptr) BufferOf(frame)->locks.fetch_add(1);
}

void tpixUnlockPixels(TPixHandle frame) {
  if (frame == nullptr) return;
  // An unlock without a lock is ignored rather than driving the count negative.
  std::atomic<int32_t>& locks = BufferOf(frame)->locks;
  int32_t current = locks.load();
  while (current > 0 && !locks.compare_exchange_weak(current, current - 1)) {
  }
}

void* tpixGetPixels(TPixHandle frame) { return frame != nullptr ? frame->pixels : nullptr; }

int32_t tpixGetRowbytes(TPixHandle frame) { return frame != nullptr ? frame->rowbytes : 0; }

uint32_t tpixGetPixelAspectRatio(TPixHandle frame) { return frame != nullptr ? BufferOf(frame)->aspect.load() : 0; }

void tpixSetPixelAspectRatio(TPixHandle frame, uint32_t packed) {
  if (frame != nullptr) BufferOf(frame)->aspect.store(packed);
}

int32_t tpixIsShared(TPixHandle frame) {
  // Acquire: a reader's last use comes before the release of its reference.
  return frame != nullptr && BufferOf(frame)->references.load(std::memory_order_acquire) > 1 ? 1 : 0;
}

int32_t tpixLiveCount(void) { return tpix::liveCount.load(); }

void tpixGetCounters(TPixCounters* out) {
  if (out == nullptr) return;
  out->created = tpix::counters.created.load();
  out->fills = tpix::counters.fills.load();
  out->copies = tpix::counters.copies.load();
  out->cacheFinds = tpix::counters.cacheFinds.load();
  out->cacheHits = tpix::counters.cacheHits.load();
  out->cacheAdds = tpix::counters.cacheAdds.load();
  out->rawBuffers = tpix::counters.rawBuffers.load();
}

// Leaves the live count and any armed failure alone. Counters are cleared one by one, so counts
// made meanwhile may survive in some.
void tpixResetCounters(void) {
  for (auto* counter :
       {&tpix::counters.created, &tpix::counters.fills, &tpix::counters.copies, &tpix::counters.cacheFinds,
        &tpix::counters.cacheHits, &tpix::counters.cacheAdds, &tpix::counters.rawBuffers}) {
    counter->store(0);
  }
}

void tpixFailNthCreation(int32_t n) { tpix::creationsUntilFailure.store(n > 0 ? n : 0); }

}  // extern "C"
