/*
 * Converts bottom-up bgrx frames into top-down FFmpeg pictures and tags them, and their encoder,
 * with matching colour and field details. The PictureConverter constructor picks one of three
 * routes from the layout's format: the exact converter, swscale or a plain row copy. Convert then
 * takes a block from the PicturePool, fills it by that route and adds the tags. TagColours
 * describes the same layout to a codec context, so both must be given the same one.
 */
#include "cli/picture_converter.h"

#include <cstring>
#include <optional>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include "cli/cli_error.h"
#include "cli/colour_standard.h"

namespace strobane_cli {
namespace {

// Applies to the start of each plane and to the length of its lines, in bytes.
constexpr int kLineAlignment = 64;

// Convert and TagColours both resolve the space here, so a picture and its encoder agree.
AVColorSpace ColourSpaceOf(const PictureLayout& layout) {
  if (layout.space != AVCOL_SPC_UNSPECIFIED) return layout.space;
  return layout.matrix == YuvMatrix::kBt709 ? AVCOL_SPC_BT709 : AVCOL_SPC_SMPTE170M;
}

// The formats the exact converter writes; swscale converts to the others.
std::optional<YuvLayout> RowLayoutOf(AVPixelFormat format) {
  switch (format) {
    case AV_PIX_FMT_YUV420P: return YuvLayout::k420Bits8;
    case AV_PIX_FMT_YUV422P10LE: return YuvLayout::k422Bits10;
    case AV_PIX_FMT_YUV422P: return YuvLayout::k422Bits8;
    case AV_PIX_FMT_YUYV422: return YuvLayout::k422PackedBits8;
    default: return std::nullopt;
  }
}

}  // namespace

// The field order stays at its default, progressive; an interlaced output has to set it on the
// result.
PictureLayout PictureLayoutFor(AVPixelFormat format, const FrameSize& size) {
  const ColourStandard standard = ColourStandardFor(size);
  return {format, standard.matrix, standard.space, standard.primaries, standard.transfer};
}

// False for a format without a descriptor, such as AV_PIX_FMT_NONE, and for grey formats, which
// have fewer than three components.
bool PictureLayout::IsYuv() const {
  const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
  return descriptor != nullptr && !(descriptor->flags & AV_PIX_FMT_FLAG_RGB) && descriptor->nb_components >= 3;
}

// At most one of yuv_ and scaler_ is set, and Convert tests them in that order; with neither, the
// format is BGR0 and rows are copied. A pool passed in must have been made for the same size and
// format, because nothing here compares them.
PictureConverter::PictureConverter(const FrameSize& size, const PixelAspect& aspect, const PictureLayout& layout,
                                   std::shared_ptr<PicturePool> pool)
    : size_(size), aspect_(aspect), layout_(layout), pool_(std::move(pool)) {
  if (const std::optional<YuvLayout> rows = RowLayoutOf(layout.format)) {
    yuv_ = std::make_unique<ScanConversion>(size.width, size.height, layout.matrix, *rows, layout.fields);
  } else if (layout.format != AV_PIX_FMT_BGR0) {
    // swscale's chroma would mix the two fields of an interlaced picture.
    if (IsInterlaced(layout.fields) && av_pix_fmt_desc_get(layout.format)->log2_chroma_h > 0)
      throw Failure("cannot convert interlaced pictures to " + std::string(av_get_pix_fmt_name(layout.format)));
    // Same size both ways: only the pixel format and row order change.
    scaler_.reset(sws_getContext(size.width, size.height, AV_PIX_FMT_BGR0, size.width, size.height, layout.format,
                                 SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr));
    if (!scaler_) throw Failure("cannot convert pictures to " + std::string(av_get_pix_fmt_name(layout.format)));
    if (layout.IsYuv()) {
      // swscale's own default coefficients would not follow the layout's matrix. The two 1 << 16
      // values are 1.0 in its fixed point, leaving contrast and saturation unchanged.
      const int* coefficients = sws_getCoefficients(layout.matrix == YuvMatrix::kBt709 ? SWS_CS_ITU709 : SWS_CS_ITU601);
      // Source full-range RGB, destination limited-range YUV.
      sws_setColorspaceDetails(scaler_.get(), coefficients, 1, coefficients, 0, 0, 1 << 16, 1 << 16);
    }
  }
  if (!pool_) pool_ = std::make_shared<PicturePool>(size, layout.format);
}

PicturePool::PicturePool(const FrameSize& size, AVPixelFormat format) {
  // One block a picture: the planes at fixed offsets in it.
  if (av_image_fill_linesizes(linesize_, format, size.width) < 0)
    throw Failure("cannot convert pictures to " + std::string(av_get_pix_fmt_name(format)));
  const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
  size_t offset = 0;
  for (int plane = 0; plane < 4 && linesize_[plane] > 0; ++plane) {
    // For 720x576 YUV420P, lines of 720, 360 and 360 bytes grow to 768, 384 and 384. The planes
    // then start at 0, 442368 and 552960, and the block needs 663552 bytes before the spare
    // alignment room.
    linesize_[plane] = FFALIGN(linesize_[plane], kLineAlignment);
    // Planes 1 and 2 are the subsampled ones, rounded up so that an odd height keeps its last
    // chroma row.
    const int rows = plane == 1 || plane == 2 ? AV_CEIL_RSHIFT(size.height, descriptor->log2_chroma_h) : size.height;
    planeOffset_[plane] = offset;
    offset += static_cast<size_t>(linesize_[plane]) * static_cast<size_t>(rows);
  }
  // The extra bytes let Allocate move the start up to an aligned address without running past the
  // end.
  pool_ = av_buffer_pool_init(offset + kLineAlignment, nullptr);
  if (pool_ == nullptr) throw Failure("out of memory");
}

PicturePool::~PicturePool() { av_buffer_pool_uninit(&pool_); }

void PicturePool::Allocate(AVFrame* picture) {
  // The picture's reference owns the block: freeing the picture hands it back to the pool.
  picture->buf[0] = av_buffer_pool_get(pool_);
  if (picture->buf[0] == nullptr) throw Failure("out of memory");
  uint8_t* base = picture->buf[0]->data;
  // An address 16 past a boundary moves up by 48; the outer remainder keeps an aligned one from
  // moving by 64.
  base += (kLineAlignment - reinterpret_cast<uintptr_t>(base) % kLineAlignment) % kLineAlignment;
  for (int plane = 0; plane < 4; ++plane) {
    picture->linesize[plane] = linesize_[plane];
    picture->data[plane] = linesize_[plane] > 0 ? base + planeOffset_[plane] : nullptr;
  }
  picture->extended_data = picture->data;
}

// The frame must have the size given to the constructor: rows and columns are counted from size_,
// and only the row stride is asked of the frame.
AvFramePtr PictureConverter::Convert(TPixHandle frame) {
  AvFramePtr picture(av_frame_alloc());
  if (!picture) throw Failure("out of memory");
  picture->format = layout_.format;
  picture->width = size_.width;
  picture->height = size_.height;
  picture->sample_aspect_ratio = {aspect_.num, aspect_.den};
  pool_->Allocate(picture.get());
  // The frame's lowest row is the picture's bottom: start at the top row
  // and step backwards through memory.
  const int rowbytes = tpixGetRowbytes(frame);
  const auto* bottom = static_cast<const uint8_t*>(tpixGetPixels(frame));
  // For 1080 rows this is 1079 strides above the bottom row. The negative stride passed on below
  // then leads back down to it.
  const uint8_t* top = bottom + static_cast<ptrdiff_t>(size_.height - 1) * rowbytes;
  if (yuv_) {
    yuv_->Convert(top, -rowbytes,
                  YuvPlanes{{picture->data[0], picture->data[1], picture->data[2]},
                            {picture->linesize[0], picture->linesize[1], picture->linesize[2]}});
  } else if (scaler_) {
    const uint8_t* source[4] = {top, nullptr, nullptr, nullptr};
    const int sourceStride[4] = {-rowbytes, 0, 0, 0};
    sws_scale(scaler_.get(), source, sourceStride, 0, size_.height, picture->data, picture->linesize);
  } else {
    // Copied row by row because the strides differ in sign and often in length; only the 4 * width
    // pixel bytes are taken, not the padding.
    for (int y = 0; y < size_.height; ++y)
      std::memcpy(picture->data[0] + static_cast<ptrdiff_t>(picture->linesize[0]) * y,
                  top - static_cast<ptrdiff_t>(rowbytes) * y, 4 * static_cast<size_t>(size_.width));
  }
  if (IsInterlaced(layout_.fields)) {
    picture->interlaced_frame = 1;
    picture->top_field_first = layout_.fields == FieldOrder::kTopFirst;
  }
  // RGB pictures get no colour tags here; TagColours describes them on the codec context.
  if (layout_.IsYuv()) {
    picture->color_range = AVCOL_RANGE_MPEG;
    picture->colorspace = ColourSpaceOf(layout_);
    picture->color_primaries = layout_.primaries;
    picture->color_trc = layout_.transfer;
  }
  return picture;
}

// Call it before the encoder is opened, since encoders read these fields as they start.
void TagColours(AVCodecContext* context, const PictureLayout& layout) {
  if (layout.IsYuv()) {
    context->color_range = AVCOL_RANGE_MPEG;
    context->colorspace = ColourSpaceOf(layout);
  } else {
    // FFmpeg's JPEG range is full range, which is what the RGB pixels hold.
    context->color_range = AVCOL_RANGE_JPEG;
    context->colorspace = AVCOL_SPC_RGB;
  }
  context->color_primaries = layout.primaries;
  context->color_trc = layout.transfer;
  // Said where the container can: the fiel atom in .mov, the field order in .mkv and .mxf.
  switch (layout.fields) {
    case FieldOrder::kProgressive: context->field_order = AV_FIELD_PROGRESSIVE; break;
    case FieldOrder::kTopFirst: context->field_order = AV_FIELD_TT; break;
    case FieldOrder::kBottomFirst: context->field_order = AV_FIELD_BB; break;
  }
  // Lets an encoder that supports it code and predict the two fields separately, as they show
  // different moments.
  if (IsInterlaced(layout.fields)) context->flags |= AV_CODEC_FLAG_INTERLACED_DCT | AV_CODEC_FLAG_INTERLACED_ME;
}

}  // namespace strobane_cli
