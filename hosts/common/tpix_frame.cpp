#include "common/tpix_frame.h"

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

TPixHandle DrawingFrame::Next() {
  if (!frame_ || tpixIsShared(frame_.get())) frame_ = NewTPixFrame(size_, aspect_);
  return frame_.get();
}

}  // namespace strobane_host_common
