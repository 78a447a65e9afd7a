// Turns a module frame (bgrx, rows bottom-up, padded rows) into an FFmpeg
// picture of the writer's pixel format, top row first.
#pragma once
#include <memory>

#include "cli/av_handles.h"
#include "cli/field_order.h"
#include "cli/hosting_names.h"
#include "cli/scan_conversion.h"
#include "frames/tpix.h"

namespace strobane_cli {

struct PictureLayout {
  AVPixelFormat format = AV_PIX_FMT_NONE;  // NONE: the output has no picture
  // YUV formats get limited range with this matrix; RGB formats are copied as they are.
  YuvMatrix matrix = YuvMatrix::kBt709;
  // The colour description the pictures carry; an unspecified space is the matrix's.
  AVColorSpace space = AVCOL_SPC_UNSPECIFIED;
  AVColorPrimaries primaries = AVCOL_PRI_BT709;
  AVColorTransferCharacteristic transfer = AVCOL_TRC_BT709;
  // Interlaced pictures say so, and which field comes first, to their encoder.
  FieldOrder fields = FieldOrder::kProgressive;
  bool IsYuv() const;
};

// The layout of 'format' for pictures of 'size': its colour standard's
// matrix and tags.
PictureLayout PictureLayoutFor(AVPixelFormat format, const FrameSize& size);

// Memory for pictures of one size and format, recycled once a picture is
// released. Pictures handed to other threads (an encoder's) may be released
// there: the pool should then belong to whoever outlives those threads.
class PicturePool {
 public:
  PicturePool(const FrameSize& size, AVPixelFormat format);
  ~PicturePool();  // the memory goes when the last picture taken is released
  PicturePool(const PicturePool&) = delete;
  PicturePool& operator=(const PicturePool&) = delete;
  // Gives the picture its planes.
  void Allocate(AVFrame* picture);

 private:
  int linesize_[4] = {};
  size_t planeOffset_[4] = {};
  AVBufferPool* pool_ = nullptr;
};

class PictureConverter {
 public:
  // Without a pool the converter makes its own.
  PictureConverter(const FrameSize& size, const PixelAspect& aspect, const PictureLayout& layout,
                   std::shared_ptr<PicturePool> pool = nullptr);
  PictureConverter(const PictureConverter&) = delete;
  PictureConverter& operator=(const PictureConverter&) = delete;
  // A picture holding the frame's pixels, in memory recycled from earlier
  // pictures once they are released.
  AvFramePtr Convert(TPixHandle frame);

 private:
  FrameSize size_;
  PixelAspect aspect_;
  PictureLayout layout_;
  std::unique_ptr<ScanConversion> yuv_;  // null: swscale, or a plain copy for bgr0
  SwsContextPtr scaler_;
  std::shared_ptr<PicturePool> pool_;
};

// Tags a codec context with the colour description and the field order the
// converter produces.
void TagColours(AVCodecContext* context, const PictureLayout& layout);

}  // namespace strobane_cli
