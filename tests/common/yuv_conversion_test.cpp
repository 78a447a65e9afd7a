// The hosts' YUV converter itself: every build of its loops gives the same
// codes, and the packed 4:2:2 layout holds each pixel pair's codes as
// Y0 U Y1 V.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/leader_format.h"
#include "common/yuv_conversion.h"

namespace strobane_host_common {
namespace {

// Bytes of each plane's rows and how many rows, for pictures of one size.
struct PlaneShapes {
  int rowBytes[3] = {};
  int rows[3] = {};
  int planes = 3;
};

PlaneShapes ShapesOf(YuvLayout layout, int width, int height) {
  const int chromaWidth = (width + 1) / 2;
  switch (layout) {
    case YuvLayout::k420Bits8: return {{width, chromaWidth, chromaWidth}, {height, (height + 1) / 2, (height + 1) / 2}};
    case YuvLayout::k422Bits10: return {{2 * width, 2 * chromaWidth, 2 * chromaWidth}, {height, height, height}};
    case YuvLayout::k422Bits8: return {{width, chromaWidth, chromaWidth}, {height, height, height}};
    case YuvLayout::k422PackedBits8: return {{4 * chromaWidth, 0, 0}, {height, 0, 0}, 1};
  }
  return {};
}

std::vector<std::vector<uint8_t>> ConvertWith(const YuvConversion& conversion, YuvLayout layout, int width, int height,
                                              const uint8_t* top, ptrdiff_t stride) {
  const PlaneShapes shapes = ShapesOf(layout, width, height);
  std::vector<std::vector<uint8_t>> planes(static_cast<size_t>(shapes.planes));
  YuvPlanes out{};
  for (int p = 0; p < shapes.planes; ++p) {
    // Padding past each row, which no layout may write (two bytes, keeping
    // 16-bit samples aligned).
    out.linesize[p] = shapes.rowBytes[p] + 2;
    planes[p].assign(static_cast<size_t>(out.linesize[p]) * shapes.rows[p], 0xEE);
    out.data[p] = planes[p].data();
  }
  conversion.Convert(top, stride, out);
  for (int p = 0; p < shapes.planes; ++p)
    for (int y = 0; y < shapes.rows[p]; ++y)
      for (int i = 0; i < 2; ++i)
        EXPECT_EQ(planes[p][static_cast<size_t>(out.linesize[p]) * y + shapes.rowBytes[p] + i], 0xEE)
            << "past row " << y << " of plane " << p;
  return planes;
}

const char* NameOf(YuvLayout layout) {
  switch (layout) {
    case YuvLayout::k420Bits8: return "4:2:0 8-bit";
    case YuvLayout::k422Bits10: return "4:2:2 10-bit";
    case YuvLayout::k422Bits8: return "4:2:2 8-bit";
    case YuvLayout::k422PackedBits8: return "packed 4:2:2 8-bit";
  }
  return "?";
}

// Every build of the loops the processor has gives the portable loops'
// codes, byte for byte, whatever the width's remainder past the vector steps.
TEST(YuvConversion, VectorLoopsGiveThePortableCodes) {
  std::mt19937 random(11);
  for (const YuvLayout layout :
       {YuvLayout::k420Bits8, YuvLayout::k422Bits10, YuvLayout::k422Bits8, YuvLayout::k422PackedBits8}) {
    for (const YuvMatrix matrix : {YuvMatrix::kBt709, YuvMatrix::kBt601}) {
      for (const FrameSize size :
           {FrameSize{1920, 4}, FrameSize{127, 3}, FrameSize{48, 2}, FrameSize{31, 1}, FrameSize{80, 1}}) {
        // Rows bottom-up as the module gives them, padded.
        const int rowbytes = 4 * size.width + 12;
        std::vector<uint8_t> frame(static_cast<size_t>(rowbytes) * size.height);
        for (uint8_t& byte : frame) byte = static_cast<uint8_t>(random());
        for (int i = 0; i < 64; ++i) frame[random() % frame.size()] = i % 2 ? 0xFF : 0x00;
        const uint8_t* top = frame.data() + static_cast<ptrdiff_t>(size.height - 1) * rowbytes;
        const YuvConversion portable(size.width, size.height, matrix, layout, YuvLoops::kPortable);
        EXPECT_STREQ(portable.loopsName(), "portable");
        const auto expected = ConvertWith(portable, layout, size.width, size.height, top, -rowbytes);
        for (const YuvLoops loops : {YuvLoops::kFastest, YuvLoops::kAvx2, YuvLoops::kSse2}) {
          const YuvConversion conversion(size.width, size.height, matrix, layout, loops);
          const auto planes = ConvertWith(conversion, layout, size.width, size.height, top, -rowbytes);
          for (size_t plane = 0; plane < planes.size(); ++plane)
            EXPECT_EQ(planes[plane], expected[plane])
                << conversion.loopsName() << " loops, " << NameOf(layout) << ", plane " << plane << ", " << size.width
                << "x" << size.height;
        }
      }
    }
  }
}

struct Rgb {
  int r, g, b;
};

// The plain per-pixel formula, in 8-bit codes.
struct Exact {
  double y, u, v;
};
Exact ExactCodes(const Rgb& p, YuvMatrix matrix) {
  const double kr = matrix == YuvMatrix::kBt709 ? 0.2126 : 0.299;
  const double kb = matrix == YuvMatrix::kBt709 ? 0.0722 : 0.114;
  const double luma = (kr * p.r + (1 - kr - kb) * p.g + kb * p.b) / 255.0;
  return {16 + 219 * luma, 128 + 224 * (p.b / 255.0 - luma) / (2 * (1 - kb)),
          128 + 224 * (p.r / 255.0 - luma) / (2 * (1 - kr))};
}

// Packed rows, top row first, with every build of the loops: each pair's
// four bytes within a code of Y of the first pixel, the pair's mean U, Y of
// the second, the mean V; an odd last pixel a pair with itself. Widths past
// the vector steps, odd ones among them.
TEST(YuvConversion, PackedPairsAreLumaChromaLumaChroma) {
  std::mt19937 random(5);
  for (const YuvMatrix matrix : {YuvMatrix::kBt709, YuvMatrix::kBt601}) {
    for (const FrameSize size : {FrameSize{70, 3}, FrameSize{33, 2}, FrameSize{1, 1}}) {
      std::vector<Rgb> pixels;  // picture order, top row first
      const int rowbytes = 4 * size.width + 4;
      std::vector<uint8_t> frame(static_cast<size_t>(rowbytes) * size.height);
      for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
          const uint32_t pick = random();
          const Rgb p{static_cast<int>(pick & 0xFF), static_cast<int>((pick >> 8) & 0xFF),
                      static_cast<int>((pick >> 16) & 0xFF)};
          pixels.push_back(p);
          uint8_t* pixel = frame.data() + static_cast<ptrdiff_t>(size.height - 1 - y) * rowbytes + 4 * x;
          pixel[0] = static_cast<uint8_t>(p.b), pixel[1] = static_cast<uint8_t>(p.g);
          pixel[2] = static_cast<uint8_t>(p.r), pixel[3] = static_cast<uint8_t>(pick >> 24);
        }
      }
      const uint8_t* top = frame.data() + static_cast<ptrdiff_t>(size.height - 1) * rowbytes;
      for (const YuvLoops loops : {YuvLoops::kFastest, YuvLoops::kSse2, YuvLoops::kPortable}) {
        const YuvConversion conversion(size.width, size.height, matrix, YuvLayout::k422PackedBits8, loops);
        const auto planes =
            ConvertWith(conversion, YuvLayout::k422PackedBits8, size.width, size.height, top, -rowbytes);
        const int stride = 4 * ((size.width + 1) / 2) + 2;
        double worst = 0;
        for (int y = 0; y < size.height; ++y) {
          for (int x = 0; x < size.width; x += 2) {
            const Exact a = ExactCodes(pixels[static_cast<size_t>(y * size.width + x)], matrix);
            const Exact b =
                x + 1 < size.width ? ExactCodes(pixels[static_cast<size_t>(y * size.width + x + 1)], matrix) : a;
            const double expected[4] = {a.y, (a.u + b.u) / 2, b.y, (a.v + b.v) / 2};
            for (int i = 0; i < 4; ++i)
              worst = std::max(worst, std::abs(planes[0][static_cast<size_t>(y * stride + 2 * x + i)] - expected[i]));
          }
        }
        EXPECT_LE(worst, 1.0) << conversion.loopsName() << " loops, " << size.width << "x" << size.height;
      }
    }
  }
}

}  // namespace
}  // namespace strobane_host_common
