// Module frames (bgrx, bottom row first, padded rows) copied out top row
// first as RGBA, RGB, 4:2:2 YUYV, 4:2:0 planes and 16-bit 4:2:2 planes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/picture_export.h"
#include "common/tpix_frame.h"

namespace strobane_host_common {
namespace {

struct Colour {
  uint8_t r, g, b;
};

// A frame whose pixel (x, y), y counted from the picture's top, is
// ColourAt(x, y); the fourth byte is left at 0 as the module leaves it.
Colour ColourAt(int x, int y) { return {static_cast<uint8_t>(10 + 40 * x), static_cast<uint8_t>(200 - 30 * y), 77}; }

void Paint(TPixHandle frame, int width, int height) {
  auto* base = static_cast<uint8_t*>(tpixGetPixels(frame));
  const int rowbytes = tpixGetRowbytes(frame);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = base + static_cast<ptrdiff_t>(height - 1 - y) * rowbytes;  // bottom-up
    for (int x = 0; x < width; ++x) {
      const Colour c = ColourAt(x, y);
      row[4 * x + 0] = c.b;
      row[4 * x + 1] = c.g;
      row[4 * x + 2] = c.r;
      row[4 * x + 3] = 0;
    }
  }
}

struct LayoutCase {
  ExportLayout layout;
  int width;
};

class ExportRgb : public ::testing::TestWithParam<LayoutCase> {};

// Widths 5 and 6 give rows padded to 16 bytes in the frame and, with a
// destination stride wider than the row, padding on both sides.
TEST_P(ExportRgb, EveryPixelTopRowFirst) {
  const LayoutCase c = GetParam();
  const int height = 3;
  const TPixReference frame = NewTPixFrame({c.width, height}, {1, 1});
  ASSERT_GT(tpixGetRowbytes(frame.get()), 4 * c.width) << "the frame's rows are padded";
  Paint(frame.get(), c.width, height);
  const int bytes = BytesPerPixel(c.layout);
  const int stride = bytes * c.width + 7;
  std::vector<uint8_t> out(static_cast<size_t>(stride) * height, 0xEE);
  ASSERT_TRUE(ExportPicture(frame.get(), c.layout, YuvMatrix::kBt709, out.data(), stride));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < c.width; ++x) {
      const uint8_t* p = out.data() + y * stride + bytes * x;
      const Colour e = ColourAt(x, y);
      EXPECT_EQ(p[0], e.r) << x << "," << y;
      EXPECT_EQ(p[1], e.g) << x << "," << y;
      EXPECT_EQ(p[2], e.b) << x << "," << y;
      if (c.layout == ExportLayout::kRgba) {
        EXPECT_EQ(p[3], 0xFF) << "opaque at " << x << "," << y;
      }
    }
  for (int y = 0; y < height; ++y) EXPECT_EQ(out[y * stride + stride - 1], 0xEE) << "row padding untouched";
}

INSTANTIATE_TEST_SUITE_P(Layouts, ExportRgb,
                         ::testing::Values(LayoutCase{ExportLayout::kRgba, 5}, LayoutCase{ExportLayout::kRgba, 6},
                                           LayoutCase{ExportLayout::kRgb, 5}, LayoutCase{ExportLayout::kRgb, 6}),
                         [](const auto& info) {
                           return std::string(info.param.layout == ExportLayout::kRgba ? "rgba" : "rgb") + "_w" +
                                  std::to_string(info.param.width);
                         });

// Limited-range BT.601: black 16, white 235, grey chroma 128; pure red
// Y 82, U 90, V 240 (to within a step).
TEST(ExportYuyv, LimitedRangeBt601PairsTopRowFirst) {
  const TPixReference frame = NewTPixFrame({4, 2}, {1, 1});
  auto* base = static_cast<uint8_t*>(tpixGetPixels(frame.get()));
  const int rowbytes = tpixGetRowbytes(frame.get());
  const uint8_t top[4][3] = {{0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {255, 255, 255}};  // b, g, r
  for (int x = 0; x < 4; ++x) {
    uint8_t* topRow = base + rowbytes;  // the picture's top is the last row in memory
    std::memcpy(topRow + 4 * x, top[x], 3);
    const uint8_t red[3] = {0, 0, 255};
    std::memcpy(base + 4 * x, red, 3);
  }
  std::vector<uint8_t> out(8 * 2);
  ASSERT_TRUE(ExportPicture(frame.get(), ExportLayout::kYuyv, YuvMatrix::kBt601, out.data(), 8));
  const int expected[2][8] = {{16, 128, 16, 128, 235, 128, 235, 128}, {82, 90, 82, 240, 82, 90, 82, 240}};
  for (int y = 0; y < 2; ++y)
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(out[y * 8 + i], expected[y][i], 1) << "row " << y << " byte " << i;
}

struct YuvCase {
  ExportLayout layout;
  YuvMatrix matrix;
};

class ExportYuv : public ::testing::TestWithParam<YuvCase> {};

// Two 2 x 2 blocks of one colour each, red on the left, #3366CC on the
// right: every code within half a step (and the fixed-point coefficients'
// hundredth) of the caller's matrix's formula, in the layout's places.
TEST_P(ExportYuv, CodesOfTheCallersMatrix) {
  const YuvCase c = GetParam();
  const Colour blocks[2] = {{255, 0, 0}, {0x33, 0x66, 0xCC}};
  const TPixReference frame = NewTPixFrame({4, 2}, {1, 1});
  auto* base = static_cast<uint8_t*>(tpixGetPixels(frame.get()));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t* p = base + static_cast<ptrdiff_t>(y) * tpixGetRowbytes(frame.get()) + 4 * x;
      const Colour& colour = blocks[x / 2];
      p[0] = colour.b, p[1] = colour.g, p[2] = colour.r, p[3] = 0;
    }
  const int stride = 4 * BytesPerPixel(c.layout);
  std::vector<uint8_t> out(static_cast<size_t>(stride) * 4, 0xEE);
  ASSERT_TRUE(ExportPicture(frame.get(), c.layout, c.matrix, out.data(), stride));
  const double kr = c.matrix == YuvMatrix::kBt709 ? 0.2126 : 0.299;
  const double kb = c.matrix == YuvMatrix::kBt709 ? 0.0722 : 0.114;
  for (int block = 0; block < 2; ++block) {
    const Colour& colour = blocks[block];
    const double luma = (kr * colour.r + (1 - kr - kb) * colour.g + kb * colour.b) / 255.0;
    const double y = 16 + 219 * luma, u = 128 + 224 * (colour.b / 255.0 - luma) / (2 * (1 - kb)),
                 v = 128 + 224 * (colour.r / 255.0 - luma) / (2 * (1 - kr));
    for (int row = 0; row < 2; ++row) {
      const uint8_t* line = out.data() + static_cast<ptrdiff_t>(stride) * row;
      const uint8_t* uPlane = out.data() + stride * 2;  // kI420: U then V, half the stride
      const uint8_t got[4] = {c.layout == ExportLayout::kYuyv ? line[4 * block] : line[2 * block],
                              c.layout == ExportLayout::kYuyv ? line[4 * block + 1] : uPlane[block],
                              c.layout == ExportLayout::kYuyv ? line[4 * block + 2] : line[2 * block + 1],
                              c.layout == ExportLayout::kYuyv ? line[4 * block + 3] : uPlane[stride / 2 + block]};
      EXPECT_NEAR(got[0], y, 0.52) << "Y, block " << block << ", row " << row;
      EXPECT_NEAR(got[1], u, 0.52) << "U, block " << block << ", row " << row;
      EXPECT_NEAR(got[2], y, 0.52) << "Y, block " << block << ", row " << row;
      EXPECT_NEAR(got[3], v, 0.52) << "V, block " << block << ", row " << row;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ExportYuv,
                         ::testing::Values(YuvCase{ExportLayout::kYuyv, YuvMatrix::kBt709},
                                           YuvCase{ExportLayout::kYuyv, YuvMatrix::kBt601},
                                           YuvCase{ExportLayout::kI420, YuvMatrix::kBt709},
                                           YuvCase{ExportLayout::kI420, YuvMatrix::kBt601}),
                         [](const auto& info) {
                           return std::string(info.param.layout == ExportLayout::kYuyv ? "yuyv" : "i420") +
                                  (info.param.matrix == YuvMatrix::kBt709 ? "_bt709" : "_bt601");
                         });

class ExportYuv16 : public ::testing::TestWithParam<YuvMatrix> {};

// 16-bit planes hold ten-bit codes in their top bits: red and #3366CC in
// 2 x 2 blocks, each code within half a ten-bit step of the formula, the
// planes one after the other at the caller's stride, its padding untouched.
TEST_P(ExportYuv16, TenBitCodesAtTheTopOfEachWord) {
  const YuvMatrix matrix = GetParam();
  const Colour blocks[2] = {{255, 0, 0}, {0x33, 0x66, 0xCC}};
  const int width = 4, height = 2;
  const TPixReference frame = NewTPixFrame({width, height}, {1, 1});
  auto* base = static_cast<uint8_t*>(tpixGetPixels(frame.get()));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = base + static_cast<ptrdiff_t>(y) * tpixGetRowbytes(frame.get()) + 4 * x;
      const Colour& colour = blocks[x / 2];
      p[0] = colour.b, p[1] = colour.g, p[2] = colour.r, p[3] = 0;
    }
  const int stride = 2 * width + 4;  // a padded Y row; chroma rows take half
  std::vector<uint8_t> out(static_cast<size_t>(stride) * height * 2, 0xEE);
  ASSERT_TRUE(ExportPicture(frame.get(), ExportLayout::kYuv422p16, matrix, out.data(), stride));
  const auto word = [&](size_t offset) { return static_cast<int>(out[offset] | out[offset + 1] << 8); };
  const double kr = matrix == YuvMatrix::kBt709 ? 0.2126 : 0.299;
  const double kb = matrix == YuvMatrix::kBt709 ? 0.0722 : 0.114;
  const size_t uStart = static_cast<size_t>(stride) * height,
               vStart = uStart + static_cast<size_t>(stride / 2) * height;
  for (int block = 0; block < 2; ++block) {
    const Colour& colour = blocks[block];
    const double luma = (kr * colour.r + (1 - kr - kb) * colour.g + kb * colour.b) / 255.0;
    const double y = 4 * (16 + 219 * luma), u = 4 * (128 + 224 * (colour.b / 255.0 - luma) / (2 * (1 - kb))),
                 v = 4 * (128 + 224 * (colour.r / 255.0 - luma) / (2 * (1 - kr)));
    for (int row = 0; row < height; ++row) {
      const int got[4] = {word(static_cast<size_t>(stride) * row + 4 * block),
                          word(static_cast<size_t>(stride) * row + 4 * block + 2),
                          word(uStart + static_cast<size_t>(stride / 2) * row + 2 * block),
                          word(vStart + static_cast<size_t>(stride / 2) * row + 2 * block)};
      const double expected[4] = {y, y, u, v};
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i] % 64, 0) << "YYUV"[i] << ", block " << block << ", row " << row;
        EXPECT_NEAR(got[i] / 64.0, expected[i], 0.52) << "YYUV"[i] << ", block " << block << ", row " << row;
      }
    }
  }
  for (int row = 0; row < height; ++row)
    EXPECT_EQ(word(static_cast<size_t>(stride) * row + 2 * width), 0xEEEE) << "Y row " << row << "'s padding";
}

INSTANTIATE_TEST_SUITE_P(Matrices, ExportYuv16, ::testing::Values(YuvMatrix::kBt709, YuvMatrix::kBt601),
                         [](const auto& info) { return info.param == YuvMatrix::kBt709 ? "bt709" : "bt601"; });

TEST(ExportYuv422, OddWidthIsRefused) {
  const TPixReference frame = NewTPixFrame({5, 2}, {1, 1});
  std::vector<uint8_t> out(16 * 2 * 2);
  for (const ExportLayout layout : {ExportLayout::kYuyv, ExportLayout::kYuv422p16})
    EXPECT_FALSE(ExportPicture(frame.get(), layout, YuvMatrix::kBt601, out.data(), 16));
}

}  // namespace
}  // namespace strobane_host_common
