// Binding a canvas to caller memory: row order, strides, channel order,
// memory up to date after every call, and the arguments that are refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "inkwell/canvas_fixture.h"
#include "inkwell/pixel_rows.h"

namespace inkwell_test {
namespace {

// Binds canvases to test buffers of different layouts, draws through them and reads the result
// straight from the buffer's bytes. Layouts Cairo can use directly and layouts that need a copy
// run through the same checks, so both paths must look alike to the caller. PlanRows is tested
// separately for the choice between them, and the last test covers arguments for which no canvas
// may be made. In the drawing tests Bind must succeed before anything is drawn or read.
struct BindingCase {
  const char* name;
  BufferShape shape;
};

// WithParamInterface adds the parameter to a fixture that is already a GoogleTest test class;
// TestWithParam would bring in a second Test base.
class CanvasBindingTest : public CanvasFixture, public ::testing::WithParamInterface<BindingCase> {};

// A band across picture rows 0 and 1 must land in the picture's top rows,
// whatever the memory order; padding between rows stays untouched.
TEST_P(CanvasBindingTest, BandAtCanvasTopLandsInThePicturesTopRows) {
  const BufferShape& shape = GetParam().shape;
  ASSERT_NE(Bind(shape), nullptr);
  for (int32_t row = 0; row < shape.height; ++row) {
    // The marker is written before drawing, so a canvas that works on a copy must not carry the
    // copy's own padding back.
    for (int32_t i = 0; i < shape.padding; ++i) buffer().MemoryRow(row)[4 * shape.width + i] = 0x5A;
  }
  FillRect({0, 0, static_cast<float>(shape.width), 2}, kWhite);

  for (int32_t row = 0; row < shape.height; ++row) {
    const Bgrx expected = row < 2 ? kWhitePixel : kBlackPixel;
    for (int32_t x : {0, shape.width / 2, shape.width - 1}) {
      // Bgrx equality ignores the fourth byte, so this compares colour only.
      ASSERT_EQ(buffer().At(x, row), expected) << "picture row " << row << " x " << x;
    }
    for (int32_t i = 0; i < shape.padding; ++i) ASSERT_EQ(buffer().PaddingByte(row, i), 0x5A) << "row " << row;
  }
  // With one or two rows the band covers the whole picture, and memory row 0 would be white too.
  // With ten rows, memory row 9 is picture row 0 and memory row 0 is picture row 9.
  if (shape.order == RowOrder::kBottomUp && shape.height > 2) {
    EXPECT_EQ(buffer().MemoryRow(shape.height - 1)[0], 255) << "the last memory row is the picture's top";
    EXPECT_EQ(buffer().MemoryRow(0)[0], 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, CanvasBindingTest,
                         ::testing::Values(BindingCase{"BottomUp", {24, 10, RowOrder::kBottomUp}},
                                           BindingCase{"TopDown", {24, 10, RowOrder::kTopDown}},
                                           BindingCase{"BottomUpPadded", {24, 10, RowOrder::kBottomUp, 8}},
                                           // Cairo refuses these strides and addresses; the canvas draws on a copy.
                                           BindingCase{"OddStride", {24, 10, RowOrder::kBottomUp, 3}},
                                           BindingCase{"MisalignedMemory", {24, 10, RowOrder::kBottomUp, 0, 1}},
                                           BindingCase{"OneRow", {7, 1, RowOrder::kBottomUp}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Which layouts Cairo draws on in place, and which through a copy.
TEST(RowsPlanTest, StridesAndAddressesChooseTheBinding) {
  using moxui::inkwell::RowsBinding;
  // Alignment is forced so that offset 0 is known to be aligned and offset 2 is known not to be.
  // The extra 64 bytes make room for the widest layout, four rows of 72 bytes.
  alignas(16) static uint8_t memory[4 * 16 * 4 + 64];
  struct Case {
    int32_t rowBytes;
    size_t offset;
    RowsBinding binding;
    bool flipped;
    ptrdiff_t lowestRowOffset;  // from memory, where Cairo's surface starts
  };
  // A negative step starts at the highest address: with -72 the top row is at 216 and the lowest
  // at 216 - 3 x 72 = 0. A 72-byte step is longer than the 64 bytes of pixels but still a multiple
  // of four, so it stays in place. 66 is not a multiple of four, and offset 2 spoils the address
  // even with a good stride.
  const Case cases[] = {
      {64, 0, RowsBinding::kInPlace, false, 0},       {-64, 3 * 64, RowsBinding::kInPlace, true, 0},
      {-72, 3 * 72, RowsBinding::kInPlace, true, 0},  {66, 0, RowsBinding::kShadowed, false, 0},
      {-66, 3 * 66, RowsBinding::kShadowed, true, 0}, {64, 2, RowsBinding::kShadowed, false, 2},
  };
  for (const Case& c : cases) {
    const auto plan = moxui::inkwell::PlanRows(16, 4, c.rowBytes, 7, memory + c.offset);
    EXPECT_EQ(plan.binding, c.binding) << c.rowBytes << " at " << c.offset;
    EXPECT_EQ(plan.flipped, c.flipped) << c.rowBytes;
    EXPECT_EQ(plan.lowestRow, memory + c.lowestRowOffset) << c.rowBytes;
    // The stride is positive for both directions; the flipped flag alone carries the row order.
    EXPECT_EQ(plan.stride, std::abs(c.rowBytes));
  }
}

class CanvasMemoryTest : public CanvasFixture, public ::testing::WithParamInterface<BufferShape> {};

// Each call reads what others wrote into the memory since the last one and
// leaves its own result there before returning.
TEST_P(CanvasMemoryTest, CallsSeeAndLeaveTheMemory) {
  ASSERT_NE(Bind(GetParam()), nullptr);
  FillRect({0, 0, 10, 10}, kRed);
  EXPECT_EQ(buffer().At(5, 5), (Bgrx{0, 0, 255, 0}));

  // Half-opaque blue over red 200 gives red 100 and blue 128. A canvas still using its earlier
  // copy would blend over black and leave red at 0.
  buffer().Set(15, 5, {0, 0, 200, 0});  // written behind the canvas's back
  FillRect({12, 0, 20, 10}, {0, 0, 1, 0.5f});
  const Bgrx blended = buffer().At(15, 5);
  EXPECT_NEAR(blended.red, 100, 1);
  EXPECT_NEAR(blended.blue, 128, 1);
  EXPECT_EQ(buffer().At(5, 5), (Bgrx{0, 0, 255, 0})) << "earlier drawing kept";

  moxui::inkwell::PathP path(supplier());
  path->MoveTo({0, 15});
  path->LineTo({20, 15});
  // A pen of width 2 centred on y = 15 covers y from 14 to 16, so row 14 is fully covered and gets
  // pure green without edge blending.
  moxui::inkwell::PenP pen(supplier(), kGreen, 2);
  canvas().StrokePath(pen.get(), path.get());
  EXPECT_EQ(buffer().At(10, 14), (Bgrx{0, 255, 0, 0}));
}

// Rows of 20 pixels take 80 bytes, which Cairo accepts; two bytes of padding make 82, not a
// multiple of four, and force the copy.
INSTANTIATE_TEST_SUITE_P(InPlaceAndCopied, CanvasMemoryTest,
                         ::testing::Values(BufferShape{20, 20, RowOrder::kBottomUp},
                                           BufferShape{20, 20, RowOrder::kBottomUp, 2}),
                         [](const auto& info) { return info.param.padding == 0 ? "InPlace" : "Copied"; });

class CanvasColourTest : public CanvasFixture {};

// Colour words reach the pixel as blue in byte 0, green in 1, red in 2.
TEST_F(CanvasColourTest, ChannelsLandInBgrxOrderWithAlpha) {
  struct Case {
    ColorRGBA colour;
    Bgrx expected;
  };
  // The colour with three different channels catches any swap: red 64, green 128 and blue 192 must
  // be stored as 192, 128, 64.
  const Case cases[] = {
      {kRed, {0, 0, 255, 0}},
      {kGreen, {0, 255, 0, 0}},
      {kBlue, {255, 0, 0, 0}},
      {{64 / 255.0f, 128 / 255.0f, 192 / 255.0f, 1}, {192, 128, 64, 0}},
      {{1, 1, 1, 0}, {0, 0, 0, 0}},  // transparent: nothing changes
      {{1, 0, 0, 0.5f}, {0, 0, 128, 0}},
  };
  for (const Case& c : cases) {
    // Binding anew for each colour gives it a black background, which the transparent and
    // half-opaque cases depend on.
    ASSERT_NE(Bind({8, 8}), nullptr);
    FillRect({0, 0, 8, 8}, c.colour);
    const Bgrx got = buffer().At(3, 3);
    EXPECT_NEAR(got.blue, c.expected.blue, 1) << c.colour.red << " " << c.colour.green << " " << c.colour.blue;
    EXPECT_NEAR(got.green, c.expected.green, 1);
    EXPECT_NEAR(got.red, c.expected.red, 1);
  }
}

class CanvasRejectionTest : public CanvasFixture {};

TEST_F(CanvasRejectionTest, ArgumentsThatDescribeNoRowsGiveNoCanvas) {
  std::vector<uint8_t> memory(4 * 64 * 8 + 64);
  uint8_t* top = memory.data();
  struct Case {
    const char* what;
    int32_t width, height, rowBytes, format;
    void* firstRow;
  };
  // Each case departs from a layout that would be accepted. 64 pixels need 256 bytes, so 255 is
  // one byte short and -252 one pixel short. The 40000-pixel case has a matching 160000-byte row,
  // so only its width is wrong, and since that row is far larger than the memory here the refusal
  // must come before any pixel is touched. The most negative int32_t has no positive counterpart
  // in 32 bits, so its size cannot be found by plain negation.
  const Case cases[] = {
      {"zero width", 0, 8, 256, 7, top},
      {"zero height", 64, 0, 256, 7, top},
      {"negative width", -4, 8, 256, 7, top},
      {"negative height", 64, -8, 256, 7, top},
      {"rows shorter than four bytes a pixel", 64, 8, 255, 7, top},
      {"negative rows shorter than four bytes a pixel", 64, 8, -252, 7, top},
      {"zero row bytes", 64, 8, 0, 7, top},
      {"other pixel format", 64, 8, 256, 6, top},
      {"no memory", 64, 8, 256, 7, nullptr},
      {"wider than Cairo takes", 40000, 1, 160000, 7, top},
      {"most negative row bytes", 64, 1, std::numeric_limits<int32_t>::min(), 7, top},
  };
  for (const Case& c : cases) {
    SharedPImpl<CanvasInterface> canvas(
        supplier().NewBufferCanvas(c.width, c.height, c.rowBytes, c.format, c.firstRow));
    EXPECT_FALSE(canvas) << c.what;
  }
  // The same memory and format with exactly 64 x 4 = 256 row bytes must work, which shows that the
  // refusals above come from the altered arguments.
  SharedPImpl<CanvasInterface> fits(supplier().NewBufferCanvas(64, 8, 256, 7, top));
  EXPECT_TRUE(fits) << "the smallest row bytes are accepted";
}

}  // namespace
}  // namespace inkwell_test
