/*
 * Converts a rendered frame into an FFmpeg picture and labels its colours to match.
 * PictureConverter builds one scaler for a fixed size and layout, and each Convert call runs a
 * frame through it into a newly allocated picture. IsYuv decides for the scaler, the picture and
 * TagColours alike whether limited-range BT.709 applies, so pixels and tags agree.
 */
#include "host/picture_converter.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include "host/cli_error.h"

namespace strobane_cli {

// AV_PIX_FMT_NONE has no descriptor and grey formats have fewer than three components, so both
// give false.
bool PictureLayout::IsYuv() const {
  const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
  return descriptor != nullptr && !(descriptor->flags & AV_PIX_FMT_FLAG_RGB) && descriptor->nb_components >= 3;
}

PictureConverter::PictureConverter(const FrameSize& size, const PixelAspect& aspect, const PictureLayout& layout)
    : size_(size), aspect_(aspect), layout_(layout) {
  // Same size both ways: only the pixel format and row order change.
  scaler_.reset(sws_getContext(size.width, size.height, AV_PIX_FMT_BGR0, size.width, size.height, layout.format,
                               SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr));
  if (!scaler_) throw Failure("cannot convert pictures to " + std::string(av_get_pix_fmt_name(layout.format)));
  if (layout.IsYuv()) {
    // swscale would otherwise fall back on BT.601 coefficients.
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    // Source full-range RGB, destination limited-range YUV.
    sws_setColorspaceDetails(scaler_.get(), bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
  }
}

// The frame must have the constructor's size; only its row stride is read from it. sws_scale works
// in the scaler's own state, so threads need a converter each.
AvFramePtr PictureConverter::Convert(TPixHandle frame) {
  AvFramePtr picture(av_frame_alloc());
  if (!picture) throw Failure("out of memory");
  picture->format = layout_.format;
  picture->width = size_.width;
  picture->height = size_.height;
  picture->sample_aspect_ratio = {aspect_.num, aspect_.den};
  if (av_frame_get_buffer(picture.get(), 0) < 0) throw Failure("out of memory");
  // The frame's lowest row is the picture's bottom: start at the top row
  // and step backwards through memory.
  const int rowbytes = tpixGetRowbytes(frame);
  const auto* bottom = static_cast<const uint8_t*>(tpixGetPixels(frame));
  // With 1080 rows of 7680 bytes the top row starts 1079 * 7680 = 8286720 bytes in; ptrdiff_t
  // keeps that product from overflowing int for large frames.
  const uint8_t* source[4] = {bottom + static_cast<ptrdiff_t>(size_.height - 1) * rowbytes, nullptr, nullptr, nullptr};
  const int sourceStride[4] = {-rowbytes, 0, 0, 0};
  sws_scale(scaler_.get(), source, sourceStride, 0, size_.height, picture->data, picture->linesize);
  if (layout_.IsYuv()) {
    picture->color_range = AVCOL_RANGE_MPEG;
    picture->colorspace = AVCOL_SPC_BT709;
    picture->color_primaries = AVCOL_PRI_BT709;
    picture->color_trc = AVCOL_TRC_BT709;
  }
  return picture;
}

void TagColours(AVCodecContext* context, const PictureLayout& layout) {
  if (layout.IsYuv()) {
    context->color_range = AVCOL_RANGE_MPEG;
    context->colorspace = AVCOL_SPC_BT709;
  } else {
    context->color_range = AVCOL_RANGE_JPEG;
    context->colorspace = AVCOL_SPC_RGB;
  }
  context->color_primaries = AVCOL_PRI_BT709;
  context->color_trc = AVCOL_TRC_BT709;
}

}  // namespace strobane_cli
