// StretchBlt against the plain reference of the sampling rules, bit for bit.
#include <gtest/gtest.h>

#include <ostream>

#include "gdi/stretch_one_bit.h"
#include "gdi/win32.h"
#include "gdi_test_support.h"

namespace gdi_test {
namespace {

// Runs StretchBlt on one-bit bitmaps and compares the stored bytes with an expectation built by
// ReferenceStretch, by hand, or from the untouched destination. The table-driven tests take their
// geometry from StretchCase and RefusedCase. Drawing cases go through unpack, reference stretch
// and repack, while refused or empty calls must leave the destination's bytes as they were.
// MapStretchAxis is also tested directly, one axis at a time, so a wrong mapping can be told apart
// from a wrong copy.
struct StretchCase {
  const char* what;
  int32_t sourceWidth, sourceHeight;
  Rect from;
  int32_t destinationWidth, destinationHeight;
  Rect to;
};

// GoogleTest finds this operator through the type's namespace, so it must stay beside StretchCase.
// Without it a failing case is printed as raw bytes instead of its description.
std::ostream& operator<<(std::ostream& out, const StretchCase& c) { return out << c.what; }

// Clipped cases must keep the scale of the whole rectangle, not of the visible part. In "clipped
// left and top" 11 columns go onto 30 starting at -7, so canvas column 0 is pixel 7 of the stretch
// and takes source column (15 x 11 - 1) / 60 = 2, not column 0.
const StretchCase kStretchCases[] = {
    {"enlarge twice", 8, 8, {0, 0, 8, 8}, 16, 16, {0, 0, 16, 16}},
    {"enlarge unevenly at an offset", 13, 7, {0, 0, 13, 7}, 64, 32, {3, 5, 40, 23}},
    {"shrink unevenly", 40, 30, {0, 0, 40, 30}, 20, 10, {1, 2, 13, 7}},
    {"shrink wide, enlarge tall", 50, 5, {0, 0, 50, 5}, 40, 24, {2, 1, 17, 20}},
    {"enlarge wide, shrink tall", 5, 50, {0, 0, 5, 50}, 40, 12, {6, 2, 33, 9}},
    {"one source pixel", 1, 1, {0, 0, 1, 1}, 48, 24, {2, 3, 37, 19}},
    {"onto one pixel", 23, 17, {0, 0, 23, 17}, 16, 4, {9, 2, 1, 1}},
    {"odd widths", 17, 3, {0, 0, 17, 3}, 33, 7, {1, 1, 31, 5}},
    {"byte-crossing destination", 9, 4, {0, 0, 9, 4}, 48, 8, {5, 2, 27, 5}},
    {"one destination column", 7, 9, {0, 0, 7, 9}, 24, 12, {15, 0, 1, 12}},
    {"clipped left and top", 11, 9, {0, 0, 11, 9}, 20, 15, {-7, -3, 30, 20}},
    {"clipped right and bottom", 11, 9, {0, 0, 11, 9}, 25, 17, {10, 8, 30, 30}},
    {"clipped on every side", 6, 6, {0, 0, 6, 6}, 19, 13, {-5, -4, 31, 23}},
    {"shrink clipped", 90, 70, {0, 0, 90, 70}, 21, 13, {-4, -2, 29, 19}},
    {"source sub-rectangle", 40, 40, {3, 5, 21, 17}, 64, 32, {7, 3, 50, 27}},
    {"source sub-rectangle shrunk", 40, 40, {9, 2, 27, 31}, 32, 16, {3, 1, 10, 12}},
    {"same size", 29, 11, {0, 0, 29, 11}, 48, 16, {7, 1, 29, 11}},
    {"heavy shrink", 200, 3, {0, 0, 200, 3}, 16, 8, {4, 2, 3, 3}},
    {"wide enlarge, rows repeat", 130, 3, {0, 0, 130, 3}, 300, 40, {13, 1, 283, 37}},
};

class StretchBltMatchesReference : public ::testing::TestWithParam<StretchCase> {};

TEST_P(StretchBltMatchesReference, BitForBit) {
  const StretchCase& c = GetParam();
  // Noise everywhere, padding bits included: the stretch must neither read
  // the source's padding nor touch the destination outside the rectangle.
  const std::vector<uint8_t> sourceBits = NoiseBytes(static_cast<size_t>(GdiStride(c.sourceWidth)) * c.sourceHeight, 1);
  const std::vector<uint8_t> destinationBits =
      NoiseBytes(static_cast<size_t>(GdiStride(c.destinationWidth)) * c.destinationHeight, 2);
  SelectedBitmap source(MakeBitmap(sourceBits, c.sourceWidth, c.sourceHeight).release());
  SelectedBitmap destination(MakeBitmap(destinationBits, c.destinationWidth, c.destinationHeight).release());
  ASSERT_NE(source.bitmap(), nullptr);
  ASSERT_NE(destination.bitmap(), nullptr);

  ASSERT_TRUE(StretchBlt(destination.dc(), c.to.x, c.to.y, c.to.width, c.to.height, source.dc(), c.from.x, c.from.y,
                         c.from.width, c.from.height, SRCCOPY));

  // The expectation starts from the destination's own noise, so pixels outside the rectangle must
  // come through unchanged.
  Image expected = UnpackRows(destinationBits, c.destinationWidth, c.destinationHeight);
  ReferenceStretch(UnpackRows(sourceBits, c.sourceWidth, c.sourceHeight), c.from, expected, c.to);
  std::vector<uint8_t> expectedBits = PackRows(expected);
  // Padding bits of the destination keep their noise.
  const int32_t stride = GdiStride(c.destinationWidth);
  // PackRows knows nothing of the noise in the padding, so it is merged back bit by bit. With a
  // width of 33, byte 4 of a row begins at column 32: its top bit is a pixel and the seven below
  // it are padding. The OR can only set bits, so this relies on PackRows leaving padding at zero.
  for (size_t b = 0; b < expectedBits.size(); ++b) {
    const int32_t firstColumn = static_cast<int32_t>(b % stride) * 8;
    for (int32_t k = 0; k < 8; ++k) {
      if (firstColumn + k >= c.destinationWidth) expectedBits[b] |= destinationBits[b] & (0x80 >> k);
    }
  }
  const std::vector<uint8_t> actual = BitmapBits(destination.bitmap());
  // Sizes must agree first, because the loop indexes both vectors by the length of the actual one.
  ASSERT_EQ(actual.size(), expectedBits.size());
  for (size_t b = 0; b < actual.size(); ++b) {
    ASSERT_EQ(actual[b], expectedBits[b]) << "row " << b / stride << ", byte " << b % stride;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, StretchBltMatchesReference, ::testing::ValuesIn(kStretchCases));

TEST(StretchAxis, SourcePixelsOfEachDestinationPixel) {
  // Enlarging (m >= n): pixel j takes floor(((2j + 1) n - 1) / (2m)).
  // Shrinking: pixel i lands on floor(((2i + 1) m - 1) / (2n)).
  using gdi::SourceSpan;
  // The axis has n source and m destination pixels, and the spans cover destinations from first up
  // to but not including end. Both ends of a span are inclusive, so {2, 4} means three source
  // pixels, and an enlarged pixel has equal ends.
  const struct {
    const char* what;
    int64_t n, m, first, end;
    std::vector<SourceSpan> spans;
  } cases[] = {
      {"3 onto 7", 3, 7, 0, 7, {{0, 0}, {0, 0}, {1, 1}, {1, 1}, {1, 1}, {2, 2}, {2, 2}}},
      {"2 onto 3", 2, 3, 0, 3, {{0, 0}, {0, 0}, {1, 1}}},
      {"4 onto 6", 4, 6, 0, 6, {{0, 0}, {0, 0}, {1, 1}, {2, 2}, {2, 2}, {3, 3}}},
      {"same size", 5, 5, 0, 5, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      {"5 onto 3", 5, 3, 0, 3, {{0, 1}, {2, 2}, {3, 4}}},
      {"7 onto 3", 7, 3, 0, 3, {{0, 1}, {2, 4}, {5, 6}}},
      {"3 onto 2", 3, 2, 0, 2, {{0, 1}, {2, 2}}},
      {"7 onto 3, last two only", 7, 3, 1, 3, {{2, 4}, {5, 6}}},
      {"4 onto 6, middle only", 4, 6, 2, 5, {{1, 1}, {2, 2}, {2, 2}}},
  };
  // For 7 onto 3, source pixels 0 to 6 land on 0 0 1 1 1 2 2, which gives {0, 1}, {2, 4}, {5, 6}.
  // The - 1 sends exact ties to the lower pixel: for 2 onto 3, destination 1 gives (3 x 2 - 1) / 6
  // = 0, where 6 / 6 would give 1. A partial range must return the same spans as the full one,
  // still counted from the start of the source.
  for (const auto& c : cases) EXPECT_EQ(gdi::MapStretchAxis(c.n, c.m, c.first, c.end), c.spans) << c.what;
}

TEST(StretchBlt, EnlargingRepeatsEachSourcePixelEvenly) {
  // 3 pixels onto 7: the rule gives 0 0 1 1 1 2 2 on each axis.
  Image pattern(3, 1);
  // Only the middle pixel is set, so the expected run of ones shows exactly which destination
  // pixels read source pixel 1.
  pattern.at(1, 0) = 1;
  SelectedBitmap source(MakeBitmap(PackRows(pattern), 3, 1).release());
  SelectedBitmap destination(CreateBitmap(7, 1, 1, 1, nullptr));
  ASSERT_TRUE(StretchBlt(destination.dc(), 0, 0, 7, 1, source.dc(), 0, 0, 3, 1, SRCCOPY));
  const Image result = UnpackRows(BitmapBits(destination.bitmap()), 7, 1);
  EXPECT_EQ(result.pixels, (std::vector<uint8_t>{0, 0, 1, 1, 1, 0, 0}));
}

TEST(StretchBlt, ShrinkingKeepsInkOnlyWhereEverySourcePixelHasIt) {
  // 6 pixels onto 3, two landing on each: 11 10 01 -> 1 0 0.
  Image pattern(6, 1);
  // The second and third pairs each hold one set pixel, once on the left and once on the right, so
  // neither picking one side nor combining with OR would pass.
  pattern.pixels = {1, 1, 1, 0, 0, 1};
  SelectedBitmap source(MakeBitmap(PackRows(pattern), 6, 1).release());
  SelectedBitmap destination(CreateBitmap(3, 1, 1, 1, nullptr));
  ASSERT_TRUE(StretchBlt(destination.dc(), 0, 0, 3, 1, source.dc(), 0, 0, 6, 1, SRCCOPY));
  const Image result = UnpackRows(BitmapBits(destination.bitmap()), 3, 1);
  EXPECT_EQ(result.pixels, (std::vector<uint8_t>{1, 0, 0}));
}

TEST(StretchBlt, WithinOneBitmapReadsTheSourceAsItWasBefore) {
  const int32_t width = 40, height = 20;
  const std::vector<uint8_t> bits = NoiseBytes(static_cast<size_t>(GdiStride(width)) * height, 3);
  SelectedBitmap both(MakeBitmap(bits, width, height).release());
  // The rectangles overlap in columns 5 to 19 and rows 3 to 9. A top-down copy straight from the
  // bitmap would overwrite source row 3 with the first output row before reading it.
  ASSERT_TRUE(StretchBlt(both.dc(), 5, 3, 30, 15, both.dc(), 0, 0, 20, 10, SRCCOPY));
  Image expected = UnpackRows(bits, width, height);
  // Source and expectation are unpacked separately from the saved bits, so the reference cannot
  // read its own output.
  ReferenceStretch(UnpackRows(bits, width, height), {0, 0, 20, 10}, expected, {5, 3, 30, 15});
  EXPECT_EQ(UnpackRows(BitmapBits(both.bitmap()), width, height).pixels, expected.pixels);
}

// Holds the arguments of one call that must draw nothing, with the return value it must give.
struct RefusedCase {
  const char* what;
  int x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight;
  DWORD rasterOperation;
  BOOL result;
};

std::ostream& operator<<(std::ostream& out, const RefusedCase& c) { return out << c.what; }

// Invalid arguments return FALSE, but a valid call with no visible destination pixel returns TRUE.
// The positions are relative to the 8 x 8 source and 32 x 16 destination made in the test: columns
// 1 to 8 of the source run one past its last column, and x = 40 lies right of the destination.
const RefusedCase kRefusedCases[] = {
    {"mirrored destination width", 10, 0, -5, 5, 0, 0, 4, 4, SRCCOPY, FALSE},
    {"mirrored destination height", 0, 10, 5, -5, 0, 0, 4, 4, SRCCOPY, FALSE},
    {"mirrored source width", 0, 0, 5, 5, 4, 0, -4, 4, SRCCOPY, FALSE},
    {"empty source", 0, 0, 5, 5, 0, 0, 0, 4, SRCCOPY, FALSE},
    {"source beyond its bitmap", 0, 0, 5, 5, 1, 0, 8, 8, SRCCOPY, FALSE},
    {"source before its bitmap", 0, 0, 5, 5, 0, -1, 4, 4, SRCCOPY, FALSE},
    {"another raster operation", 0, 0, 5, 5, 0, 0, 4, 4, 0x00EE0086, FALSE},
    {"empty destination", 0, 0, 0, 5, 0, 0, 4, 4, SRCCOPY, TRUE},
    {"destination wholly outside", 40, 0, 5, 5, 0, 0, 4, 4, SRCCOPY, TRUE},
};

class StretchBltRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(StretchBltRefuses, AndLeavesTheDestination) {
  const RefusedCase& c = GetParam();
  // The source is solid ones over a noisy destination, so a rectangle drawn by mistake shows up in
  // the byte comparison.
  const std::vector<uint8_t> sourceBits(static_cast<size_t>(GdiStride(8)) * 8, 0xFF);
  const std::vector<uint8_t> destinationBits = NoiseBytes(static_cast<size_t>(GdiStride(32)) * 16, 4);
  SelectedBitmap source(MakeBitmap(sourceBits, 8, 8).release());
  SelectedBitmap destination(MakeBitmap(destinationBits, 32, 16).release());
  EXPECT_EQ(StretchBlt(destination.dc(), c.x, c.y, c.width, c.height, source.dc(), c.sourceX, c.sourceY, c.sourceWidth,
                       c.sourceHeight, c.rasterOperation),
            c.result);
  EXPECT_EQ(BitmapBits(destination.bitmap()), destinationBits);
}

INSTANTIATE_TEST_SUITE_P(Arguments, StretchBltRefuses, ::testing::ValuesIn(kRefusedCases));

TEST(StretchBlt, RefusesUnknownDeviceContexts) {
  SelectedBitmap source(CreateBitmap(8, 8, 1, 1, nullptr));
  // The address of a live int is a non-null handle that belongs to no device context, so a null
  // check alone does not satisfy the second call.
  int notADc = 0;
  EXPECT_FALSE(StretchBlt(nullptr, 0, 0, 4, 4, source.dc(), 0, 0, 4, 4, SRCCOPY));
  EXPECT_FALSE(StretchBlt(reinterpret_cast<HDC>(&notADc), 0, 0, 4, 4, source.dc(), 0, 0, 4, 4, SRCCOPY));
  // The destination is a valid context here, so the refusal has to come from the null source.
  EXPECT_FALSE(StretchBlt(source.dc(), 0, 0, 4, 4, nullptr, 0, 0, 4, 4, SRCCOPY));
}

}  // namespace
}  // namespace gdi_test
