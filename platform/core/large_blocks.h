// Large memory blocks (frames, masks, scratch bitmaps) handed back to a small
// shared free list instead of the system. A render asks for blocks of the same
// few sizes over and over; fresh ones come as untouched pages that fault one
// by one, and under many threads each such fault serialises on the process's
// address space.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform_memory {

// Blocks smaller than this go straight to the allocator, which reuses them
// well enough. The one-bit bitmap a 1080p frame's artwork is scaled into
// (just under 1 MiB) is above it: the allocator maps each such block afresh.
constexpr size_t kLargeBlockBytes = size_t{512} << 10;
// The free list holds at most two of the largest blocks it was given, and
// at least this much (two 1080p frames); beyond it a freed block goes back
// to the system. A render's threads find their frames there, and an
// editor's export holds no more than it draws at once: a fixed 64 MiB cost
// a 1080p export 60 MiB and no time, and 16 MiB slowed a 4K render 16 %.
constexpr size_t kKeptBytesLimit = size_t{16} << 20;
// Blocks larger than this (a frame above 4K) are never kept.
constexpr size_t kLargestKeptBlock = size_t{64} << 20;

// 'bytes' of memory aligned to 16 bytes, contents undefined; null when there
// is none. A recycled block of exactly this size is taken first.
uint8_t* AllocateBlock(size_t bytes);
// Gives back a block from AllocateBlock of the same size (null is ignored).
void ReleaseBlock(uint8_t* block, size_t bytes);
// Frees every waiting block (for tests and for hosts that want it back).
void TrimBlocks();
// Bytes now waiting in the free list.
size_t KeptBlockBytes();
// The most bytes the free list now holds.
size_t KeptBytesLimit();
// False where blocks always go back to the system (under the address
// sanitizer, so that it still sees every use after release).
bool RecyclesBlocks();

// One block, given back when this goes. Empty when default-made or when
// there was no memory.
class Block {
 public:
  Block() = default;
  explicit Block(size_t bytes) : data_(AllocateBlock(bytes)), bytes_(bytes) {}
  ~Block() { ReleaseBlock(data_, bytes_); }
  Block(Block&& other) noexcept : data_(other.data_), bytes_(other.bytes_) { other.data_ = nullptr; }
  Block& operator=(Block&& other) noexcept {
    if (this != &other) {
      ReleaseBlock(data_, bytes_);
      data_ = other.data_;
      bytes_ = other.bytes_;
      other.data_ = nullptr;
    }
    return *this;
  }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;

  uint8_t* get() const { return data_; }
  explicit operator bool() const { return data_ != nullptr; }

 private:
  uint8_t* data_ = nullptr;
  size_t bytes_ = 0;
};

}  // namespace platform_memory
