// The canvas transform and the antialiasing flag.
#include <gtest/gtest.h>

#include <set>

#include "inkwell/canvas_fixture.h"

namespace inkwell_test {
namespace {

using moxui::inkwell::Matrix;

// Fills shapes under a canvas transform and reads pixels to see where they land. A Matrix lists
// nine values for row vectors, so the scales stand first and fifth, where Diagonal puts them, and
// the shift stands seventh and eighth. The last test looks at the shades along a slanted edge
// instead, to tell whether antialiasing is on.
Matrix Diagonal(float x, float y) { return Matrix{{x, 0, 0, 0, y, 0, 0, 0, 1}}; }

class TransformTest : public CanvasFixture {
 protected:
  // Fills a triangle with one diagonal edge; the distinct red values found.
  std::set<int> DiagonalEdgeValues(bool antialias, bool setFlag = true) {
    // With setFlag false the canvas keeps the state it was created with, and antialias is ignored.
    if (setFlag) canvas().SetCanvasFlag(antialias);
    moxui::inkwell::PathP path(supplier());
    path->MoveTo({0, 0});
    path->LineTo({40, 0});
    // 40 and 31 have no common factor, so the edge cuts pixels at many different fractions and
    // smoothing gives many shades.
    path->LineTo({0, 31});
    path->Close();
    moxui::inkwell::BrushP brush(supplier(), kWhite);
    canvas().FillPath(brush.get(), path.get(), 1);
    std::set<int> values;
    for (int32_t y = 0; y < buffer().height(); ++y) {
      for (int32_t x = 0; x < buffer().width(); ++x) values.insert(buffer().At(x, y).red);
    }
    return values;
  }
};

// A frame of 720 pixels with pixel aspect 10/11 is drawn 655 units wide.
TEST_F(TransformTest, DiagonalScaleMapsDrawingWidthOntoPixelWidth) {
  ASSERT_NE(Bind({720, 8}), nullptr);
  const float aspect = 10.0f / 11.0f;
  canvas().SetTransform(Diagonal(1.0f / aspect, 1));
  FillRect({0, 0, 655, 4}, kWhite);
  // 655 units are 720.5 pixels, so even the last pixel, 719, is covered in full.
  for (int32_t x = 0; x < 720; ++x) ASSERT_EQ(buffer().At(x, 1), kWhitePixel) << "x " << x;
  EXPECT_EQ(buffer().At(360, 4), kBlackPixel) << "heights are not scaled";

  FillRect({0, 4, 100, 8}, kRed);
  EXPECT_EQ(buffer().At(109, 6).red, 255) << "100 units are 110 pixels";
  EXPECT_EQ(buffer().At(110, 6).red, 0);
}

TEST_F(TransformTest, RowVectorMatrixTranslatesAndScales) {
  ASSERT_NE(Bind({40, 40}), nullptr);
  // x' = 2x + 10, y' = 3y + 5
  canvas().SetTransform(Matrix{{2, 0, 0, 0, 3, 0, 10, 5, 1}});
  // x runs from 10 to 2 * 5 + 10 = 20 and y from 5 to 3 * 5 + 5 = 20, so the last white pixel is
  // (19, 19).
  FillRect({0, 0, 5, 5}, kWhite);
  EXPECT_EQ(buffer().At(10, 5), kWhitePixel);
  EXPECT_EQ(buffer().At(19, 19), kWhitePixel);
  EXPECT_EQ(buffer().At(20, 19), kBlackPixel);
  EXPECT_EQ(buffer().At(19, 20), kBlackPixel);
  EXPECT_EQ(buffer().At(9, 5), kBlackPixel);

  // Transforms replace each other; they do not pile up.
  canvas().SetTransform(Diagonal(1, 1));
  // If the old matrix still applied, x = 30 would land at 70, outside the canvas, and the pixel
  // would stay black.
  FillRect({30, 30, 32, 32}, kRed);
  EXPECT_EQ(buffer().At(31, 31).red, 255);
}

TEST_F(TransformTest, SingularMatrixKeepsThePreviousTransform) {
  ASSERT_NE(Bind({40, 40}), nullptr);
  canvas().SetTransform(Diagonal(2, 2));
  // An x scale of 0 cannot be inverted, so this call must leave the scale of 2 in force: 5 units
  // still reach pixel 9.
  canvas().SetTransform(Diagonal(0, 1));
  FillRect({0, 0, 5, 5}, kWhite);
  EXPECT_EQ(buffer().At(9, 9), kWhitePixel);
  EXPECT_EQ(buffer().At(10, 10), kBlackPixel);
  // Scaled by 2, this square covers pixels 20 to 23.
  FillRect({10, 10, 12, 12}, kRed);
  EXPECT_EQ(buffer().At(21, 21).red, 255) << "the canvas still draws";
}

TEST_F(TransformTest, CanvasFlagTurnsAntialiasingOn) {
  ASSERT_NE(Bind({40, 40}), nullptr);
  // More than four values means at least three shades between black and white.
  EXPECT_GT(DiagonalEdgeValues(true).size(), 4u) << "intermediate values along the edge";

  ASSERT_NE(Bind({40, 40}), nullptr);
  EXPECT_EQ(DiagonalEdgeValues(false), (std::set<int>{0, 255}));

  ASSERT_NE(Bind({40, 40}), nullptr);
  EXPECT_EQ(DiagonalEdgeValues(false, false), (std::set<int>{0, 255})) << "a new canvas starts without antialiasing";
}

}  // namespace
}  // namespace inkwell_test
