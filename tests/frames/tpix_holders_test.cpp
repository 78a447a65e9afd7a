// The holders of a frame reference and a pixel lock: each gives back exactly
// what it holds, once, whichever way its scope ends.
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "frames/tpix_buffer.h"
#include "frames/tpix_holders.h"
#include "frames_fixture.h"

namespace {

using frames_test::FramesTest;

class TPixHoldersTest : public FramesTest {};

// Reads the count straight from the buffer behind the handle, so the frame must still be alive
// when this is called.
int32_t References(TPixHandle frame) { return tpix::BufferOf(frame)->references.load(); }
int32_t Locks(TPixHandle frame) { return tpix::BufferOf(frame)->locks.load(); }

TEST_F(TPixHoldersTest, AReferenceIsDroppedOnceOnEveryWayOut) {
  {
    const TPixReference frame = NewTPix(4, 4);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(tpixLiveCount(), 1);
  }
  EXPECT_EQ(tpixLiveCount(), 0) << "end of scope";
  try {
    const TPixReference frame = NewTPix(4, 4);
    // Unwinding has to run the holder's destructor before the handler is entered; the live count
    // after the try block shows it.
    throw std::runtime_error("leaving early");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(tpixLiveCount(), 0) << "exception";
  TPixHandle kept = nullptr;
  {
    TPixReference frame = NewTPix(4, 4);
    // This extra reference belongs to the test. Without it kept would dangle after the scope, and
    // reading its count would touch freed memory.
    tpixAddRef(frame.get());
    kept = frame.get();
  }
  EXPECT_EQ(References(kept), 1) << "only the holder's own reference went";
  tpixDispose(kept);
  EXPECT_EQ(tpixLiveCount(), 0);
}

TEST_F(TPixHoldersTest, MovingHandsTheReferenceOverAndOutDropsTheOldOne) {
  TPixReference first = NewTPix(2, 2);
  const TPixHandle handle = first.get();
  TPixReference second = std::move(first);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(second.get(), handle);
  // A move passes the reference on without adding one, so the count stays at 1 and the emptied
  // holder has nothing to drop.
  EXPECT_EQ(References(handle), 1);

  TPixReference third = NewTPix(3, 3);
  // Two frames are live before this assignment. Only the one third held may go, while the moved
  // one keeps its single reference.
  third = std::move(second);
  EXPECT_EQ(third.get(), handle);
  EXPECT_EQ(tpixLiveCount(), 1) << "the 3 x 3 frame third held was dropped";

  // A lookup writes through out(): what was held before is dropped first.
  *third.out() = nullptr;
  EXPECT_EQ(tpixLiveCount(), 0);
  EXPECT_FALSE(third);

  TPixReference handed = NewTPix(2, 2);
  // After release() the holder no longer disposes, so the test has to do so itself at the end.
  const TPixHandle raw = handed.release();
  EXPECT_EQ(handed, nullptr);
  EXPECT_EQ(tpixLiveCount(), 1) << "released, not disposed";
  tpixDispose(raw);
}

TEST_F(TPixHoldersTest, ReferenceTellsTheFramesSize) {
  const TRect bounds{10, 20, 74, 68};
  const TPixReference frame(tpixNew(&bounds));
  // The size is derived from the bounds: 74 - 10 = 64 and 68 - 20 = 48.
  EXPECT_EQ(frame.width(), 64);
  EXPECT_EQ(frame.height(), 48);
  EXPECT_EQ(frame->bounds.left, 10);
}

TEST_F(TPixHoldersTest, APixelLockIsGivenBackOnEveryWayOut) {
  const TPixReference frame = NewTPix(8, 2);
  {
    const TPixPixelLock outer(frame.get());
    EXPECT_EQ(Locks(frame.get()), 1);
    EXPECT_EQ(outer.pixels(), tpixGetPixels(frame.get()));
    // Eight pixels of 4 bytes make 32, already a multiple of 16, so no padding is added.
    EXPECT_EQ(outer.rowBytes(), 32);
    try {
      const TPixPixelLock inner(frame.get());
      EXPECT_EQ(Locks(frame.get()), 2);
      throw std::runtime_error("leaving early");
    } catch (const std::runtime_error&) {
    }
    // The exception gave back the inner lock only; the outer one still holds its own.
    EXPECT_EQ(Locks(frame.get()), 1);
  }
  EXPECT_EQ(Locks(frame.get()), 0);
  const TPixPixelLock none(nullptr);  // a missing frame is ignored
  EXPECT_EQ(none.pixels(), nullptr);
}

}  // namespace
