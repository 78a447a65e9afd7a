// A frame buffer as a host of the module makes it: W × H, bgrx, with a pixel aspect.
#pragma once
#include "common/leader_format.h"
#include "frames/tpix_holders.h"

namespace strobane_host_common {

// Throws Failure without memory.
TPixReference NewTPixFrame(const FrameSize& size, const PixelAspect& aspect);

// The frame a host draws one picture after another into. The frame cache
// keeps the very frames the module adds to it, so once it holds this one
// the next picture goes into a new frame and the cached one is left alone.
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
};

}  // namespace strobane_host_common
