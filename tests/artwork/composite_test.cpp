// Blending a mask into a frame: exact integer weights, the 4 x 4 coverage
// count, row order, and reading nothing outside the mask.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <vector>

#include "artwork/artwork_cache.h"
#include "artwork/artwork_mask.h"
#include "entry/module_object.h"
#include "mask_test_support.h"
#include "support/test_host.h"

using namespace strobane;

namespace {

using artwork_test::FillFrameBytes;
using artwork_test::Mask;
using artwork_test::PixelBytes;
using artwork_test::ReferenceComposite;
using strobane::test::HostFixture;
using strobane::test::NewTestFrame;

// Checks the blend of a one-bit mask, 4 x 4 bits to a frame pixel, into a frame of four-byte
// pixels, over the whole frame and limited to a region. Hand-worked pixels pin down the
// arithmetic; random frames and masks are then compared with ReferenceComposite, and the region
// blend with the whole-frame one. The blend changes the frame in place, so the random tests copy
// the old pixels out first. Generators have fixed seeds, so a failure repeats. GuardedBytes
// supplies mask memory that ends right at an unreadable page.
class CompositeTest : public HostFixture {};

// The frame's pixels, top row first, four bytes each.
std::vector<uint8_t> TopDownBytes(TPixHandle frame) {
  const int32_t width = frame->bounds.right - frame->bounds.left;
  const int32_t height = frame->bounds.bottom - frame->bounds.top;
  std::vector<uint8_t> bytes;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = PixelBytes(frame, 0, y);
    // Takes the pixels alone, so any padding at the end of a row stays out of the comparisons.
    bytes.insert(bytes.end(), row, row + 4 * width);
  }
  return bytes;
}

// Walks the rows in memory order, unlike TopDownBytes, which makes no difference to random
// content. The fourth byte is filled too, so a blend that touched it would show up.
void FillRandomPixels(TPixHandle frame, std::mt19937& random) {
  const int32_t width = frame->bounds.right - frame->bounds.left;
  const int32_t height = frame->bounds.bottom - frame->bounds.top;
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = static_cast<uint8_t*>(frame->pixels) + static_cast<ptrdiff_t>(frame->rowbytes) * y;
    for (int32_t i = 0; i < 4 * width; ++i) row[i] = static_cast<uint8_t>(random());
  }
}

// Bits with the given chance of being set, padding bits included.
void FillRandomBits(uint8_t* bytes, size_t count, double density, std::mt19937& random) {
  std::bernoulli_distribution bit(density);
  for (size_t i = 0; i < count; ++i) {
    uint8_t byte = 0;
    for (int b = 0; b < 8; ++b) byte = static_cast<uint8_t>((byte << 1) | (bit(random) ? 1 : 0));
    bytes[i] = byte;
  }
}

// Width 4 needs 16 bits, one word or 2 bytes; width 5 needs 20 bits, which take two words or 4
// bytes.
TEST(ArtworkMaskStride, RoundsFourBitsAPixelUpToWholeWords) {
  const struct {
    int32_t width;
    int32_t stride;
  } cases[] = {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 4}, {8, 4}, {9, 6}, {13, 8}, {228, 114}, {720, 360}, {1920, 960}};
  for (const auto& c : cases) EXPECT_EQ(ArtworkMaskStride(c.width), c.stride) << "width " << c.width;
}

TEST_F(CompositeTest, CoverageCountWeighsColourAgainstTheOldPixel) {
  // For k set bits the weight is 16k - 1 and the inverse 256 - 16k, and each byte becomes (colour
  // x weight + old x inverse) >> 8. With k = 8 and colour 0xFF00C8, red is the low byte, 200: (200
  // x 127 + 100 x 128) >> 8 = 38200 >> 8 = 149. The formula fails for k = 0: (255 x -1 + 1 x 256)
  // >> 8 is 0 where the old 1 must stay, so uncovered pixels need to be left out.
  struct Case {
    int32_t k;
    uint32_t colour;    // red in byte 0
    uint8_t old[3];     // blue, green, red
    uint8_t result[3];  // blue, green, red
  };
  const Case cases[] = {
      {16, 0xFFFFFF, {10, 20, 30}, {254, 254, 254}},     // full white: 255 x 255 >> 8
      {16, 0x000000, {200, 100, 50}, {0, 0, 0}},         // full black hides the old value
      {8, 0xFF00C8, {100, 100, 100}, {176, 50, 149}},    // weight 127, inverse 128
      {1, 0xFFFFFF, {0, 0, 0}, {14, 14, 14}},            // weight 15
      {15, 0xFFFFFF, {255, 255, 255}, {254, 254, 254}},  // weight 239, inverse 16
      {4, 0x0000FF, {0, 255, 0}, {0, 191, 62}},          // weight 63, inverse 192
      {0, 0xFFFFFF, {1, 2, 3}, {1, 2, 3}},               // nothing covered
  };
  for (const Case& c : cases) {
    TPixReference frame = NewTestFrame(8, 2);
    const uint8_t old[4] = {c.old[0], c.old[1], c.old[2], 0x5A};
    FillFrameBytes(frame.get(), old);
    Mask mask(8, 2);
    // The pixel lies in the lower of two rows, so a blend that took the rows upside down would
    // change (3, 0) instead, which the last check compares.
    mask.SetCoverage(3, 1, c.k);
    CompositeArtworkMask(frame.get(), mask.bytes.data(), mask.stride, 8, 2, c.colour);
    const uint8_t* pixel = PixelBytes(frame.get(), 3, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pixel[i], c.result[i]) << "k " << c.k << " byte " << i;
    EXPECT_EQ(pixel[3], 0x5A) << "the fourth byte is not touched";
    EXPECT_EQ(std::memcmp(PixelBytes(frame.get(), 2, 1), old, 4), 0) << "left neighbour";
    EXPECT_EQ(std::memcmp(PixelBytes(frame.get(), 3, 0), old, 4), 0) << "pixel above";
  }
}

// Clear pixels have to be skipped, not blended at weight 0: with an inverse of 255 an old value of
// 100 would become 25500 >> 8 = 99.
TEST_F(CompositeTest, AllClearMaskLeavesTheFrameAsItWas) {
  std::mt19937 random(7);
  TPixReference frame = NewTestFrame(37, 5);
  FillRandomPixels(frame.get(), random);
  const std::vector<uint8_t> before = TopDownBytes(frame.get());
  const Mask mask(37, 5);
  CompositeArtworkMask(frame.get(), mask.bytes.data(), mask.stride, 37, 5, 0xFFFFFF);
  EXPECT_EQ(TopDownBytes(frame.get()), before);
}

TEST_F(CompositeTest, BitsBeyondTheFrameWidthAreNeverUsed) {
  for (const int32_t width : {1, 3, 9, 12, 13, 30}) {
    std::mt19937 random(width);
    TPixReference frame = NewTestFrame(width, 4);
    FillRandomPixels(frame.get(), random);
    const std::vector<uint8_t> before = TopDownBytes(frame.get());
    Mask mask(width, 4);
    // Sets padding bits alone. At width 1 a row has 2 bytes, so columns 4 to 15 are set and 0 to 3
    // stay clear. Width 12 fills its 6 bytes exactly, so its mask stays clear altogether.
    for (int32_t y = 0; y < kMaskScale * 4; ++y)
      for (int32_t x = kMaskScale * width; x < 8 * mask.stride; ++x) mask.SetBit(x, y);
    CompositeArtworkMask(frame.get(), mask.bytes.data(), mask.stride, width, 4, 0xFFFFFF);
    EXPECT_EQ(TopDownBytes(frame.get()), before) << "width " << width;
  }
}

TEST_F(CompositeTest, MatchesAPerPixelReference) {
  std::mt19937 random(2024);
  // A 32-bit group of mask bits covers 8 pixels, so the widths lie on and around multiples of 8.
  // One generator runs through all combinations: adding or moving a size changes the data of those
  // after it.
  for (const int32_t width : {1, 2, 3, 7, 8, 9, 15, 16, 17, 31, 33, 100, 131}) {
    for (const int32_t height : {1, 3, 6}) {
      for (const double density : {0.05, 0.5, 0.97}) {
        TPixReference frame = NewTestFrame(width, height);
        FillRandomPixels(frame.get(), random);
        Mask mask(width, height);
        FillRandomBits(mask.bytes.data(), mask.bytes.size(), density, random);
        const uint32_t colour = random() & 0xFFFFFFu;
        std::vector<uint8_t> expected = TopDownBytes(frame.get());
        ReferenceComposite(expected, mask, colour);
        CompositeArtworkMask(frame.get(), mask.bytes.data(), mask.stride, width, height, colour);
        ASSERT_EQ(TopDownBytes(frame.get()), expected)
            << "width " << width << " height " << height << " density " << density;
      }
    }
  }
}

// Memory whose last readable byte is followed by a page that faults on any
// access, so a read past the end crashes the test.
class GuardedBytes {
 public:
  // Rounds count up to whole pages and maps one more as the guard. With 4096-byte pages, a count
  // of 24 gives readable_ = 4096 and data() at offset 4072, so the byte after the last is the
  // guard page's first.
  explicit GuardedBytes(size_t count) : count_(count) {
    page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    readable_ = (count + page_ - 1) / page_ * page_;
    void* region = mmap(nullptr, readable_ + page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // region_ stays null: data() hands that on for the caller to check, and the destructor then
    // has nothing to unmap.
    if (region == MAP_FAILED) return;
    region_ = static_cast<uint8_t*>(region);
    mprotect(region_ + readable_, page_, PROT_NONE);
  }
  // A copy would hold the same region, and the second destructor would unmap it again.
  GuardedBytes(const GuardedBytes&) = delete;
  GuardedBytes& operator=(const GuardedBytes&) = delete;
  ~GuardedBytes() {
    if (region_ != nullptr) munmap(region_, readable_ + page_);
  }
  // Counts back from the guard page, so the slack lies in front of the data; a read before the
  // start can land there unnoticed.
  uint8_t* data() const { return region_ == nullptr ? nullptr : region_ + readable_ - count_; }

 private:
  size_t count_;
  size_t page_ = 0;
  size_t readable_ = 0;
  uint8_t* region_ = nullptr;
};

// At width 12 a row has 6 bytes and the mask 72. Reading the last row's second group as 32 bits
// would take bytes 70 to 73, the last two from the guard page. In earlier rows the same read would
// only reach into the next row and not fault.
TEST_F(CompositeTest, LastGroupOfTheLastRowReadsNothingPastTheMask) {
  std::mt19937 random(99);
  // Widths whose last 32-bit group runs past the row's even byte count.
  for (const int32_t width : {1, 4, 9, 12, 20, 100, 101, 1919}) {
    const int32_t height = 3;
    Mask mask(width, height);
    FillRandomBits(mask.bytes.data(), mask.bytes.size(), 0.6, random);
    GuardedBytes guarded(mask.bytes.size());
    ASSERT_NE(guarded.data(), nullptr);
    std::memcpy(guarded.data(), mask.bytes.data(), mask.bytes.size());

    TPixReference frame = NewTestFrame(width, height);
    FillRandomPixels(frame.get(), random);
    std::vector<uint8_t> expected = TopDownBytes(frame.get());
    // The reference reads the ordinary copy; the blend under test gets the guarded one.
    ReferenceComposite(expected, mask, 0x3366CC);
    CompositeArtworkMask(frame.get(), guarded.data(), mask.stride, width, height, 0x3366CC);
    EXPECT_EQ(TopDownBytes(frame.get()), expected) << "width " << width;
  }
}

}  // namespace

namespace {

// Limited to the numeral's region, the blend gives exactly the frame the
// whole-frame blend gives: at many sizes and aspects, for every numeral.
TEST_F(CompositeTest, NumeralRegionGivesTheWholeFrameBlendBitForBit) {
  const HMODULE module = ThisModule().GetNativeModule();
  struct Size {
    int32_t width, height;
  };
  const Size sizes[] = {{1, 1},     {7, 5},     {17, 9},    {64, 36},     {96, 54},    {161, 90},    {333, 177},
                        {720, 480}, {720, 486}, {719, 577}, {1024, 1024}, {1280, 720}, {1920, 1080}, {400, 1600}};
  std::mt19937 random(11);
  int limited = 0;
  for (const Size& size : sizes) {
    for (const char* name : {"two", "three", "four", "five", "six", "seven", "eight"}) {
      Mask mask(size.width, size.height);
      ASSERT_EQ(LoadArtworkMask(module, size.width, size.height, name, mask.bytes.data(), kPlacementNumeral), 0);
      const MaskRegion region = ArtworkMaskRegion(module, size.width, size.height, name, kPlacementNumeral);
      if (region != MaskRegion{0, 0, size.width, size.height}) ++limited;
      const TPixReference whole = NewTestFrame(size.width, size.height);
      FillRandomPixels(whole.get(), random);
      const TPixReference part = NewTestFrame(size.width, size.height);
      // Both frames must start out equal. One block copy is enough because frames made with the
      // same size share their row layout.
      std::memcpy(part.get()->pixels, whole.get()->pixels, static_cast<size_t>(whole.get()->rowbytes) * size.height);
      CompositeArtworkMask(whole.get(), mask.bytes.data(), mask.stride, size.width, size.height, 0x2040F0);
      // If the region cut off any ink, this frame would keep its old pixels there while the other
      // took the colour.
      CompositeArtworkMaskIn(part.get(), mask.bytes.data(), mask.stride, size.width, size.height, 0x2040F0, region);
      EXPECT_EQ(TopDownBytes(whole.get()), TopDownBytes(part.get()))
          << name << " at " << size.width << "x" << size.height;
    }
  }
  // 14 sizes by 7 numerals make 98 pairs, so at most 17 may cover the whole frame. Without this
  // count, a region that was the whole frame every time would pass the comparisons.
  EXPECT_GT(limited, 80) << "most regions leave part of the frame out";
}

TEST(ArtworkMaskRegion, WholeFrameWhenThePlacementOrTheImageGivesNoRectangle) {
  const HMODULE module = ThisModule().GetNativeModule();
  // Right and bottom are exclusive. With no rectangle to go by, the region widens to the whole
  // frame instead of becoming empty, so no ink can be lost.
  const MaskRegion whole{0, 0, 320, 240};
  EXPECT_EQ(ArtworkMaskRegion(module, 320, 240, "splice", kPlacementWholeFrame), whole);
  EXPECT_EQ(ArtworkMaskRegion(module, 320, 240, "no such image", kPlacementNumeral), whole);
  EXPECT_EQ(ArtworkMaskRegion(module, 320, 240, nullptr, kPlacementNumeral), whole);
  // A numeral: 80 % of the height from 10 % down, centred.
  const MaskRegion four = ArtworkMaskRegion(module, 1920, 1080, "four", kPlacementNumeral);
  EXPECT_EQ(four.top, 108);
  EXPECT_EQ(four.bottom, 972);
  EXPECT_GT(four.left, 0);
  EXPECT_LT(four.right, 1920);
  // On the canvas, at four pixels to one of the frame, the rectangle runs from 3074 to 4605, which
  // is 768.5 to 1151.25 here. The edges fall between frame pixels, so the sum is given some room
  // for rounding.
  EXPECT_NEAR(four.left + four.right, 1920, 2) << "centred";
}

}  // namespace
