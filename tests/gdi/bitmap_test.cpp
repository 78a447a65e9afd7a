// One-bit bitmaps: creation, row layout, object queries, selection and
// deletion, and lazily allocated bits.
#include <gtest/gtest.h>

#include <algorithm>

#include "gdi/gdi_test_hooks.h"
#include "gdi/win32.h"
#include "gdi_test_support.h"

namespace gdi_test {
namespace {

// The expected row size is the width rounded up to whole 16-bit words, in bytes: (width + 15) / 16
// * 2, so 17 pixels need 4 bytes.
struct RowCase {
  int32_t width;
  LONG rowBytes;
};

class BitmapRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(BitmapRows, ArePaddedToSixteenBits) {
  const RowCase c = GetParam();
  const int32_t height = 3;
  BitmapHolder bitmap(CreateBitmap(c.width, height, 1, 1, nullptr));
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  // GetObjectW returns the number of bytes it stored, so a full answer equals the size of the
  // structure.
  ASSERT_EQ(GetObjectW(bitmap.get(), sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmType, 0);
  EXPECT_EQ(info.bmWidth, c.width);
  EXPECT_EQ(info.bmHeight, height);
  EXPECT_EQ(info.bmWidthBytes, c.rowBytes);
  EXPECT_EQ(info.bmPlanes, 1);
  EXPECT_EQ(info.bmBitsPixel, 1);
  EXPECT_EQ(info.bmBits, nullptr);
  // With a null buffer, GetBitmapBits reports the size of all rows and copies nothing.
  EXPECT_EQ(GetBitmapBits(bitmap.get(), 0, nullptr), c.rowBytes * height);
  // The buffer has four guard bytes, and the call below offers its full size. For width 17 that is
  // 16 bytes offered and 12 expected, with byte 12 still 0xA5.
  std::vector<uint8_t> bits(static_cast<size_t>(c.rowBytes * height) + 4, 0xA5);
  EXPECT_EQ(GetBitmapBits(bitmap.get(), static_cast<LONG>(bits.size()), bits.data()), c.rowBytes * height);
  EXPECT_EQ(bits[static_cast<size_t>(c.rowBytes * height)], 0xA5) << "wrote past the bitmap's bytes";
}

// The widths sit on both sides of each word boundary: 16 and 17, 32 and 33. The last one is the
// scratch canvas width, 7680 / 8 = 960.
INSTANTIATE_TEST_SUITE_P(Widths, BitmapRows,
                         ::testing::Values(RowCase{1, 2}, RowCase{4, 2}, RowCase{8, 2}, RowCase{16, 2}, RowCase{17, 4},
                                           RowCase{31, 4}, RowCase{32, 4}, RowCase{33, 6}, RowCase{7680, 960}));

TEST(CreateBitmap, KeepsTheInitialBitsTopRowFirst) {
  const int32_t width = 21, height = 5;  // 4 bytes a row
  const std::vector<uint8_t> bits = NoiseBytes(static_cast<size_t>(GdiStride(width)) * height, 7);
  BitmapHolder bitmap = MakeBitmap(bits, width, height);
  EXPECT_EQ(BitmapBits(bitmap.get()), bits);
  // Leftmost pixel in the top bit: pixel (0, 0) is bit 7 of byte 0.
  const Image image = UnpackRows(BitmapBits(bitmap.get()), width, height);
  EXPECT_EQ(image.at(0, 0), bits[0] >> 7);
  // Row 2 starts at byte 2 * 4. Column 9 is in the second byte of that row, one place below the
  // top bit, hence the shift by 6.
  EXPECT_EQ(image.at(9, 2), (bits[2 * 4 + 1] >> 6) & 1);
}

TEST(CreateBitmap, WithoutBitsIsBlack) {
  BitmapHolder bitmap(CreateBitmap(37, 11, 1, 1, nullptr));
  const std::vector<uint8_t> bits = BitmapBits(bitmap.get());
  // 37 pixels round up to 48 bits, which is 6 bytes a row.
  ASSERT_EQ(bits.size(), 6u * 11);
  EXPECT_TRUE(std::all_of(bits.begin(), bits.end(), [](uint8_t b) { return b == 0; }));
}

TEST(CreateBitmap, IsOneBitOnly) {
  // Refused in turn: eight bits a pixel, two planes, a negative width, a negative height, and a
  // size whose byte count does not fit in 32 bits although each side does.
  EXPECT_EQ(CreateBitmap(8, 8, 1, 8, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(8, 8, 2, 1, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(-1, 8, 1, 1, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(8, -1, 1, 1, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(0x7FFFFFFF, 0x7FFFFFFF, 1, 1, nullptr), nullptr);
}

TEST(CreateBitmap, OfNoSizeIsTheOnePixelStockBitmap) {
  // A zero in either dimension gives the same shared handle, so it is kept as a raw handle and not
  // as an owned bitmap.
  HBITMAP empty = CreateBitmap(0, 5, 1, 1, nullptr);
  ASSERT_NE(empty, nullptr);
  BITMAP info{};
  ASSERT_EQ(GetObjectW(empty, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 1);
  EXPECT_EQ(info.bmHeight, 1);
  EXPECT_EQ(empty, CreateBitmap(5, 0, 1, 1, nullptr));
  // Deleting a stock object reports success but has no effect, as the query after it shows.
  EXPECT_TRUE(DeleteObject(empty));
  EXPECT_EQ(GetObjectW(empty, sizeof info, &info), static_cast<int>(sizeof info)) << "stock objects stay";
}

TEST(GetBitmapBits, CopiesNoMoreThanAsked) {
  const std::vector<uint8_t> bits = NoiseBytes(4 * 6, 9);
  BitmapHolder bitmap = MakeBitmap(bits, 20, 6);
  std::vector<uint8_t> out(10, 0xEE);
  // 20 pixels take 4 bytes a row, so 7 bytes end inside the second row: the limit counts bytes,
  // not whole rows.
  EXPECT_EQ(GetBitmapBits(bitmap.get(), 7, out.data()), 7);
  EXPECT_TRUE(std::equal(out.begin(), out.begin() + 7, bits.begin()));
  EXPECT_EQ(out[7], 0xEE);
  // A negative count copies nothing and returns 0, unlike the null buffer with count 0, which asks
  // for the size.
  EXPECT_EQ(GetBitmapBits(bitmap.get(), -1, out.data()), 0);
  EXPECT_EQ(GetBitmapBits(nullptr, 7, out.data()), 0);
}

TEST(GetObjectW, AnswersForBitmapsOnly) {
  BitmapHolder bitmap(CreateBitmap(8, 8, 1, 1, nullptr));
  BITMAP info{};
  // A null buffer asks for the size needed. A buffer one byte too small gets 0, not a partly
  // filled structure.
  EXPECT_EQ(GetObjectW(bitmap.get(), 0, nullptr), static_cast<int>(sizeof info));
  EXPECT_EQ(GetObjectW(bitmap.get(), sizeof info - 1, &info), 0);
  EXPECT_EQ(GetObjectW(GetStockObject(BLACK_BRUSH), sizeof info, &info), 0);
  EXPECT_EQ(GetObjectW(nullptr, sizeof info, &info), 0);
}

TEST(SelectObject, AMemoryContextStartsWithAOnePixelBitmap) {
  DcHolder dc(CreateCompatibleDC(nullptr));
  BitmapHolder bitmap(CreateBitmap(16, 16, 1, 1, nullptr));
  HGDIOBJ previous = SelectObject(dc.get(), bitmap.get());
  ASSERT_NE(previous, nullptr);
  BITMAP info{};
  ASSERT_EQ(GetObjectW(previous, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 1);
  EXPECT_EQ(info.bmHeight, 1);
  // Selecting the old bitmap back returns the one it replaces. It also frees the bitmap for
  // deletion: locals are destroyed in reverse order, so its holder runs before the context's.
  EXPECT_EQ(SelectObject(dc.get(), previous), bitmap.get());
}

TEST(SelectObject, ABitmapBelongsToOneContextAndLivesWhileSelected) {
  DcHolder first(CreateCompatibleDC(nullptr));
  DcHolder second(CreateCompatibleDC(first.get()));
  ASSERT_NE(second, nullptr);
  // A raw handle, because the test itself deletes the bitmap and checks each result.
  HBITMAP bitmap = CreateBitmap(16, 16, 1, 1, nullptr);
  HGDIOBJ previous = SelectObject(first.get(), bitmap);
  ASSERT_NE(previous, nullptr);
  EXPECT_EQ(SelectObject(second.get(), bitmap), nullptr) << "already selected elsewhere";
  // The refused deletion must leave the bitmap usable, since it is selected again below.
  EXPECT_FALSE(DeleteObject(bitmap)) << "still selected";
  SelectObject(first.get(), previous);
  EXPECT_NE(SelectObject(second.get(), bitmap), nullptr);
  // Deleting the context lets the bitmap go.
  second.reset();
  // The second context was deleted with the bitmap still selected, and that alone must end the
  // selection.
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteObject(bitmap)) << "deleted twice";
  // The same size query answers sizeof(BITMAP) for a live bitmap, so 0 shows that the handle is no
  // longer known.
  EXPECT_EQ(GetObjectW(bitmap, 0, nullptr), 0);
}

TEST(DeviceContexts, RefuseWhatTheyAreNot) {
  // The address of a local variable serves as a handle that no GDI call ever returned.
  int notAnObject = 0;
  EXPECT_EQ(CreateCompatibleDC(reinterpret_cast<HDC>(&notAnObject)), nullptr);
  EXPECT_FALSE(DeleteDC(nullptr));
  BitmapHolder bitmap(CreateBitmap(4, 4, 1, 1, nullptr));
  EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(bitmap.get())));
  DcHolder dc(CreateCompatibleDC(nullptr));
  EXPECT_FALSE(DeleteObject(dc.get())) << "a context goes with DeleteDC";
  EXPECT_EQ(SelectObject(dc.get(), &notAnObject), nullptr);
}

TEST(GetStockObject, GivesTheTwoBrushes) {
  HGDIOBJ black = GetStockObject(BLACK_BRUSH);
  HGDIOBJ white = GetStockObject(WHITE_BRUSH);
  ASSERT_NE(black, nullptr);
  ASSERT_NE(white, nullptr);
  EXPECT_NE(black, white);
  EXPECT_EQ(black, GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(DeleteObject(black));
  EXPECT_EQ(GetStockObject(99), nullptr);
}

TEST(FailuresOnDemand, MakeOneCreationFailThenPass) {
  // Counting starts at this call: the second creation from here fails, and the third works again
  // without a reset.
  GdiTestFailNthCreateBitmap(2);
  BitmapHolder first(CreateBitmap(4, 4, 1, 1, nullptr));
  BitmapHolder second(CreateBitmap(4, 4, 1, 1, nullptr));
  BitmapHolder third(CreateBitmap(4, 4, 1, 1, nullptr));
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(third, nullptr);
  // The failed creation adds no object. The exact count also requires that nothing created earlier
  // in the process is still alive.
  EXPECT_EQ(GdiTestLiveObjectCount(), 2u);

  GdiTestFailNthCompatibleDC(1);
  EXPECT_EQ(CreateCompatibleDC(nullptr), nullptr);
  DcHolder dc(CreateCompatibleDC(nullptr));
  EXPECT_NE(dc, nullptr);

  GdiTestFailNthCompatibleDC(1);
  // Zero cancels a failure that was armed but has not happened yet.
  GdiTestFailNthCompatibleDC(0);
  DcHolder disarmed(CreateCompatibleDC(nullptr));
  EXPECT_NE(disarmed, nullptr);
  // The first and third bitmaps plus the two contexts.
  EXPECT_EQ(GdiTestLiveObjectCount(), 4u);
}

// A frame-sized scratch canvas: 3840 x 2160's four times, 16 MB of bits.
constexpr int32_t kScratchWidth = 4 * 1920;
constexpr int32_t kScratchHeight = 4 * 1080;

TEST(LazyBits, AnUntouchedCanvasCostsNothingAndReadsBlack) {
  SelectedBitmap canvas(CreateBitmap(kScratchWidth, kScratchHeight, 1, 1, nullptr));
  ASSERT_NE(canvas.bitmap(), nullptr);
  EXPECT_EQ(GdiTestBitmapAllocatedBytes(canvas.bitmap()), 0u) << "selecting writes nothing";
  const RECT whole = {0, 0, kScratchWidth, kScratchHeight};
  // The fill reports success even though it has nothing to store.
  EXPECT_NE(FillRect(canvas.dc(), &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
  EXPECT_EQ(GdiTestBitmapAllocatedBytes(canvas.bitmap()), 0u) << "black on black changes nothing";
  const std::vector<uint8_t> bits = BitmapBits(canvas.bitmap());
  ASSERT_EQ(bits.size(), size_t{960} * kScratchHeight);
  EXPECT_TRUE(std::all_of(bits.begin(), bits.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(GdiTestBitmapAllocatedBytes(canvas.bitmap()), 0u) << "reading allocates nothing";
}

TEST(LazyBits, TheFirstWriteAllocates) {
  SelectedBitmap canvas(CreateBitmap(kScratchWidth, kScratchHeight, 1, 1, nullptr));
  // Two pixels still take a 2-byte row, so two rows need four bytes. release() gives up ownership,
  // which leaves SelectedBitmap responsible for the handle.
  SelectedBitmap source(MakeBitmap(std::vector<uint8_t>(2 * 2, 0xFF), 2, 2).release());
  // Clipped away entirely: still nothing written.
  EXPECT_TRUE(StretchBlt(canvas.dc(), kScratchWidth, 0, 10, 10, source.dc(), 0, 0, 2, 2, SRCCOPY));
  // The destination started at column 7680, one past the last, so the call succeeded without
  // reaching a pixel.
  EXPECT_EQ(GdiTestBitmapAllocatedBytes(canvas.bitmap()), 0u);
  EXPECT_TRUE(StretchBlt(canvas.dc(), 100, 50, 10, 10, source.dc(), 0, 0, 2, 2, SRCCOPY));
  // The first write allocates the whole canvas, not just the rows touched: 960 bytes times 4320
  // rows, 4,147,200 bytes.
  EXPECT_EQ(GdiTestBitmapAllocatedBytes(canvas.bitmap()), 960u * kScratchHeight);
  const Image image = UnpackRows(BitmapBits(canvas.bitmap()), kScratchWidth, kScratchHeight);
  // The target covers columns 100 to 109 and rows 50 to 59. The four pixels checked are two
  // opposite corners and their neighbours just outside.
  EXPECT_EQ(image.at(99, 50), 0);
  EXPECT_EQ(image.at(100, 50), 1);
  EXPECT_EQ(image.at(109, 59), 1);
  EXPECT_EQ(image.at(110, 59), 0);

  SelectedBitmap white(CreateBitmap(kScratchWidth, kScratchHeight, 1, 1, nullptr));
  // One white pixel is enough to allocate everything, through FillRect as well as StretchBlt.
  const RECT pixel = {7, 7, 8, 8};
  EXPECT_NE(FillRect(white.dc(), &pixel, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 0);
  EXPECT_EQ(GdiTestBitmapAllocatedBytes(white.bitmap()), 960u * kScratchHeight);
}

}  // namespace
}  // namespace gdi_test
