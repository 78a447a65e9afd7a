// Filling and copying pixels: colour byte order, rows bottom-up, clipping.
#include <cstring>
#include <vector>

#include "frames_fixture.h"

namespace frames_test {
namespace {

using TPixPixelsTest = FramesTest;

// Field order is memory order. At copies four raw bytes over this struct, so moving or adding a
// field would change which byte each expectation looks at.
struct Bgrx {
  uint8_t b, g, r, x;
};

// x and y count from 0 at the picture's top left, even when the frame's bounds start elsewhere.
Bgrx At(TPixHandle frame, int32_t x, int32_t y) {
  Bgrx pixel;
  std::memcpy(&pixel, PixelBytes(frame, x, y), 4);
  return pixel;
}

void ExpectPixel(TPixHandle frame, int32_t x, int32_t y, Bgrx expected) {
  const Bgrx p = At(frame, x, y);
  // One expectation covers all four bytes, so a mismatch prints the whole pixel once. The int
  // conversions matter because a uint8_t would be streamed as a character.
  EXPECT_TRUE(p.b == expected.b && p.g == expected.g && p.r == expected.r && p.x == expected.x)
      << "pixel (" << x << ", " << y << ") is b" << int{p.b} << " g" << int{p.g} << " r" << int{p.r} << " x"
      << int{p.x};
}

TEST_F(TPixPixelsTest, ColourWordBecomesBlueGreenRedZero) {
  struct Case {
    uint32_t colour;
    Bgrx bytes;
  };
  // Red sits in the low byte of the word but third in memory. Stored directly on a little-endian
  // machine, 0x123456 would give 56 34 12 00, so the fill has to reverse the three colour bytes to
  // get 12 34 56 00.
  const Case cases[] = {
      {0x0000FF, {0x00, 0x00, 0xFF, 0}},    // red
      {0x00FF00, {0x00, 0xFF, 0x00, 0}},    // green
      {0xFF0000, {0xFF, 0x00, 0x00, 0}},    // blue
      {0x123456, {0x12, 0x34, 0x56, 0}},    // red 0x56, green 0x34, blue 0x12
      {0xAB123456, {0x12, 0x34, 0x56, 0}},  // byte 3 of the word never reaches the pixel
  };
  Frame frame = NewFrame(3, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.colour);
    // A null rectangle fills the whole frame, so each case overwrites the last one and a single
    // frame is enough.
    tpixFillRect(frame.get(), nullptr, c.colour);
    for (int32_t y = 0; y < 2; ++y) {
      for (int32_t x = 0; x < 3; ++x) ExpectPixel(frame.get(), x, y, c.bytes);
    }
  }
  // One fill for each entry of the table; a new case needs a higher number here.
  EXPECT_EQ(Counters().fills, 5);
}

TEST_F(TPixPixelsTest, RectRowsCountFromThePictureTop) {
  Frame frame = NewFrame(4, 3);
  // Right and bottom are exclusive: this covers columns 0 and 1 of row 0.
  const TRect topLeft{0, 0, 2, 1};
  tpixFillRect(frame.get(), &topLeft, 0x0000FF);
  // The picture's top row is the highest row in memory.
  const auto* memory = static_cast<const uint8_t*>(frame->pixels);
  // Picture row y starts (height - 1 - y) rows above the base, so with three rows the top one
  // starts at 2 * rowbytes.
  const uint8_t* highestRow = memory + 2 * frame->rowbytes;
  // Byte 2 of a pixel is red. Offsets 2, 6 and 10 are the red bytes of columns 0, 1 and 2, and
  // column 2 is already outside the rectangle.
  EXPECT_EQ(highestRow[2], 0xFF);
  EXPECT_EQ(highestRow[4 + 2], 0xFF);
  EXPECT_EQ(highestRow[8 + 2], 0x00);
  EXPECT_EQ(memory[2], 0x00) << "lowest row in memory is the picture's bottom";
  ExpectPixel(frame.get(), 1, 0, {0, 0, 0xFF, 0});
  ExpectPixel(frame.get(), 0, 1, {0, 0, 0, 0});
}

TEST_F(TPixPixelsTest, RectIsClippedToTheBounds) {
  struct Case {
    TRect rect;
    int32_t left, top, right, bottom;  // filled area in picture columns and rows
  };
  // The expected area is the intersection with (0, 0, 6, 4): {3, 1, 100, 100} shrinks to columns 3
  // to 5 and rows 1 to 3. Four zeros mean that no pixel counts as inside.
  const Case cases[] = {
      {{-5, -5, 2, 2}, 0, 0, 2, 2},  {{3, 1, 100, 100}, 3, 1, 6, 4},
      {{-10, 2, 10, 3}, 0, 2, 6, 3}, {{6, 0, 9, 4}, 0, 0, 0, 0},  // right of the frame
      {{2, 3, 1, 4}, 0, 0, 0, 0},                                 // inverted
      {{1, 1, 1, 3}, 0, 0, 0, 0},                                 // empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rect " << c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
                                    << c.rect.bottom);
    // A new frame for each case, because the pixels outside the rectangle are expected to be zero.
    Frame frame = NewFrame(6, 4);
    tpixFillRect(frame.get(), &c.rect, 0xFFFFFF);
    for (int32_t y = 0; y < 4; ++y) {
      for (int32_t x = 0; x < 6; ++x) {
        const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
        ExpectPixel(frame.get(), x, y, inside ? Bgrx{0xFF, 0xFF, 0xFF, 0} : Bgrx{0, 0, 0, 0});
      }
    }
    // Padding beyond 4W stays untouched.
    EXPECT_EQ(frame->rowbytes, 32);
    // Six pixels take 24 of the 32 bytes in a row, which leaves 8 bytes of padding to check.
    for (int32_t row = 0; row < 4; ++row) {
      const auto* pad = static_cast<const uint8_t*>(frame->pixels) + row * frame->rowbytes + 24;
      for (int i = 0; i < 8; ++i) EXPECT_EQ(pad[i], 0);
    }
  }
}

TEST_F(TPixPixelsTest, RectIsInTheCoordinatesOfBoundsAwayFromTheOrigin) {
  Frame frame = NewFrame(100, 50, 104, 53);
  // Subtracting the origin (100, 50) turns left 101 into column 1 and the exclusive right 103 into
  // column 3.
  const TRect rect{101, 51, 103, 52};  // picture column 1..2, row 1
  tpixFillRect(frame.get(), &rect, 0x00FF00);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 4; ++x) {
      const bool inside = y == 1 && (x == 1 || x == 2);
      ExpectPixel(frame.get(), x, y, inside ? Bgrx{0, 0xFF, 0, 0} : Bgrx{0, 0, 0, 0});
    }
  }
}

TEST_F(TPixPixelsTest, PictureLooksRightWayUp) {
  // Red block top-left, green bottom-right on blue: view the PNG.
  Frame frame = NewFrame(64, 48);
  // The background has to come first, since it covers the whole frame and would erase the blocks.
  tpixFillRect(frame.get(), nullptr, 0x800000);
  const TRect topLeft{4, 4, 24, 16};
  tpixFillRect(frame.get(), &topLeft, 0x0000FF);
  const TRect bottomRight{40, 30, 60, 44};
  tpixFillRect(frame.get(), &bottomRight, 0x00FF00);
  ExpectPixel(frame.get(), 10, 10, {0, 0, 0xFF, 0});
  ExpectPixel(frame.get(), 50, 40, {0, 0xFF, 0, 0});
  // Column 50 is right of the red block and row 10 is above the green one, so the background must
  // show.
  ExpectPixel(frame.get(), 50, 10, {0x80, 0, 0, 0});
  EXPECT_FALSE(WriteFramePng(frame.get(), "frames_fill_orientation.png").empty());
}

TEST_F(TPixPixelsTest, StraightCopyNeedsEqualSizes) {
  Frame source = NewFrame(5, 3);
  // The one differing corner pixel makes a flipped or shifted copy fail the comparison below.
  const TRect corner{0, 0, 1, 1};
  tpixFillRect(source.get(), nullptr, 0x102030);
  tpixFillRect(source.get(), &corner, 0x0000FF);

  // Equal sizes, different origins: every pixel arrives.
  Frame destination = NewFrame(10, 10, 15, 13);
  EXPECT_EQ(tpixStraightCopy(source.get(), destination.get()), 0);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 5; ++x) {
      EXPECT_EQ(std::memcmp(PixelBytes(source.get(), x, y), PixelBytes(destination.get(), x, y), 4), 0)
          << x << "," << y;
    }
  }

  // The sizes differ in height only, in width only, and in both. 3 x 5 has the same 15 pixels as 5
  // x 3, so comparing pixel counts would not be enough.
  const std::pair<int32_t, int32_t> otherSizes[] = {{5, 4}, {4, 3}, {3, 5}};
  for (const auto& [width, height] : otherSizes) {
    Frame other = NewFrame(width, height);
    EXPECT_NE(tpixStraightCopy(source.get(), other.get()), 0) << width << " x " << height;
    const auto* bytes = static_cast<const uint8_t*>(other->pixels);
    for (int32_t i = 0; i < other->rowbytes * height; ++i) ASSERT_EQ(bytes[i], 0) << "nothing copied";
  }
  EXPECT_NE(tpixStraightCopy(nullptr, destination.get()), 0);
  EXPECT_NE(tpixStraightCopy(source.get(), nullptr), 0);
  // One copy that worked, three refused for size and two for a null frame: refused calls count as
  // well.
  EXPECT_EQ(Counters().copies, 6);
}

TEST_F(TPixPixelsTest, StraightCopyHonoursEachFramesRowbytes) {
  // A host may pad rows differently; a record over memory of our own with
  // 48-byte rows stands in for such a frame (the copy reads records only).
  Frame source = NewFrame(3, 2);
  const TRect topRow{0, 0, 3, 1};
  tpixFillRect(source.get(), nullptr, 0x0000FF);
  tpixFillRect(source.get(), &topRow, 0xFF0000);
  // 0xEE occurs in neither colour, so a byte the copy did not write can be recognised.
  std::vector<uint8_t> memory(48 * 2, 0xEE);
  TPixRecord wide{{0, 0, 3, 2}, 48, 0, memory.data()};
  EXPECT_EQ(tpixStraightCopy(source.get(), &wide), 0);
  EXPECT_EQ(memory[0], 0x00);  // bottom row: red
  EXPECT_EQ(memory[2], 0xFF);
  EXPECT_EQ(memory[48], 0xFF);  // top row: blue
  EXPECT_EQ(memory[48 + 2], 0x00);
  // Three pixels end at byte 12, where the padding of the 48-byte row begins.
  EXPECT_EQ(memory[12], 0xEE) << "padding of the destination untouched";
  EXPECT_EQ(memory[48 + 12], 0xEE);
}

}  // namespace
}  // namespace frames_test
