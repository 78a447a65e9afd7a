// Turns a module frame (bgrx, rows bottom-up, padded rows) into an FFmpeg
// picture of the writer's pixel format, top row first.
#pragma once
#include "frames/tpix.h"
#include "host/av_handles.h"
#include "host/hosting_names.h"

namespace strobane_cli {

struct PictureLayout {
  AVPixelFormat format = AV_PIX_FMT_NONE;  // NONE: the output has no picture
  // YUV formats get limited-range BT.709; RGB formats are copied as they are.
  bool IsYuv() const;
};

class PictureConverter {
 public:
  PictureConverter(const FrameSize& size, const PixelAspect& aspect, const PictureLayout& layout);
  // A new picture holding the frame's pixels.
  AvFramePtr Convert(TPixHandle frame);

 private:
  FrameSize size_;
  PixelAspect aspect_;
  PictureLayout layout_;
  SwsContextPtr scaler_;
};

// Tags a codec context with the colour description the converter produces.
void TagColours(AVCodecContext* context, const PictureLayout& layout);

}  // namespace strobane_cli
