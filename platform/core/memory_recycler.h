// Pixel-sized memory blocks handed out and taken back by size, so that a
// caller that redraws often reuses blocks instead of going to the allocator.
#pragma once
#include <cstddef>
#include <cstdint>

namespace moxcore::utility {

class MemoryRecycler {
 public:
  // At least 'requested' bytes; the size actually given is written to
  // 'given'. Throws std::bad_alloc when memory cannot be had.
  static void* Allocate(size_t requested, size_t& given);
  // Takes back a block from Allocate with the size it gave; null ignored.
  static void Recycle(void* block, size_t given);

  // ---- for hosts and tests ----
  struct Counters {
    int64_t allocations;  // successful Allocate calls
    int64_t recycles;     // Recycle calls with a block
    int64_t outstanding;  // blocks handed out and not yet recycled
  };
  static Counters GetCounters();
  // The n-th Allocate from now (counting from 1) fails; 0 turns failing off.
  static void FailNthAllocation(int32_t n);
  // Frees the blocks kept for reuse.
  static void Purge();
};

}  // namespace moxcore::utility
