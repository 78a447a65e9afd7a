/*
 * Makes a frame buffer whose bounds start at the origin, checks that the frame and its pixels both
 * exist, and only then sets the pixel aspect.
 */
#include "hosting/tpix_frame.h"

#include "hosting/hosting_failure.h"

namespace strobane_hosting {

TPixFrame::TPixFrame(const FrameSize& size, const PixelAspect& aspect) {
  const TRect bounds{0, 0, size.width, size.height};
  frame_ = tpixNew(&bounds);
  if (frame_ == nullptr || tpixGetPixels(frame_) == nullptr)
    throw Failure("no memory for a " + std::to_string(size.width) + "x" + std::to_string(size.height) + " frame");
  tpixSetPixelAspectRatio(frame_, TPIX_ASPECT(aspect.num, aspect.den));
}

}  // namespace strobane_hosting
