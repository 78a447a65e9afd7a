// Frame buffers: geometry, references, aspect, locking, armed failures.
#include <algorithm>
#include <vector>

#include "frames_fixture.h"

namespace frames_test {
namespace {

using TPixBufferTest = FramesTest;

// Expected geometry for one rectangle. Width and height are written out instead of being computed
// from the bounds, so they check the subtraction independently. rowbytes is 4 * width rounded up
// to a multiple of 16: for 1917 pixels, 7668 becomes 480 * 16 = 7680.
struct GeometryCase {
  TRect bounds;
  int32_t width;
  int32_t height;
  int32_t rowbytes;
};

TEST_F(TPixBufferTest, NewFrameHasPaddedZeroedRows) {
  const GeometryCase cases[] = {
      {{0, 0, 720, 480}, 720, 480, 2880},  // 4W already a multiple of 16
      {{0, 0, 1, 1}, 1, 1, 16},            // one pixel pads to 16
      {{0, 0, 5, 3}, 5, 3, 32},            // 20 bytes pad to 32
      {{0, 0, 1917, 2}, 1917, 2, 7680},    // 7668 pads to 7680
      {{10, 20, 13, 27}, 3, 7, 16},        // bounds away from the origin
      {{-8, -4, 8, 4}, 16, 8, 64},         // negative corner, positive size
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.bounds.left << "," << c.bounds.top);
    Frame frame = NewFrame(c.bounds.left, c.bounds.top, c.bounds.right, c.bounds.bottom);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->bounds.left, c.bounds.left);
    EXPECT_EQ(frame->bounds.top, c.bounds.top);
    EXPECT_EQ(frame->bounds.right, c.bounds.right);
    EXPECT_EQ(frame->bounds.bottom, c.bounds.bottom);
    EXPECT_EQ(frame->rowbytes, c.rowbytes);
    EXPECT_EQ(tpixGetRowbytes(frame.get()), c.rowbytes);
    EXPECT_GE(frame->rowbytes, 4 * c.width);
    EXPECT_EQ(frame->rowbytes % 16, 0);
    ASSERT_NE(frame->pixels, nullptr);
    EXPECT_EQ(tpixGetPixels(frame.get()), frame->pixels);
    const auto* bytes = static_cast<const uint8_t*>(frame->pixels);
    const size_t size = static_cast<size_t>(c.rowbytes) * c.height;
    EXPECT_TRUE(std::all_of(bytes, bytes + size, [](uint8_t b) { return b == 0; }));
  }
}

TEST_F(TPixBufferTest, NegativeSizesGiveNoFrame) {
  // The last two rectangles have positive corners but a negative extent, 4 - 5 = -1, so testing
  // the coordinates' signs alone would not be enough.
  const TRect cases[] = {{0, 0, -1, 10}, {0, 0, 10, -1}, {5, 5, 4, 6}, {5, 5, 6, 4}};
  for (const TRect& bounds : cases) EXPECT_EQ(tpixNew(&bounds), nullptr);
  EXPECT_EQ(tpixNew(nullptr), nullptr);
  // Rows wider than a 32-bit rowbytes can say.
  const TRect tooWide{0, 0, 0x7FFFFFFF, 1};
  // Four bytes for each of 0x7FFFFFFF pixels is 8,589,934,588, which cut to 32 bits would read as
  // -4. The width has to be refused before such a value reaches rowbytes.
  EXPECT_EQ(tpixNew(&tooWide), nullptr);
  EXPECT_EQ(tpixLiveCount(), 0);
  // Refused requests do not count as creations.
  EXPECT_EQ(Counters().created, 0);
}

// A zero extent is a valid frame with null pixels, unlike a negative one, which gives no frame at
// all. Code that holds a frame must therefore still allow for null pixels.
TEST_F(TPixBufferTest, EmptyFramesHaveNoPixels) {
  std::vector<Frame> frames;
  for (const auto& [width, height] : {std::pair{0, 0}, std::pair{0, 5}, std::pair{7, 0}}) {
    // The vector keeps all three frames alive so that the live count at the end sees them
    // together.
    frames.push_back(NewFrame(width, height));
    const Frame& frame = frames.back();
    ASSERT_NE(frame, nullptr) << width << " x " << height;
    EXPECT_EQ(frame->pixels, nullptr);
    // Width 7 with height 0 still reports a row of at least 28 bytes; the row length follows the
    // width even when there are no rows.
    EXPECT_GE(frame->rowbytes, 4 * width);
    tpixFillRect(frame.get(), nullptr, 0xFFFFFF);  // nothing to write, must not crash
  }
  EXPECT_EQ(tpixLiveCount(), 3);
}

TEST_F(TPixBufferTest, ReferencesKeepTheFrameAliveUntilTheLastDispose) {
  // release() leaves the single reference to the test. Two more make three, so three disposals are
  // due, and the live count stays at 1 throughout because it counts frames, not references.
  TPixHandle frame = NewFrame(4, 4).release();
  EXPECT_EQ(tpixLiveCount(), 1);
  tpixAddRef(frame);
  tpixAddRef(frame);
  tpixDispose(frame);
  tpixDispose(frame);
  EXPECT_EQ(tpixLiveCount(), 1);
  // Two of three references are gone. The write would touch freed memory if either disposal had
  // destroyed the frame early.
  static_cast<uint8_t*>(frame->pixels)[0] = 7;  // still ours to write
  tpixDispose(frame);
  EXPECT_EQ(tpixLiveCount(), 0);
  tpixDispose(nullptr);
  tpixAddRef(nullptr);
  EXPECT_EQ(tpixLiveCount(), 0);
}

TEST_F(TPixBufferTest, LiveCountAndCreatedFollowEveryFrame) {
  std::vector<Frame> frames;
  for (int i = 1; i <= 5; ++i) {
    frames.push_back(NewFrame(i, i));
    EXPECT_EQ(tpixLiveCount(), i);
  }
  frames.clear();
  EXPECT_EQ(tpixLiveCount(), 0);
  // The created counter only adds up, while the live count falls again. The exact 5 needs counters
  // that start from zero in each test.
  EXPECT_EQ(Counters().created, 5);
}

TEST_F(TPixBufferTest, PixelAspectStartsSquareAndKeepsWhatIsSet) {
  Frame frame = NewFrame(8, 8);
  EXPECT_EQ(tpixGetPixelAspectRatio(frame.get()), TPIX_SQUARE_PIXELS);
  EXPECT_EQ(TPIX_SQUARE_PIXELS, 0x00010001u);
  // The packed word is stored as given, without reducing or validating it: even 0 and the largest
  // pair come back unchanged.
  for (const uint32_t packed : {TPIX_ASPECT(10, 11), TPIX_ASPECT(40, 33), TPIX_ASPECT(0xFFFF, 0xFFFF), 0u}) {
    tpixSetPixelAspectRatio(frame.get(), packed);
    EXPECT_EQ(tpixGetPixelAspectRatio(frame.get()), packed);
  }
  // The first number goes into the upper 16 bits and the second into the lower: 10 is 0x000A and
  // 11 is 0x000B.
  EXPECT_EQ(TPIX_ASPECT(10, 11), 0x000A000Bu);
  // A missing frame answers 0, which a real frame can also hold, so the value alone does not tell
  // them apart.
  EXPECT_EQ(tpixGetPixelAspectRatio(nullptr), 0u);
}

TEST_F(TPixBufferTest, LockingNestsAndLeavesThePixelsInPlace) {
  Frame frame = NewFrame(3, 3);
  // The address is remembered before any lock, so the later comparisons show that neither locking
  // nor unlocking moves the pixels.
  void* pixels = tpixGetPixels(frame.get());
  tpixLockPixels(frame.get());
  tpixLockPixels(frame.get());
  EXPECT_EQ(tpixGetPixels(frame.get()), pixels);
  tpixUnlockPixels(frame.get());
  tpixUnlockPixels(frame.get());
  tpixUnlockPixels(frame.get());  // one too many: ignored
  EXPECT_EQ(tpixGetPixels(frame.get()), pixels);
  tpixLockPixels(nullptr);
  tpixUnlockPixels(nullptr);
  EXPECT_EQ(tpixGetPixels(nullptr), nullptr);
  EXPECT_EQ(tpixGetRowbytes(nullptr), 0);
}

TEST_F(TPixBufferTest, ArmedFailureHitsExactlyTheNthCreation) {
  const TPixCreatorSuite& creator = CreatorSuite();
  // Frames and raw buffers share one countdown. The first frame is creation 1 and the raw buffer
  // is 2, so the failure lands on the third call.
  tpixFailNthCreation(3);
  Frame first = NewFrame(2, 2);
  TPixHandle raw = nullptr;
  EXPECT_EQ(creator.CreateRawBuffer(&raw, 2, kRawBufferFormat, 1, 1, 1, 1, 64), 0);
  Frame second(raw);
  Frame third = NewFrame(2, 2);
  Frame fourth = NewFrame(2, 2);
  EXPECT_NE(first, nullptr);
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(third, nullptr);
  EXPECT_NE(fourth, nullptr) << "an armed failure fires once";
  EXPECT_EQ(tpixLiveCount(), 3);
  // The raw buffer counts as created too; the failed call does not.
  EXPECT_EQ(Counters().created, 3);
}

TEST_F(TPixBufferTest, ArmedFailureReachesEveryCreationPath) {
  const TPixCreatorSuite& creator = CreatorSuite();
  // The source must exist before anything is armed, otherwise its own creation would use up the
  // failure. Each path below is armed anew because a failure fires once.
  Frame source = NewFrame(4, 4);
  const TRect bounds{0, 0, 4, 4};

  tpixFailNthCreation(1);
  EXPECT_EQ(NewFrame(4, 4), nullptr);

  tpixFailNthCreation(1);
  TPixRecord stale{};
  // The record lives on the stack and only lends a non-null address; it must never be disposed as
  // a frame.
  TPixHandle raw = &stale;  // must be overwritten
  EXPECT_NE(creator.CreateRawBuffer(&raw, 2, kRawBufferFormat, 1, 1, 1, 1, 4096), 0);
  EXPECT_EQ(raw, nullptr);

  tpixFailNthCreation(1);
  TPixHandle created = nullptr;
  EXPECT_NE(creator.CreateFrame(&created, &bounds, TPIX_SQUARE_PIXELS), 0);
  EXPECT_EQ(created, nullptr);

  tpixFailNthCreation(1);
  TPixHandle clone = nullptr;
  EXPECT_NE(creator.CloneFrame(source.get(), &clone), 0);
  EXPECT_EQ(clone, nullptr);

  tpixFailNthCreation(0);
  EXPECT_NE(NewFrame(4, 4), nullptr) << "0 turns failing off";
  EXPECT_EQ(Counters().rawBuffers, 0);
  // Only source is left: the frame made in the check above is a temporary that goes at the end of
  // its statement.
  EXPECT_EQ(tpixLiveCount(), 1);
}

}  // namespace
}  // namespace frames_test
