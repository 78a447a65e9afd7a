// The host's frame cache: frames under text keys, least recently used
// entries evicted when the stored bytes pass a budget.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <thread>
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

  // Keeps a reference to the frame under a copy of the key, replacing and
  // releasing any frame held under that key. The frame is the cache's from
  // then on: its pixels must not change while the cache shares it. False
  // (nothing stored) when key or frame is null.
  bool Add(const char* key, TPixHandle frame);
  // The frame under the key with one new reference for the caller, now the
  // most recently used; null when there is none.
  //
  // A miss is taken as the start of making that frame: until the missing
  // thread adds it (or kMissWait passes), another thread asking for the same
  // key waits for it instead of making the same frame again at the same
  // time. The thread that missed is never kept waiting by its own miss.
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

  struct Miss {
    std::thread::id maker;
    std::chrono::steady_clock::time_point until;
  };
  // Waits while another thread is making the key's frame; the lock is held.
  void AwaitMakerLocked(std::unique_lock<std::mutex>& lock, const std::string& key);
  void ForgetMissLocked(const std::string& key);

  mutable std::mutex mutex_;
  std::condition_variable made_;
  std::unordered_map<std::string, Miss> misses_;
  Entries entries_;
  std::unordered_map<std::string, Entries::iterator> index_;
  uint64_t budget_;
  uint64_t bytes_ = 0;
};

// How long a miss keeps other threads waiting for its frame at most: longer
// than making any frame takes, short enough that a miss never followed by
// an add costs little.
constexpr std::chrono::milliseconds kMissWait{200};

// The host's one cache, shared by the cache suite and the tpixCache functions.
FrameCache& HostFrameCache();

// Default budget: 1 GiB with 64-bit addresses, 256 MiB with 32-bit.
constexpr uint64_t kDefaultCacheBudget = sizeof(void*) >= 8 ? (uint64_t{1} << 30) : (uint64_t{256} << 20);

}  // namespace tpix
