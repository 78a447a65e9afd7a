#include "core/large_blocks.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace platform_memory {
namespace {

// Under the address sanitizer every block is the allocator's own, so that a
// use after release is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif
#else
constexpr bool kRecycle = true;
#endif

constexpr size_t kAlignment = 16;

size_t Rounded(size_t bytes) { return (bytes + kAlignment - 1) / kAlignment * kAlignment; }

// Small pages, not huge ones. Measured on renders that follow an idle spell,
// as a renderer's usually do: a fresh huge page is zeroed whole on first
// touch, and there it cost more than the small pages a frame actually
// touches (a 1080p render on one thread took 0.26 s against 0.19 s); huge
// pages won only back to back, by 8 %.
constexpr size_t kPage = 4096;

size_t MappedSize(size_t size) { return (size + kPage - 1) / kPage * kPage; }

uint8_t* MapBlock(size_t size) {
  if (size > SIZE_MAX - kPage) return nullptr;
  void* area = mmap(nullptr, MappedSize(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return area == MAP_FAILED ? nullptr : static_cast<uint8_t*>(area);
}

void UnmapBlock(uint8_t* block, size_t size) { munmap(block, MappedSize(size)); }

bool IsLarge(size_t size) { return kRecycle && size >= kLargeBlockBytes; }

void FreeBlock(uint8_t* block, size_t size) {
  if (IsLarge(size)) {
    UnmapBlock(block, size);
  } else {
    std::free(block);
  }
}

struct FreeList {
  std::mutex mutex;
  std::vector<std::pair<uint8_t*, size_t>> blocks;  // newest last
  size_t bytes = 0;
  size_t largest = 0;  // the largest block given since the last trim

  size_t Limit() const { return std::max(kKeptBytesLimit, 2 * largest); }
};

FreeList& Blocks() {
  // Never destroyed: blocks may be released by other libraries' destructors
  // at exit.
  static FreeList* list = new FreeList;
  return *list;
}

}  // namespace

uint8_t* AllocateBlock(size_t bytes) {
  const size_t size = Rounded(bytes ? bytes : 1);
  if (IsLarge(size)) {
    FreeList& list = Blocks();
    std::lock_guard<std::mutex> lock(list.mutex);
    for (size_t i = list.blocks.size(); i-- > 0;) {
      if (list.blocks[i].second != size) continue;
      uint8_t* block = list.blocks[i].first;
      list.blocks.erase(list.blocks.begin() + static_cast<std::ptrdiff_t>(i));
      list.bytes -= size;
      return block;
    }
  }
  if (IsLarge(size)) return MapBlock(size);
  return static_cast<uint8_t*>(std::aligned_alloc(kAlignment, size));
}

void ReleaseBlock(uint8_t* block, size_t bytes) {
  if (block == nullptr) return;
  const size_t size = Rounded(bytes ? bytes : 1);
  if (IsLarge(size) && size <= kLargestKeptBlock) {
    FreeList& list = Blocks();
    std::unique_lock<std::mutex> lock(list.mutex);
    list.largest = std::max(list.largest, size);
    // Make room by dropping the oldest blocks, which are the likeliest to be
    // of a size no longer asked for.
    std::vector<std::pair<uint8_t*, size_t>> dropped;
    while (list.bytes + size > list.Limit() && !list.blocks.empty()) {
      dropped.push_back(list.blocks.front());
      list.bytes -= list.blocks.front().second;
      list.blocks.erase(list.blocks.begin());
    }
    list.blocks.emplace_back(block, size);
    list.bytes += size;
    lock.unlock();
    for (auto& old : dropped) UnmapBlock(old.first, old.second);
    return;
  }
  FreeBlock(block, size);
}

void TrimBlocks() {
  std::vector<std::pair<uint8_t*, size_t>> dropped;
  {
    FreeList& list = Blocks();
    std::lock_guard<std::mutex> lock(list.mutex);
    dropped.swap(list.blocks);
    list.bytes = 0;
    list.largest = 0;
  }
  for (auto& old : dropped) UnmapBlock(old.first, old.second);
}

size_t KeptBlockBytes() {
  FreeList& list = Blocks();
  std::lock_guard<std::mutex> lock(list.mutex);
  return list.bytes;
}

size_t KeptBytesLimit() {
  FreeList& list = Blocks();
  std::lock_guard<std::mutex> lock(list.mutex);
  return list.Limit();
}

bool RecyclesBlocks() { return kRecycle; }

}  // namespace platform_memory
