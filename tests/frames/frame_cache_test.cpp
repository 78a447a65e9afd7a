// The frame cache: its references, misses and hits, replacement, eviction.
#include <string>
#include <vector>

#include "frames_fixture.h"

namespace frames_test {
namespace {

class FrameCacheTest : public FramesTest {
 protected:
  const TPixCacheSuite& cache = CacheSuite();

  // The frame under the key, owned by the caller; null on a miss.
  Frame Find(const char* key) {
    TPixHandle found = nullptr;
    cache.FindFrame(key, &found);
    return Frame(found);
  }
  // Adds a new frame and lets go of the caller's reference at once.
  void AddNew(const char* key, int32_t width, int32_t height) {
    Frame frame = NewFrame(width, height);
    ASSERT_EQ(cache.AddFrame(key, frame.get()), 0);
  }
};

TEST_F(FrameCacheTest, AddedFrameOutlivesTheCallersReference) {
  {
    Frame frame = NewFrame(8, 8);
    const TRect corner{0, 0, 1, 1};
    tpixFillRect(frame.get(), &corner, 0x0000FF);
    tpixSetPixelAspectRatio(frame.get(), TPIX_ASPECT(10, 11));
    EXPECT_EQ(cache.AddFrame("one", frame.get()), 0);
  }
  EXPECT_EQ(tpixLiveCount(), 1) << "the cache holds on to the frame";
  Frame found = Find("one");
  ASSERT_NE(found.get(), nullptr);
  EXPECT_EQ(PixelBytes(found.get(), 0, 0)[2], 0xFF);
  EXPECT_EQ(PixelBytes(found.get(), 1, 0)[2], 0x00);
  EXPECT_EQ(tpixGetPixelAspectRatio(found.get()), TPIX_ASPECT(10, 11));
  EXPECT_EQ(tpixCacheEntryCount(), 1);
  EXPECT_EQ(tpixCacheBytes(), 8u * 32u);
}

TEST_F(FrameCacheTest, MissLeavesTheHandleNull) {
  AddNew("present", 2, 2);
  Frame stale = NewFrame(1, 1);
  TPixHandle found = stale.get();  // the suite must overwrite it
  EXPECT_NE(cache.FindFrame("absent", &found), 0);
  EXPECT_EQ(found, nullptr);
  EXPECT_NE(cache.FindFrame("Present", &found), 0) << "keys match exactly";
  EXPECT_EQ(found, nullptr);
  EXPECT_NE(cache.FindFrame(nullptr, &found), 0);
  EXPECT_EQ(found, nullptr);
  EXPECT_NE(cache.FindFrame("present", nullptr), 0);
  const TPixCounters counters = Counters();
  EXPECT_EQ(counters.cacheFinds, 4);
  EXPECT_EQ(counters.cacheHits, 0);
}

TEST_F(FrameCacheTest, HitCarriesExactlyOneReferenceForTheCaller) {
  AddNew("frame", 4, 4);
  TPixHandle first = nullptr;
  TPixHandle second = nullptr;
  EXPECT_EQ(cache.FindFrame("frame", &first), 0);
  EXPECT_EQ(cache.FindFrame("frame", &second), 0);
  EXPECT_EQ(first, second);
  tpixDispose(first);
  tpixDispose(second);
  EXPECT_EQ(tpixLiveCount(), 1) << "two hits, two disposes: only the cache's reference is left";
  EXPECT_EQ(cache.RemoveFrame("frame"), 0);
  EXPECT_EQ(tpixLiveCount(), 0);
  EXPECT_NE(cache.RemoveFrame("frame"), 0);
  const TPixCounters counters = Counters();
  EXPECT_EQ(counters.cacheFinds, 2);
  EXPECT_EQ(counters.cacheHits, 2);
  EXPECT_EQ(counters.cacheAdds, 1);
}

TEST_F(FrameCacheTest, KeyIsCopied) {
  std::string key = "mutable key";
  AddNew(key.c_str(), 2, 2);
  key.assign("something else");
  EXPECT_NE(Find("mutable key"), nullptr);
  EXPECT_EQ(Find("something else"), nullptr);
}

TEST_F(FrameCacheTest, AddUnderTheSameKeyReplacesAndReleases) {
  AddNew("key", 2, 2);
  Frame second = NewFrame(3, 3);
  EXPECT_EQ(cache.AddFrame("key", second.get()), 0);
  EXPECT_EQ(tpixLiveCount(), 1) << "the first frame is released: only the caller's, now shared, is left";
  EXPECT_EQ(Find("key")->bounds.right, 3);
  EXPECT_EQ(tpixCacheEntryCount(), 1);
  EXPECT_EQ(tpixCacheBytes(), 3u * 16u);

  // Adding the same frame again keeps exactly one entry.
  EXPECT_EQ(cache.AddFrame("key", second.get()), 0);
  second.reset();
  EXPECT_EQ(tpixLiveCount(), 1);
  cache.FlushCache();
  EXPECT_EQ(tpixLiveCount(), 0);
}

// The cache keeps the caller's frame itself, so the caller must see that it
// is shared until the cache lets go of it, by removal or by eviction.
TEST_F(FrameCacheTest, AddedFrameIsSharedUntilTheCacheLetsGo) {
  tpixCacheSetBudget(2 * 32u);  // room for two frames of 2 x 2 (two rows of 16 bytes)
  Frame frame = NewFrame(2, 2);
  EXPECT_FALSE(tpixIsShared(frame.get()));
  ASSERT_EQ(cache.AddFrame("kept", frame.get()), 0);
  EXPECT_TRUE(tpixIsShared(frame.get()));
  EXPECT_EQ(Find("kept").get(), frame.get()) << "no copy is made";
  ASSERT_EQ(cache.RemoveFrame("kept"), 0);
  EXPECT_FALSE(tpixIsShared(frame.get())) << "removed";

  ASSERT_EQ(cache.AddFrame("kept", frame.get()), 0);
  AddNew("newer", 2, 2);
  EXPECT_TRUE(tpixIsShared(frame.get()));
  AddNew("newest", 2, 2);
  EXPECT_FALSE(tpixIsShared(frame.get())) << "evicted";
  EXPECT_FALSE(tpixIsShared(nullptr));
}

TEST_F(FrameCacheTest, NullKeyOrFrameStoresNothing) {
  Frame frame = NewFrame(2, 2);
  EXPECT_NE(cache.AddFrame(nullptr, frame.get()), 0);
  EXPECT_NE(cache.AddFrame("key", nullptr), 0);
  EXPECT_EQ(tpixCacheEntryCount(), 0);
  frame.reset();
  EXPECT_EQ(tpixLiveCount(), 0);
}

// Each frame 16 x 16 is 1024 bytes; a budget of 3 KiB holds three.
TEST_F(FrameCacheTest, EvictsTheLeastRecentlyUsedFirst) {
  tpixCacheSetBudget(3 * 1024);
  AddNew("a", 16, 16);
  AddNew("b", 16, 16);
  AddNew("c", 16, 16);
  EXPECT_NE(Find("a"), nullptr);  // a is now the most recent; b the least
  AddNew("d", 16, 16);
  EXPECT_EQ(Find("b"), nullptr);
  EXPECT_EQ(tpixCacheEntryCount(), 3);
  EXPECT_EQ(tpixCacheBytes(), 3u * 1024u);
  AddNew("e", 16, 16);  // c is now the oldest
  EXPECT_EQ(Find("c"), nullptr);
  for (const char* key : {"a", "d", "e"}) EXPECT_NE(Find(key), nullptr) << key;
  EXPECT_EQ(tpixLiveCount(), 3);
}

TEST_F(FrameCacheTest, OneBigAddMayEvictSeveralButNeverItself) {
  tpixCacheSetBudget(3 * 1024);
  AddNew("a", 16, 16);
  AddNew("b", 16, 16);
  AddNew("c", 16, 16);
  AddNew("big", 16, 32);  // 2 KiB: a and b must go
  EXPECT_EQ(Find("a"), nullptr);
  EXPECT_EQ(Find("b"), nullptr);
  EXPECT_NE(Find("c"), nullptr);
  AddNew("huge", 64, 64);  // 16 KiB, over the budget on its own
  EXPECT_EQ(tpixCacheEntryCount(), 1);
  EXPECT_NE(Find("huge"), nullptr);
  EXPECT_EQ(tpixLiveCount(), 1);
}

TEST_F(FrameCacheTest, LoweringTheBudgetEvictsAtOnce) {
  EXPECT_EQ(tpixCacheGetBudget(), sizeof(void*) == 8 ? uint64_t{1} << 30 : uint64_t{256} << 20) << "default budget";
  for (const char* key : {"a", "b", "c", "d"}) AddNew(key, 16, 16);
  tpixCacheSetBudget(2 * 1024);
  EXPECT_EQ(tpixCacheEntryCount(), 2);
  EXPECT_EQ(Find("a"), nullptr);
  EXPECT_NE(Find("d"), nullptr);

  // The suite's budget is in megabytes.
  EXPECT_EQ(cache.SetBudget(0), 0);
  EXPECT_EQ(tpixCacheGetBudget(), 0u);
  EXPECT_EQ(tpixCacheEntryCount(), 0);
  EXPECT_EQ(cache.SetBudget(5), 0);
  EXPECT_EQ(tpixCacheGetBudget(), 5u << 20);
  EXPECT_EQ(tpixLiveCount(), 0);
}

TEST_F(FrameCacheTest, RawBuffersCountTheirDataBytes) {
  TPixHandle raw = nullptr;
  ASSERT_EQ(CreatorSuite().CreateRawBuffer(&raw, 2, kRawBufferFormat, 1, 1, 1, 1, 1000), 0);
  Frame owned(raw);
  ASSERT_EQ(cache.AddFrame("mask", raw), 0);
  EXPECT_GE(tpixCacheBytes(), 1000u);
  EXPECT_LE(tpixCacheBytes(), 1000u + 15u);
}

TEST_F(FrameCacheTest, UsageReportsMegabytesAndEntries) {
  uint32_t megabytes = 99;
  int32_t entries = 99;
  EXPECT_EQ(cache.GetUsage(&megabytes, &entries), 0);
  EXPECT_EQ(megabytes, 0u);
  EXPECT_EQ(entries, 0);
  AddNew("small", 1, 1);       // 16 bytes: rounds up to 1 MB
  AddNew("large", 1024, 512);  // 2 MiB exactly
  EXPECT_EQ(cache.GetUsage(&megabytes, &entries), 0);
  EXPECT_EQ(megabytes, 3u);
  EXPECT_EQ(entries, 2);
  EXPECT_EQ(cache.GetUsage(nullptr, &entries), 0);
  EXPECT_EQ(cache.GetUsage(&megabytes, nullptr), 0);
  EXPECT_EQ(cache.FlushCache(), 0);
  EXPECT_EQ(tpixCacheEntryCount(), 0);
  EXPECT_EQ(tpixCacheBytes(), 0u);
  EXPECT_EQ(tpixLiveCount(), 0);
}

}  // namespace
}  // namespace frames_test
