/*
 * Hands out 64-byte-aligned blocks and keeps the most recently returned ones, so that a later
 * request can be met without the allocator. Allocate rounds the request up, takes the tightest
 * kept fit or makes a new block, and reports the size given. The caller must pass that same size
 * to Recycle, because later matches rely on it. One mutex guards the kept list, the counters and
 * the failure countdown, while block memory itself is obtained and freed outside it.
 */
#include "core/memory_recycler.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

namespace moxcore::utility {

namespace {

constexpr size_t kGranule = 64;    // sizes are rounded up to this
constexpr size_t kKeptBlocks = 8;  // recycled blocks kept for reuse
constexpr std::align_val_t kAlignment{64};

struct Block {
  void* address;
  size_t size;
};

struct RecyclerState {
  ~RecyclerState() {
    for (const Block& block : kept) ::operator delete(block.address, kAlignment);
  }
  std::mutex mutex;
  std::vector<Block> kept;
  MemoryRecycler::Counters counters{};
  int32_t failCountdown = 0;
};

RecyclerState& State() {
  static RecyclerState state;
  return state;
}

size_t RoundUp(size_t bytes) {
  // Keeps the addition below from wrapping round to a tiny size.
  if (bytes > SIZE_MAX - kGranule) throw std::bad_alloc();
  // 65 bytes become 128; the max lifts a request of 0 to 64.
  return std::max(kGranule, (bytes + kGranule - 1) / kGranule * kGranule);
}

}  // namespace

void* MemoryRecycler::Allocate(size_t requested, size_t& given) {
  RecyclerState& state = State();
  const size_t size = RoundUp(requested);
  {
    std::lock_guard lock(state.mutex);
    // Counted down before the kept list is searched, so a forced failure strikes even where a
    // block could be reused.
    if (state.failCountdown > 0 && --state.failCountdown == 0) throw std::bad_alloc();
    // The smallest kept block that is large enough, if any.
    auto best = state.kept.end();
    for (auto it = state.kept.begin(); it != state.kept.end(); ++it) {
      if (it->size >= size && (best == state.kept.end() || it->size < best->size)) best = it;
    }
    if (best != state.kept.end()) {
      const Block block = *best;
      state.kept.erase(best);
      ++state.counters.allocations;
      ++state.counters.outstanding;
      // May exceed the rounded request: with only a 256-byte block kept, a request for 100 bytes
      // is given 256.
      given = block.size;
      return block.address;
    }
  }
  void* address = ::operator new(size, kAlignment);
  std::lock_guard lock(state.mutex);
  // Reached only when operator new succeeded, so a throw leaves the counters as they were.
  ++state.counters.allocations;
  ++state.counters.outstanding;
  given = size;
  return address;
}

void MemoryRecycler::Recycle(void* block, size_t given) {
  if (block == nullptr) return;
  RecyclerState& state = State();
  Block evicted{nullptr, 0};
  {
    std::lock_guard lock(state.mutex);
    ++state.counters.recycles;
    --state.counters.outstanding;
    state.kept.push_back(Block{block, given});
    if (state.kept.size() > kKeptBlocks) {
      // The front is the block returned longest ago; it goes when a ninth arrives.
      evicted = state.kept.front();
      state.kept.erase(state.kept.begin());
    }
  }
  if (evicted.address != nullptr) ::operator delete(evicted.address, kAlignment);
}

MemoryRecycler::Counters MemoryRecycler::GetCounters() {
  std::lock_guard lock(State().mutex);
  return State().counters;
}

void MemoryRecycler::FailNthAllocation(int32_t n) {
  std::lock_guard lock(State().mutex);
  State().failCountdown = n > 0 ? n : 0;
}

void MemoryRecycler::Purge() {
  std::vector<Block> kept;
  {
    std::lock_guard lock(State().mutex);
    kept.swap(State().kept);
  }
  for (const Block& block : kept) ::operator delete(block.address, kAlignment);
}

}  // namespace moxcore::utility
