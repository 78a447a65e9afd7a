#include "common/tpix_frame.h"

#include <algorithm>
#include <atomic>

#include "common/hosting_failure.h"

namespace strobane_host_common {

TPixReference NewTPixFrame(const FrameSize& size, const PixelAspect& aspect) {
  TPixReference frame = NewTPix(size.width, size.height);
  if (!frame || tpixGetPixels(frame.get()) == nullptr)
    throw Failure("no memory for a " + std::to_string(size.width) + "x" + std::to_string(size.height) + " frame");
  tpixSetPixelAspectRatio(frame.get(), TPIX_ASPECT(aspect.num, aspect.den));
  return frame;
}

DrawingFrame::DrawingFrame(const FrameSize& size, const PixelAspect& aspect)
    : size_(size), aspect_(aspect), frame_(NewTPixFrame(size, aspect)) {}

namespace {

// Frames that the cache held, looked at again for one it let go of: as many
// as a host's cache keeps, so that the oldest is free by the time it is
// looked at.
constexpr size_t kCachedFramesKept = 16;

}  // namespace

TPixHandle DrawingFrame::Next() {
  if (frame_ && !tpixIsShared(frame_.get())) return frame_.get();
  TPixReference next;
  // The first frame the cache let go of is drawn into; the others it let go
  // of are freed, so that no more frames are alive than the cache holds and one.
  for (auto it = cached_.begin(); it != cached_.end();) {
    if (tpixIsShared(it->get())) {
      ++it;
      continue;
    }
    if (!next) next = std::move(*it);
    it = cached_.erase(it);
  }
  if (frame_) cached_.push_back(std::move(frame_));
  if (cached_.size() > kCachedFramesKept) cached_.erase(cached_.begin());
  frame_ = next ? std::move(next) : NewTPixFrame(size_, aspect_);
  return frame_.get();
}

void BoundFrameCacheTo(uint64_t frames, const FrameSize& size) {
  if (size.width <= 0 || size.height <= 0) return;
  static std::atomic<uint64_t> largest{0};
  const uint64_t wanted = frames * 4 * static_cast<uint64_t>(size.width) * static_cast<uint64_t>(size.height);
  uint64_t seen = largest.load();
  while (wanted > seen && !largest.compare_exchange_weak(seen, wanted)) {
  }
  tpixCacheSetBudget(std::max(wanted, seen));
}

}  // namespace strobane_host_common
