// A host frame buffer owned for its lifetime: W × H, bgrx, with a pixel aspect.
#pragma once
#include "frames/tpix.h"
#include "hosting/leader_format.h"

namespace strobane_hosting {

class TPixFrame {
 public:
  TPixFrame(const FrameSize& size, const PixelAspect& aspect);  // throws Failure without memory
  ~TPixFrame() { tpixDispose(frame_); }
  TPixFrame(const TPixFrame&) = delete;
  TPixFrame& operator=(const TPixFrame&) = delete;
  TPixHandle get() const { return frame_; }

 private:
  TPixHandle frame_;
};

}  // namespace strobane_hosting
