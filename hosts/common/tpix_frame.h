// A frame buffer as a host of the module makes it: W × H, bgrx, with a pixel aspect.
#pragma once
#include <vector>

#include "common/leader_format.h"
#include "frames/tpix_holders.h"

namespace strobane_host_common {

// Throws Failure without memory.
TPixReference NewTPixFrame(const FrameSize& size, const PixelAspect& aspect);

// The frame a host draws one picture after another into. The frame cache
// keeps the very frames the module adds to it, so once it holds this one
// the next picture goes into another frame and the cached one is left
// alone: one the cache has since let go of, while there is one, so that
// the pages of a new frame are not faulted in for every picture.
class DrawingFrame {
 public:
  // Throws Failure without memory.
  DrawingFrame(const FrameSize& size, const PixelAspect& aspect);
  // The frame to draw the next picture into, good until the next call.
  // Throws Failure without memory.
  TPixHandle Next();
  const FrameSize& size() const { return size_; }
  const PixelAspect& aspect() const { return aspect_; }

 private:
  FrameSize size_;
  PixelAspect aspect_;
  TPixReference frame_;
  std::vector<TPixReference> cached_;  // earlier frames, oldest first, that the cache held
};

// Bounds the frame cache to 'frames' frames of 'size', or of the largest
// size asked before in this process (hosts of several sizes share it).
void BoundFrameCacheTo(uint64_t frames, const FrameSize& size);

}  // namespace strobane_host_common
