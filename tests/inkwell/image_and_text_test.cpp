// Images drawn scaled into a rectangle, and text on its baseline.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "inkwell/canvas_fixture.h"

namespace inkwell_test {
namespace {

using moxui::inkwell::ImageP;
using moxui::inkwell::TextAlign;

// Cell colours of a 4 x 2 image, top row first.
constexpr Bgrx kCells[2][4] = {{{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}},
                               {{10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}, {0, 128, 255, 0}}};

// The parameter is the row order of the image memory. The expected pixels are the same for both
// orders, as the supplier learns of the order only through FirstRow() and RowBytes().
class ImageTest : public CanvasFixture, public ::testing::WithParamInterface<RowOrder> {
 protected:
  // Bilinear weights have seven bits: within 255 / 128, rounded up.
  static void ExpectNear(const Bgrx& got, const Bgrx& expected) {
    EXPECT_NEAR(got.blue, expected.blue, 3);
    EXPECT_NEAR(got.green, expected.green, 3);
    EXPECT_NEAR(got.red, expected.red, 3);
  }
};

TEST_P(ImageTest, ImageIsScaledIntoTheDestination) {
  BgrxBuffer pixels({4, 2, GetParam(), 4});
  for (int32_t y = 0; y < 2; ++y) {
    for (int32_t x = 0; x < 4; ++x) pixels.Set(x, y, kCells[y][x]);
  }
  ImageP image(supplier().NewBufferImage(4, 2, pixels.RowBytes(), 7, pixels.FirstRow(), nullptr));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Width(), 4);
  EXPECT_EQ(image->Height(), 2);
  EXPECT_EQ(image->FirstRow(), pixels.FirstRow());

  ASSERT_NE(Bind({40, 30}), nullptr);
  canvas().DrawImage(image.get(), {10, 10, 30, 20});  // five pixels a cell
  // Pixel centres at the cells' centres sample the cells alone.
  for (int32_t y = 0; y < 2; ++y) {
    for (int32_t x = 0; x < 4; ++x) ExpectNear(buffer().At(12 + 5 * x, 12 + 5 * y), kCells[y][x]);
  }
  // The centre of pixel (10, 10) falls 0.1 of a cell inside the image, nearer its edge than any
  // cell centre, so a filter that mixed in emptiness from beyond the edge would darken it.
  ExpectNear(buffer().At(10, 10), kCells[0][0]);  // edges are not faded
  ExpectNear(buffer().At(29, 19), kCells[1][3]);
  // The rectangle covers pixels 10 to 29 across and 10 to 19 down; each probe lies one pixel past
  // one of its four sides.
  for (const auto& [x, y] : {std::pair{9, 12}, {30, 12}, {20, 9}, {20, 20}}) {
    EXPECT_EQ(buffer().At(x, y), kBlackPixel) << "outside at " << x << ", " << y;
  }
  // Pixel 14 has its centre at 14.5, which is 0.9 of a cell into the image. Cell centres are at
  // 0.5 and 1.5, so the green cell has a weight of 0.4 and green comes out near 102.
  const Bgrx between = buffer().At(14, 12);
  EXPECT_GT(between.green, 0) << "bilinear between cells";
  EXPECT_LT(between.green, 255);
}

INSTANTIATE_TEST_SUITE_P(RowOrders, ImageTest, ::testing::Values(RowOrder::kTopDown, RowOrder::kBottomUp),
                         [](const auto& info) { return info.param == RowOrder::kTopDown ? "TopDown" : "BottomUp"; });

// Runs once without a parameter, although the fixture is a parameterised one, so GetParam() must
// not be called here.
TEST_F(ImageTest, BadImageArgumentsGiveNoImage) {
  uint8_t memory[64] = {};
  // Each of the four calls spoils one argument: a width of 0, a row of 15 bytes where four pixels
  // of four bytes need 16, a 3 where the others pass 7, and no pixel memory.
  EXPECT_FALSE(ImageP(supplier().NewBufferImage(0, 2, 16, 7, memory, nullptr)));
  EXPECT_FALSE(ImageP(supplier().NewBufferImage(4, 2, 15, 7, memory, nullptr)));
  EXPECT_FALSE(ImageP(supplier().NewBufferImage(4, 2, 16, 3, memory, nullptr)));
  EXPECT_FALSE(ImageP(supplier().NewBufferImage(4, 2, 16, 7, nullptr, nullptr)));
  ASSERT_NE(Bind({8, 8}), nullptr);
  canvas().DrawImage(nullptr, {0, 0, 8, 8});
  EXPECT_EQ(buffer().At(4, 4), kBlackPixel);
}

// Bounds are inclusive. They start inverted, so the first inked pixel sets all four through min
// and max, and right stays at -1 only if no pixel was found.
struct InkBox {
  int32_t left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  bool empty() const { return right < 0; }
};

class TextTest : public CanvasFixture {
 protected:
  InkBox Ink() {
    InkBox box;
    for (int32_t y = 0; y < buffer().height(); ++y) {
      for (int32_t x = 0; x < buffer().width(); ++x) {
        // Leaves out the faint fringe of antialiased glyphs. The text is white, so one channel is
        // enough to judge by.
        if (buffer().At(x, y).green < 64) continue;
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
    }
    return box;
  }
};

TEST_F(TextTest, TextSitsOnItsBaselineAtTheAlignedOrigin) {
  constexpr float kSize = 20;
  constexpr float kOriginX = 100;
  constexpr float kBaseline = 40;
  struct Case {
    TextAlign align;
    float shift;  // of the text's start from the origin, in advances
  };
  // With an advance of 48, say, the text would run from 100 to 148 when left-aligned, from 76 to
  // 124 when centred and from 52 to 100 when right-aligned.
  for (const Case c : {Case{TextAlign::kLeft, 0}, Case{TextAlign::kCenter, -0.5f}, Case{TextAlign::kRight, -1}}) {
    ASSERT_NE(Bind({200, 60}), nullptr);
    canvas().SetCanvasFlag(true);
    const float advance = canvas().MeasureText("Hello", kSize, false);
    // With an advance near 0 the three alignments would start at about the same place, and the
    // checks below could not tell them apart.
    ASSERT_GT(advance, kSize);
    canvas().DrawText("Hello", {kOriginX, kBaseline}, kSize, kWhite, c.align, false);
    const InkBox ink = Ink();
    ASSERT_FALSE(ink.empty());
    const float start = kOriginX + c.shift * advance;
    EXPECT_NEAR(ink.left, start, 3) << "align " << static_cast<int>(c.align);
    EXPECT_NEAR(ink.right, start + advance, 4) << "align " << static_cast<int>(c.align);
    // Upright capitals: ink rises about 0.73 of the size above the baseline.
    EXPECT_NEAR(ink.top, kBaseline - 0.73f * kSize, 2);
    // No letter of the word goes below the baseline, so the lowest ink belongs in the rows just
    // above y = 40.
    EXPECT_LE(ink.bottom, kBaseline);
    EXPECT_GE(ink.bottom, kBaseline - 2);
  }
}

TEST_F(TextTest, MeasureFollowsSizeAndWeight) {
  // The canvas is narrower than the text measured on it, so the widths expected below also show
  // that measuring is not cut off at the canvas edge.
  ASSERT_NE(Bind({10, 10}), nullptr);
  const float regular = canvas().MeasureText("Preview", 12, false);
  EXPECT_GT(regular, 30);
  // Hinted advances are whole pixels a glyph, so doubling is only close.
  EXPECT_NEAR(canvas().MeasureText("Preview", 24, false), 2 * regular, 0.05f * 2 * regular);
  EXPECT_GT(canvas().MeasureText("Preview", 12, true), regular);
  EXPECT_EQ(canvas().MeasureText(nullptr, 12, false), 0);
  EXPECT_EQ(canvas().MeasureText("", 12, false), 0);
}

}  // namespace
}  // namespace inkwell_test
