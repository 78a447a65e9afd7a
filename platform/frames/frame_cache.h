// The host's frame cache: frames under text keys, least recently used
// entries evicted when the stored bytes pass a budget.
#pragma once
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "frames/tpix.h"

namespace tpix {

class FrameCache {
 public:
  explicit FrameCache(uint64_t budgetBytes);
  FrameCache(const FrameCache&) = delete;
  FrameCache& operator=(const FrameCache&) = delete;
  ~FrameCache();

  // Stores a copy of the frame under a copy of the key, replacing and
  // releasing any frame held under that key, so the caller may go on using
  // its frame. False (nothing stored) when key or frame is null or there is
  // no memory for the copy.
  bool Add(const char* key, TPixHandle frame);
  // The frame under the key with one new reference for the caller, now the
  // most recently used; null when there is none.
  TPixHandle Find(const char* key);
  bool Remove(const char* key);
  void Flush();
  void SetBudget(uint64_t bytes);  // evicts down to the new budget
  uint64_t Budget() const;
  int32_t EntryCount() const;
  uint64_t Bytes() const;

 private:
  struct Entry {
    std::string key;
    TPixHandle frame;
    uint64_t bytes;
  };
  using Entries = std::list<Entry>;  // front: most recently used

  // Moves least recently used entries to 'released' until the bytes fit the
  // budget; 'keep' (the entry just added) is never taken.
  void EvictLocked(const Entry* keep, std::vector<TPixHandle>& released);
  void EraseLocked(Entries::iterator entry, std::vector<TPixHandle>& released);

  mutable std::mutex mutex_;
  Entries entries_;
  std::unordered_map<std::string, Entries::iterator> index_;
  uint64_t budget_;
  uint64_t bytes_ = 0;
};

// The host's one cache, shared by the cache suite and the tpixCache functions.
FrameCache& HostFrameCache();

// Default budget: 1 GiB with 64-bit addresses, 256 MiB with 32-bit.
constexpr uint64_t kDefaultCacheBudget = sizeof(void*) >= 8 ? (uint64_t{1} << 30) : (uint64_t{256} << 20);

}  // namespace tpix
