// Module frames converted to YUV: every code within one of the exact
// limited-range BT.709 or BT.601 value, rows in picture order.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "cli/picture_converter.h"
#include "common/tpix_frame.h"
#include "common/yuv_conversion.h"

namespace {

using strobane_cli::AvFramePtr;
using strobane_cli::PictureConverter;
using strobane_cli::PictureLayout;
using strobane_host_common::FrameSize;
using strobane_host_common::NewTPixFrame;
using strobane_host_common::PixelAspect;
using strobane_host_common::YuvConversion;
using strobane_host_common::YuvLayout;
using strobane_host_common::YuvLoops;
using strobane_host_common::YuvMatrix;
using strobane_host_common::YuvPlanes;

struct Exact {
  double y, u, v;  // 8-bit codes
};

// Computes unrounded limited-range codes from full-range RGB, as the reference for the converter.
// White has luma 1 and gives y = 235 with u = v = 128; pure blue in BT.709 has luma 0.0722 and
// gives u = 128 + 224 * 0.9278 / 1.8556 = 240, the top of the chroma range.
Exact ExactCodes(double red, double green, double blue, YuvMatrix matrix) {
  const double kr = matrix == YuvMatrix::kBt709 ? 0.2126 : 0.299;
  const double kb = matrix == YuvMatrix::kBt709 ? 0.0722 : 0.114;
  const double luma = (kr * red + (1 - kr - kb) * green + kb * blue) / 255.0;
  return {16 + 219 * luma, 128 + 224 * (blue / 255.0 - luma) / (2 * (1 - kb)),
          128 + 224 * (red / 255.0 - luma) / (2 * (1 - kr))};
}

struct Rgb8 {
  uint8_t r, g, b;
};

struct LayoutCase {
  const char* name;
  AVPixelFormat format;
  YuvMatrix matrix;
  int chromaWidthShift, chromaHeightShift;
  // 4 for the 10-bit layouts, where luma 16 becomes 64 and 235 becomes 940.
  double unit;          // output codes per 8-bit code
  bool packed = false;  // one plane, Y0 U Y1 V
};

class YuvPictures : public ::testing::TestWithParam<LayoutCase> {
 protected:
  // Picture pixel (x, y), y = 0 the top row, into the bottom-up frame.
  static void Put(const TPixReference& frame, int height, int x, int y, Rgb8 colour) {
    // The frame's memory begins with the bottom row, so picture row 0 lands in memory row height -
    // 1. The row step comes from the frame, as rows may be longer than 4 bytes per pixel.
    auto* bottom = static_cast<uint8_t*>(tpixGetPixels(frame.get()));
    uint8_t* pixel = bottom + static_cast<ptrdiff_t>(tpixGetRowbytes(frame.get())) * (height - 1 - y) + 4 * x;
    pixel[0] = colour.b, pixel[1] = colour.g, pixel[2] = colour.r, pixel[3] = 0xFF;
  }
  // Reads one code whatever the layout. For planes 1 and 2, x and y count chroma samples, not
  // pixels.
  double Code(const AVFrame& picture, int plane, int x, int y) const {
    if (GetParam().packed) {
      // Two pixels share four bytes, Y0 U Y1 V. Luma x is at byte 2x; chroma pair x starts at byte
      // 4x, with U (plane 1) at offset 1 and V (plane 2) at offset 3.
      const uint8_t* row = picture.data[0] + static_cast<ptrdiff_t>(picture.linesize[0]) * y;
      return plane == 0 ? row[2 * x] : row[4 * x + 2 * plane - 1];
    }
    const uint8_t* row = picture.data[plane] + static_cast<ptrdiff_t>(picture.linesize[plane]) * y;
    if (GetParam().unit == 1) return row[x];
    // A 10-bit code takes two bytes, low byte first. The line size counts bytes, so the row stays
    // a byte pointer and x is doubled here.
    return row[2 * x] | row[2 * x + 1] << 8;
  }
};

// Pictures of random pixels, even and odd sizes: luma pixel by pixel,
// chroma against the mean of the exact chroma over each block.
TEST_P(YuvPictures, EveryCodeWithinOneOfTheExactValue) {
  const LayoutCase& c = GetParam();
  // A fixed seed gives the same pictures on every run, so a failure can be repeated.
  std::mt19937 random(7);
  // Widths across whole vector steps, with and without a remainder.
  for (const FrameSize size :
       {FrameSize{64, 36}, FrameSize{100, 5}, FrameSize{33, 7}, FrameSize{2, 2}, FrameSize{1, 1}}) {
    const TPixReference frame = NewTPixFrame(size, PixelAspect{1, 1});
    std::vector<Rgb8> pixels;
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        // Mostly random, with the extremes and the leader's greys mixed in.
        const uint32_t pick = random();
        const Rgb8 special[] = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0xA0, 0xA0, 0xA0}};
        const Rgb8 colour = pick % 4 == 0 ? special[(pick >> 8) % 6]
                                          : Rgb8{static_cast<uint8_t>(pick >> 8), static_cast<uint8_t>(pick >> 16),
                                                 static_cast<uint8_t>(pick >> 24)};
        pixels.push_back(colour);
        Put(frame, size.height, x, y, colour);
      }
    }
    PictureConverter converter(size, PixelAspect{1, 1}, PictureLayout{c.format, c.matrix});
    const AvFramePtr picture = converter.Convert(frame.get());
    ASSERT_EQ(picture->format, c.format);
    EXPECT_EQ(picture->color_range, AVCOL_RANGE_MPEG);
    // BT.601 pictures are expected to carry the SMPTE 170M tag, which uses the same matrix.
    EXPECT_EQ(picture->colorspace, c.matrix == YuvMatrix::kBt709 ? AVCOL_SPC_BT709 : AVCOL_SPC_SMPTE170M);
    double worst = 0;
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        const Rgb8 p = pixels[static_cast<size_t>(y * size.width + x)];
        const double exact = ExactCodes(p.r, p.g, p.b, c.matrix).y * c.unit;
        worst = std::max(worst, std::abs(Code(*picture, 0, x, y) - exact));
      }
    }
    // The shifts give blocks of 2 by 2 pixels for 4:2:0 and 2 by 1 for 4:2:2.
    const int blockWidth = 1 << c.chromaWidthShift, blockHeight = 1 << c.chromaHeightShift;
    // The loop conditions round up, so an odd size keeps its partial last block: a width of 33 has
    // 17 chroma columns, the last covering one pixel.
    for (int cy = 0; cy * blockHeight < size.height; ++cy) {
      for (int cx = 0; cx * blockWidth < size.width; ++cx) {
        double u = 0, v = 0;
        int count = 0;
        // Clipping to the picture leaves only real pixels in the sum, and count makes the mean
        // right for partial blocks, down to a single pixel at 1 by 1.
        for (int y = cy * blockHeight; y < std::min(size.height, (cy + 1) * blockHeight); ++y) {
          for (int x = cx * blockWidth; x < std::min(size.width, (cx + 1) * blockWidth); ++x) {
            const Rgb8 p = pixels[static_cast<size_t>(y * size.width + x)];
            const Exact e = ExactCodes(p.r, p.g, p.b, c.matrix);
            u += e.u, v += e.v, ++count;
          }
        }
        // The mean is taken in 8-bit codes and scaled to output codes only afterwards, like the
        // luma above.
        worst = std::max(worst, std::abs(Code(*picture, 1, cx, cy) - u / count * c.unit));
        worst = std::max(worst, std::abs(Code(*picture, 2, cx, cy) - v / count * c.unit));
      }
    }
    // The tolerance is in output codes, so for the 10-bit layouts it equals a quarter of an 8-bit
    // code.
    EXPECT_LE(worst, 1.0) << size.width << "x" << size.height << ": off by more than a code";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, YuvPictures,
    ::testing::Values(LayoutCase{"yuv420p_bt709", AV_PIX_FMT_YUV420P, YuvMatrix::kBt709, 1, 1, 1},
                      LayoutCase{"yuv420p_bt601", AV_PIX_FMT_YUV420P, YuvMatrix::kBt601, 1, 1, 1},
                      LayoutCase{"yuv422p10_bt709", AV_PIX_FMT_YUV422P10LE, YuvMatrix::kBt709, 1, 0, 4},
                      LayoutCase{"yuv422p10_bt601", AV_PIX_FMT_YUV422P10LE, YuvMatrix::kBt601, 1, 0, 4},
                      LayoutCase{"yuv422p_bt709", AV_PIX_FMT_YUV422P, YuvMatrix::kBt709, 1, 0, 1},
                      LayoutCase{"yuv422p_bt601", AV_PIX_FMT_YUV422P, YuvMatrix::kBt601, 1, 0, 1},
                      LayoutCase{"yuyv422_bt709", AV_PIX_FMT_YUYV422, YuvMatrix::kBt709, 1, 0, 1, true},
                      LayoutCase{"yuyv422_bt601", AV_PIX_FMT_YUYV422, YuvMatrix::kBt601, 1, 0, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Converted pictures come from a pool: one released is used again, one
// still held never is.
TEST(PictureConverter, RecyclesReleasedPicturesOnly) {
  const FrameSize size{32, 18};
  const TPixReference frame = NewTPixFrame(size, PixelAspect{1, 1});
  PictureConverter converter(size, PixelAspect{1, 1}, PictureLayout{AV_PIX_FMT_YUV420P});
  AvFramePtr first = converter.Convert(frame.get());
  AvFramePtr second = converter.Convert(frame.get());
  // Both pictures are still held, so sharing a buffer would overwrite the first with the second.
  EXPECT_NE(first->data[0], second->data[0]);
  // Only the address is kept, for comparison; it is not read through after the release.
  const uint8_t* released = first->data[0];
  // Gives back the first buffer while the second is still held, so the next Convert has exactly
  // one released picture to reuse.
  first.reset();
  AvFramePtr third = converter.Convert(frame.get());
  EXPECT_EQ(third->data[0], released);
}

}  // namespace
