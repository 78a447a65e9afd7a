// The free list of large blocks behind frames, masks and scratch bitmaps.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/large_blocks.h"
#include "frames_fixture.h"

namespace frames_test {
namespace {

using platform_memory::AllocateBlock;
using platform_memory::KeptBlockBytes;
using platform_memory::kKeptBytesLimit;
using platform_memory::kLargeBlockBytes;
using platform_memory::RecyclesBlocks;
using platform_memory::ReleaseBlock;

// Empties the block list around each test, so the counts of kept bytes start from zero whatever
// ran before.
class LargeBlocksTest : public FramesTest {
 protected:
  void SetUp() override {
    // The base class goes first because it flushes the frame cache, and frames freed there can put
    // their blocks on the list that is trimmed next.
    FramesTest::SetUp();
    platform_memory::TrimBlocks();
  }
  void TearDown() override {
    platform_memory::TrimBlocks();
    FramesTest::TearDown();
  }
};

TEST_F(LargeBlocksTest, ABlockOfTheSameSizeIsTakenBackAndOthersAreNot) {
  const size_t frame = 1920 * 1080 * 4;
  uint8_t* first = AllocateBlock(frame);
  ASSERT_NE(first, nullptr);
  std::memset(first, 0x5A, frame);  // every page is writable
  ReleaseBlock(first, frame);
  // Skipping only after the release lets every build check that the block can be written, and
  // leaks nothing.
  if (!RecyclesBlocks()) GTEST_SKIP() << "blocks go straight back to the system in this build";
  EXPECT_EQ(KeptBlockBytes(), frame);

  // The larger block is on the list at this point; a request for half its size must not be served
  // from it.
  uint8_t* other = AllocateBlock(frame / 2);
  EXPECT_NE(other, first);
  uint8_t* again = AllocateBlock(frame);
  EXPECT_EQ(again, first);
  // A block that has been handed out again no longer counts as kept.
  EXPECT_EQ(KeptBlockBytes(), 0u);
  ReleaseBlock(other, frame / 2);
  ReleaseBlock(again, frame);
  EXPECT_EQ(KeptBlockBytes(), frame + frame / 2);
}

TEST_F(LargeBlocksTest, SmallBlocksAreNeverKeptAndEveryBlockIsAligned) {
  // The sizes lie on both sides of the limit for keeping a block, and some, such as 15, are not
  // multiples of the alignment.
  for (const size_t bytes : {size_t{1}, size_t{15}, size_t{4096}, kLargeBlockBytes - 16, kLargeBlockBytes,
                             kLargeBlockBytes + 7, size_t{33} << 20}) {
    SCOPED_TRACE(bytes);
    uint8_t* block = AllocateBlock(bytes);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    block[0] = 1;
    block[bytes - 1] = 2;
    ReleaseBlock(block, bytes);
    EXPECT_EQ(KeptBlockBytes() > 0, RecyclesBlocks() && bytes >= kLargeBlockBytes);
    // Without this, a large block kept in one round would make a small one in a later round look
    // kept.
    platform_memory::TrimBlocks();
  }
}

TEST_F(LargeBlocksTest, TheListNeverHoldsMoreThanItsLimitAndDropsTheOldestFirst) {
  if (!RecyclesBlocks()) GTEST_SKIP() << "blocks go straight back to the system in this build";
  const size_t bytes = size_t{5} << 20;
  std::vector<uint8_t*> blocks;
  // Three more blocks than the list can hold. They are all allocated before the first release,
  // since otherwise each request would just get back the block released before it.
  for (size_t i = 0; i < kKeptBytesLimit / bytes + 3; ++i) blocks.push_back(AllocateBlock(bytes));
  for (uint8_t* block : blocks) {
    ReleaseBlock(block, bytes);
    EXPECT_LE(KeptBlockBytes(), kKeptBytesLimit);
  }
  // The newest are kept: asking again gives them back newest first.
  EXPECT_EQ(AllocateBlock(bytes), blocks.back());
  ReleaseBlock(blocks.back(), bytes);
  // Only whole blocks are kept, so the division drops the rest: a limit of 12 MiB would hold two
  // blocks, 10 MiB.
  EXPECT_EQ(KeptBlockBytes(), kKeptBytesLimit / bytes * bytes);
}

// Small frames keep the list small; a 4K frame makes room for two of its
// kind; one above the largest kept goes straight back.
TEST_F(LargeBlocksTest, TheLimitFollowsTheLargestBlockWithin) {
  if (!RecyclesBlocks()) GTEST_SKIP() << "blocks go straight back to the system in this build";
  const size_t frame = 1920 * 1080 * 4;
  EXPECT_EQ(platform_memory::KeptBytesLimit(), kKeptBytesLimit);
  std::vector<uint8_t*> frames;
  for (int i = 0; i < 4; ++i) frames.push_back(AllocateBlock(frame));
  for (uint8_t* block : frames) ReleaseBlock(block, frame);
  EXPECT_EQ(KeptBlockBytes(), 2 * frame) << "two 1080p frames";

  const size_t uhd = 3840 * 2160 * 4;
  uint8_t* first = AllocateBlock(uhd);
  uint8_t* second = AllocateBlock(uhd);
  ReleaseBlock(first, uhd);
  ReleaseBlock(second, uhd);
  EXPECT_EQ(platform_memory::KeptBytesLimit(), 2 * uhd);
  EXPECT_EQ(KeptBlockBytes(), 2 * uhd) << "the two 4K frames, the older 1080p ones dropped";

  const size_t huge = platform_memory::kLargestKeptBlock + 4096;
  uint8_t* block = AllocateBlock(huge);
  ASSERT_NE(block, nullptr);
  ReleaseBlock(block, huge);
  EXPECT_EQ(KeptBlockBytes(), 2 * uhd) << "a block above the largest kept goes back and drops nothing";
  EXPECT_EQ(platform_memory::KeptBytesLimit(), 2 * uhd);

  platform_memory::TrimBlocks();
  EXPECT_EQ(platform_memory::KeptBytesLimit(), kKeptBytesLimit) << "a trim starts the limit afresh";
}

TEST_F(LargeBlocksTest, AFrameMadeFromARecycledBlockStartsAsANewFrameShould) {
  const TRect bounds{0, 0, 1280, 720};
  // Each round fills a frame with 0xFF and frees it as the round ends, so the frame made
  // afterwards can get a block full of old pixels.
  for (int round = 0; round < 2; ++round) {
    Frame used(tpixNew(&bounds));
    ASSERT_NE(used, nullptr);
    std::memset(used->pixels, 0xFF, static_cast<size_t>(used->rowbytes) * 720);
  }
  Frame fresh(tpixNew(&bounds));
  ASSERT_NE(fresh, nullptr);
  const auto* bytes = static_cast<const uint8_t*>(fresh->pixels);
  const size_t size = static_cast<size_t>(fresh->rowbytes) * 720;
  EXPECT_TRUE(std::all_of(bytes, bytes + size, [](uint8_t b) { return b == 0; }));
}

}  // namespace
}  // namespace frames_test
