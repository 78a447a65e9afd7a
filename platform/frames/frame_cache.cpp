// The frame cache and the host-side functions that inspect it.
#include "frames/frame_cache.h"

#include "frames/tpix_buffer.h"

namespace tpix {
namespace {

// Releases references after the mutex is let go, so disposal never runs
// under the cache's lock.
void ReleaseAll(const std::vector<TPixHandle>& frames) {
  for (TPixHandle frame : frames) tpixDispose(frame);
}

}  // namespace

FrameCache::FrameCache(uint64_t budgetBytes) : budget_(budgetBytes) {}

FrameCache::~FrameCache() { Flush(); }

// The cache takes a reference of its own and the caller keeps his. The new entry goes to the front
// and replaces one with the same key.
bool FrameCache::Add(const char* key, TPixHandle frame) {
  if (key == nullptr || frame == nullptr) return false;
  std::vector<TPixHandle> released;
  // The frame itself, not a copy: a host that draws its next picture into a
  // frame the cache still holds takes a new frame first (tpixIsShared).
  tpixAddRef(frame);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string text(key);
    // The old entry must go first, because emplace would leave an existing key pointing at it.
    if (auto found = index_.find(text); found != index_.end()) EraseLocked(found->second, released);
    entries_.push_front(Entry{std::move(text), frame, ByteSize(frame)});
    // text was moved from above, so the key is read back from the entry.
    index_.emplace(entries_.front().key, entries_.begin());
    bytes_ += entries_.front().bytes;
    ForgetMissLocked(entries_.front().key);
    // The new entry is spared even when it alone is over budget: at a budget of 100, adding 150
    // bytes evicts the rest and leaves 150.
    EvictLocked(&entries_.front(), released);
  }
  made_.notify_all();
  ReleaseAll(released);
  return true;
}

// A miss records the calling thread as the key's maker. Other threads asking for that key then
// wait for its Add, up to kMissWait, and need not make the same frame again.
TPixHandle FrameCache::Find(const char* key) {
  if (key == nullptr) return nullptr;
  std::unique_lock<std::mutex> lock(mutex_);
  const std::string text(key);
  AwaitMakerLocked(lock, text);
  // Looked up only after the wait, which lets go of the lock and so lets entries come and go.
  auto found = index_.find(text);
  if (found == index_.end()) {
    misses_[text] = Miss{std::this_thread::get_id(), std::chrono::steady_clock::now() + kMissWait};
    return nullptr;
  }
  // The front is the latest used, so eviction from the back takes the least recently used.
  // Splicing keeps iterators valid, and the index needs no update.
  entries_.splice(entries_.begin(), entries_, found->second);
  TPixHandle frame = found->second->frame;
  // Taken under the lock; otherwise another thread could evict the frame and drop its last
  // reference first.
  tpixAddRef(frame);
  return frame;
}

void FrameCache::AwaitMakerLocked(std::unique_lock<std::mutex>& lock, const std::string& key) {
  // made_ is shared by all keys, so a wake-up may concern another one and the record is checked
  // again each time.
  for (;;) {
    auto miss = misses_.find(key);
    if (miss == misses_.end()) return;
    const auto now = std::chrono::steady_clock::now();
    // A maker that asks again must not wait for itself. After the deadline the record is dropped,
    // and the caller becomes the new maker if it misses too.
    if (miss->second.maker == std::this_thread::get_id() || now >= miss->second.until) {
      misses_.erase(miss);
      return;
    }
    // A copy: the entry goes when the frame is added, while this waits.
    const auto until = miss->second.until;
    made_.wait_until(lock, until);
  }
}

void FrameCache::ForgetMissLocked(const std::string& key) { misses_.erase(key); }

bool FrameCache::Remove(const char* key) {
  if (key == nullptr) return false;
  std::vector<TPixHandle> released;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = index_.find(key);
    if (found == index_.end()) return false;
    EraseLocked(found->second, released);
  }
  ReleaseAll(released);
  return true;
}

void FrameCache::Flush() {
  std::vector<TPixHandle> released;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Entry& entry : entries_) released.push_back(entry.frame);
    entries_.clear();
    index_.clear();
    // With the records gone, woken waiters stop waiting; the first to miss becomes the maker and
    // the others wait for it.
    misses_.clear();
    bytes_ = 0;
  }
  made_.notify_all();
  ReleaseAll(released);
}

void FrameCache::SetBudget(uint64_t bytes) {
  std::vector<TPixHandle> released;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    budget_ = bytes;
    // Nothing is spared here, so a lower budget can evict even the newest entry.
    EvictLocked(nullptr, released);
  }
  ReleaseAll(released);
}

uint64_t FrameCache::Budget() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return budget_;
}

int32_t FrameCache::EntryCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int32_t>(entries_.size());
}

uint64_t FrameCache::Bytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return bytes_;
}

void FrameCache::EvictLocked(const Entry* keep, std::vector<TPixHandle>& released) {
  while (bytes_ > budget_ && !entries_.empty() && &entries_.back() != keep) {
    EraseLocked(std::prev(entries_.end()), released);
  }
}

// Takes the iterator by value, because erasing from the index destroys the copy held there. The
// index goes first, as the key it is erased by lives in the list entry.
void FrameCache::EraseLocked(Entries::iterator entry, std::vector<TPixHandle>& released) {
  bytes_ -= entry->bytes;
  released.push_back(entry->frame);
  index_.erase(entry->key);
  entries_.erase(entry);
}

// Built on first use, and shared by the cache suite and the C functions below.
FrameCache& HostFrameCache() {
  static FrameCache cache(kDefaultCacheBudget);
  return cache;
}

}  // namespace tpix

extern "C" {

// Takes bytes, where the suite's SetBudget takes megabytes.
void tpixCacheSetBudget(uint64_t bytes) { tpix::HostFrameCache().SetBudget(bytes); }
uint64_t tpixCacheGetBudget(void) { return tpix::HostFrameCache().Budget(); }
void tpixCacheFlush(void) { tpix::HostFrameCache().Flush(); }
int32_t tpixCacheEntryCount(void) { return tpix::HostFrameCache().EntryCount(); }
uint64_t tpixCacheBytes(void) { return tpix::HostFrameCache().Bytes(); }

}  // extern "C"
