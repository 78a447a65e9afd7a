// A host frame buffer owned for its lifetime: W × H, bgrx, with a pixel aspect.
#pragma once
#include "frames/tpix.h"
#include "host/leader_format.h"

namespace strobane_cli {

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

}  // namespace strobane_cli
