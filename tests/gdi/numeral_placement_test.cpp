// The artwork path's numeral placement: a 329 x 767 image enlarged onto a
// 720 x 480 frame's 2880 x 1920 scratch canvas at (1110, 192), 658 x 1536.
#include <gtest/gtest.h>

#include <algorithm>

#include "gdi/win32.h"
#include "gdi_test_support.h"

namespace gdi_test {
namespace {

// Draws a synthetic two-ring picture, stretches it through StretchBlt onto a cleared canvas, and
// compares every canvas pixel with ReferenceStretch given the same rectangles. The bounding box of
// the ink and one sampled row are then checked against plain numbers, so an error shared by the
// stretch and the reference would still show. The canvas has to be cleared before the stretch,
// because the comparison also covers the pixels outside the rectangle.
constexpr int32_t kImageWidth = 329;
constexpr int32_t kImageHeight = 767;
constexpr int32_t kCanvasWidth = 2880;
constexpr int32_t kCanvasHeight = 1920;
constexpr Rect kPlacement = {1110, 192, 658, 1536};

// Two stacked rings inside a one-pixel border: a figure eight in a box.
Image FigureEight() {
  Image image(kImageWidth, kImageHeight);
  for (int32_t y = 0; y < kImageHeight; ++y) {
    for (int32_t x = 0; x < kImageWidth; ++x) {
      // The border puts ink in the outermost rows and columns, while both rings stay inside it.
      // That is what lets the ink's bounding box below stand for the edges of the whole placement.
      const bool border = x == 0 || y == 0 || x == kImageWidth - 1 || y == kImageHeight - 1;
      const double dx = (x - kImageWidth / 2.0) / (kImageWidth * 0.4);
      const double upper = (y - kImageHeight * 0.28) / (kImageHeight * 0.22);
      const double lower = (y - kImageHeight * 0.70) / (kImageHeight * 0.26);
      const double ru = dx * dx + upper * upper;
      const double rl = dx * dx + lower * lower;
      const bool ring = (ru < 1.0 && ru > 0.45) || (rl < 1.0 && rl > 0.5);
      image.at(x, y) = border || ring ? 1 : 0;
    }
  }
  return image;
}

TEST(NumeralPlacement, EnlargesTheImageOntoItsRectangleAndNowhereElse) {
  const Image image = FigureEight();
  SelectedBitmap source(MakeBitmap(PackRows(image), kImageWidth, kImageHeight).release());
  SelectedBitmap canvas(CreateBitmap(kCanvasWidth, kCanvasHeight, 1, 1, nullptr));
  const RECT whole = {0, 0, kCanvasWidth, kCanvasHeight};
  // The bitmap was created without initial bits, so its content is set here before anything relies
  // on it.
  ASSERT_NE(FillRect(canvas.dc(), &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
  ASSERT_TRUE(StretchBlt(canvas.dc(), kPlacement.x, kPlacement.y, kPlacement.width, kPlacement.height, source.dc(), 0,
                         0, kImageWidth, kImageHeight, SRCCOPY));
  const Image result = UnpackRows(BitmapBits(canvas.bitmap()), kCanvasWidth, kCanvasHeight);

  Image expected(kCanvasWidth, kCanvasHeight);
  ReferenceStretch(image, {0, 0, kImageWidth, kImageHeight}, expected, kPlacement);
  EXPECT_EQ(result.pixels, expected.pixels);

  // The border lands exactly on the rectangle's edges.
  int32_t left = kCanvasWidth, right = -1, top = kCanvasHeight, bottom = -1;
  // The extremes start inverted, so a canvas without ink leaves left at 2880 and right at -1 and
  // fails the checks.
  for (int32_t y = 0; y < kCanvasHeight; ++y) {
    for (int32_t x = 0; x < kCanvasWidth; ++x) {
      if (!result.at(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  EXPECT_EQ(left, 1110);
  EXPECT_EQ(right, 1110 + 658 - 1);
  EXPECT_EQ(top, 192);
  EXPECT_EQ(bottom, 192 + 1536 - 1);
  // 658 = 2 x 329: every image column becomes exactly two canvas columns.
  const int32_t row = 192 + 1536 / 4;
  // Height grows by 1536 / 767, slightly more than two, so the row needs the full rule: (769 x 767
  // - 1) / 3072 gives image row 191 for canvas row 576.
  const int32_t imageRow = ((2 * (row - 192) + 1) * kImageHeight - 1) / (2 * 1536);
  for (int32_t x = 0; x < kImageWidth; ++x) {
    ASSERT_EQ(result.at(1110 + 2 * x, row), image.at(x, imageRow)) << x;
    ASSERT_EQ(result.at(1111 + 2 * x, row), image.at(x, imageRow)) << x;
  }
  EXPECT_FALSE(WriteImagePng(result, 4, "gdi_numeral_placement.png").empty());
}

}  // namespace
}  // namespace gdi_test
