// The "Tessaly TPix Cache Suite": the frame cache as a plug-in sees it.
#include "frames/suites.h"

#include <algorithm>
#include <limits>

#include "frames/frame_cache.h"
#include "frames/tpix_buffer.h"

namespace tpix {
namespace {

constexpr uint64_t kMegabyte = uint64_t{1} << 20;

int32_t FlushCache() {
  HostFrameCache().Flush();
  return 0;
}

int32_t SetBudget(uint32_t megabytes) {
  // Widened before multiplying, since 4096 megabytes would already wrap in 32 bits.
  HostFrameCache().SetBudget(uint64_t{megabytes} * kMegabyte);
  return 0;
}

int32_t GetUsage(uint32_t* megabytes, int32_t* entries) {
  // Bytes and EntryCount lock separately, so while other threads work the two figures may belong
  // to different moments.
  FrameCache& cache = HostFrameCache();
  if (megabytes != nullptr) {
    // Rounded up: a single cached byte reports 1, and only an empty total reports 0.
    const uint64_t rounded = (cache.Bytes() + kMegabyte - 1) / kMegabyte;
    *megabytes = static_cast<uint32_t>(std::min<uint64_t>(rounded, std::numeric_limits<uint32_t>::max()));
  }
  if (entries != nullptr) *entries = cache.EntryCount();
  return 0;
}

int32_t RemoveFrame(const char* key) {
  if (key == nullptr) return kTPixBadArgument;
  return HostFrameCache().Remove(key) ? 0 : kTPixKeyNotFound;
}

int32_t AddFrame(const char* key, TPixHandle frame) {
  // Counted before the arguments are checked, so refused calls count too.
  Count(Counter::kAdds);
  if (key == nullptr || frame == nullptr) return kTPixBadArgument;
  return HostFrameCache().Add(key, frame) ? 0 : kTPixCreationFailed;
}

// A frame found carries a reference for the caller to dispose of. A null key still goes through
// Find, so the caller's handle is set to null in that case as well.
int32_t FindFrame(const char* key, TPixHandle* frame) {
  Count(Counter::kFinds);
  if (frame == nullptr) return kTPixBadArgument;
  *frame = HostFrameCache().Find(key);
  if (*frame == nullptr) return key == nullptr ? kTPixBadArgument : kTPixKeyNotFound;
  Count(Counter::kHits);
  return 0;
}

// Filled by position, so the order must follow the fields of TPixCacheSuite.
constexpr TPixCacheSuite kCacheSuite = {FlushCache, SetBudget, GetUsage, RemoveFrame, AddFrame, FindFrame};

}  // namespace

const TPixCacheSuite* CacheSuite() { return &kCacheSuite; }

}  // namespace tpix
