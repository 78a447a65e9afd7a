// FillRect with the stock brushes, clipped to the selected bitmap.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "gdi/win32.h"
#include "gdi_test_support.h"

namespace gdi_test {
namespace {

// Paints noise-filled one-bit bitmaps with the white or black stock brush and compares the bytes
// read back with a copy painted pixel by pixel. Two plain tests cover refused arguments and the
// default bitmap of a fresh device context.
constexpr int32_t kWidth = 21;  // rows of 4 bytes, the last one partly padding
constexpr int32_t kHeight = 9;

struct FillCase {
  const char* what;
  RECT rect;
};

std::ostream& operator<<(std::ostream& out, const FillCase& c) { return out << c.what; }

const FillCase kFillCases[] = {
    {"inside", {3, 2, 14, 6}},
    {"within one byte", {9, 1, 12, 2}},
    {"whole bitmap", {0, 0, kWidth, kHeight}},
    {"clipped left and top", {-5, -3, 4, 2}},
    {"clipped right and bottom", {17, 7, 40, 30}},
    {"larger than the bitmap", {-100, -100, 100, 100}},
    {"empty", {5, 5, 5, 9}},
    {"inverted", {10, 6, 4, 2}},
    {"wholly outside", {kWidth, 0, kWidth + 5, kHeight}},
};

class FillRectClips : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillRectClips, WithEitherBrush) {
  const FillCase& c = GetParam();
  for (bool white : {true, false}) {
    SCOPED_TRACE(white ? "white brush" : "black brush");
    // Padding bits are noise too and must come back unchanged.
    const std::vector<uint8_t> start = NoiseBytes(static_cast<size_t>(GdiStride(kWidth)) * kHeight, white ? 5 : 6);
    // release() passes ownership on: SelectedBitmap deletes the handle, so the holder must let go
    // of it.
    SelectedBitmap canvas(MakeBitmap(start, kWidth, kHeight).release());
    EXPECT_NE(FillRect(canvas.dc(), &c.rect, static_cast<HBRUSH>(GetStockObject(white ? WHITE_BRUSH : BLACK_BRUSH))),
              0);
    std::vector<uint8_t> expected = start;
    // Clamping turns {-5, -3, 4, 2} into x 0 to 3 and y 0 to 1. Empty and inverted rectangles run
    // no step, so no bit may change, yet FillRect must still report success.
    for (int32_t y = std::max<int32_t>(c.rect.top, 0); y < std::min<int32_t>(c.rect.bottom, kHeight); ++y) {
      for (int32_t x = std::max<int32_t>(c.rect.left, 0); x < std::min<int32_t>(c.rect.right, kWidth); ++x) {
        // The leftmost pixel is the high bit: x 9, y 1 gives byte 1 * 4 + 1 = 5 and bit 0x40.
        uint8_t& byte = expected[static_cast<size_t>(y) * GdiStride(kWidth) + x / 8];
        const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
        byte = white ? (byte | bit) : (byte & ~bit);
      }
    }
    EXPECT_EQ(BitmapBits(canvas.bitmap()), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Rectangles, FillRectClips, ::testing::ValuesIn(kFillCases));

TEST(FillRect, NeedsARectangleAndAStockBrush) {
  SelectedBitmap canvas(CreateBitmap(8, 8, 1, 1, nullptr));
  const RECT rect = {0, 0, 8, 8};
  EXPECT_EQ(FillRect(canvas.dc(), nullptr, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 0);
  EXPECT_EQ(FillRect(canvas.dc(), &rect, nullptr), 0);
  EXPECT_EQ(FillRect(canvas.dc(), &rect, reinterpret_cast<HBRUSH>(canvas.bitmap())), 0);
  EXPECT_EQ(FillRect(nullptr, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 0);
  const std::vector<uint8_t> bits = BitmapBits(canvas.bitmap());
  EXPECT_TRUE(std::all_of(bits.begin(), bits.end(), [](uint8_t b) { return b == 0; }));
}

TEST(FillRect, LeavesTheSharedDefaultBitmapAlone) {
  DcHolder first(CreateCompatibleDC(nullptr));
  DcHolder second(CreateCompatibleDC(nullptr));
  const RECT rect = {0, 0, 1, 1};
  EXPECT_NE(FillRect(first.get(), &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 0);
  BitmapHolder probe(CreateBitmap(1, 1, 1, 1, nullptr));
  // SelectObject returns what was selected before, here the default bitmap of the context that was
  // not painted.
  HGDIOBJ shared = SelectObject(second.get(), probe.get());
  // The preset 0xEE shows that the zeros were really written; one pixel still takes a two-byte
  // row.
  std::vector<uint8_t> bits(2, 0xEE);
  EXPECT_EQ(GetBitmapBits(static_cast<HBITMAP>(shared), 2, bits.data()), 2);
  EXPECT_EQ(bits, (std::vector<uint8_t>{0, 0}));
  // probe is destroyed before second, so it has to be deselected first.
  SelectObject(second.get(), shared);
}

}  // namespace
}  // namespace gdi_test
