// The frame cache under adds, finds and removals from several threads.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "frames/frame_cache.h"
#include "frames_fixture.h"

namespace frames_test {
namespace {

using FrameCacheThreadsTest = FramesTest;

// Every frame under key k is filled with colour k, so a hit that returns
// the wrong frame, or a frame freed under the finder, shows in its pixels.
uint32_t ColourOf(int key) { return static_cast<uint32_t>(key) * 0x010203u & 0xFFFFFFu; }

// Six threads add, find and remove frames under 40 shared keys. While they run, only the pixels of
// hits are checked; the totals are compared after the threads have ended, when the cache's own
// counts no longer move.
TEST_F(FrameCacheThreadsTest, ConcurrentAddFindRemoveStaysConsistent) {
  constexpr int kThreads = 6;
  constexpr int kOperations = 2000;
  constexpr int kKeys = 40;
  // Room for 24 frames of 8 x 8 (8 rows of 32 bytes): eviction runs all along.
  constexpr uint64_t kFrameBytes = 8 * 32;
  tpixCacheSetBudget(24 * kFrameBytes);
  const TPixCacheSuite& cache = CacheSuite();
  std::atomic<int> wrongFrames{0};
  std::atomic<int64_t> hits{0};

  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Each thread starts from its own seed, so the threads do not walk through the same keys in
      // step.
      uint32_t state = 12345u + 977u * t;
      for (int i = 0; i < kOperations; ++i) {
        state = state * 1664525u + 1013904223u;
        // The low bits of a generator of this kind repeat after short cycles, so key and action
        // are both taken from higher bits.
        const int key = static_cast<int>((state >> 8) % kKeys);
        const std::string text = "key-" + std::to_string(key);
        // Of the eight values, 0 to 2 add, 3 to 6 find and 7 removes.
        const int action = static_cast<int>((state >> 20) % 8);
        if (action < 3) {
          // This reference ends with the block, which leaves the frame to the cache alone. The
          // live count at the end relies on that.
          Frame frame = NewFrame(8, 8);
          tpixFillRect(frame.get(), nullptr, ColourOf(key));
          cache.AddFrame(text.c_str(), frame.get());
        } else if (action < 7) {
          TPixHandle found = nullptr;
          cache.FindFrame(text.c_str(), &found);
          if (found != nullptr) {
            // Takes over the reference that came with the hit, so the pixels stay valid even if
            // another thread evicts or removes the frame meanwhile.
            Frame held(found);
            hits.fetch_add(1);
            const uint8_t* pixel = PixelBytes(found, 7, 7);
            const uint32_t colour = ColourOf(key);
            // The colour has red in its low byte while the pixel stores blue, green, red. Key 1
            // has colour 0x010203, so pixel[2] is 3, pixel[1] is 2 and pixel[0] is 1.
            if (pixel[2] != (colour & 0xFF) || pixel[1] != ((colour >> 8) & 0xFF) || pixel[0] != (colour >> 16)) {
              wrongFrames.fetch_add(1);
            }
          }
        } else {
          cache.RemoveFrame(text.c_str());
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  EXPECT_EQ(wrongFrames.load(), 0);
  const int32_t entries = tpixCacheEntryCount();
  EXPECT_LE(entries, 24);
  EXPECT_EQ(tpixCacheBytes(), static_cast<uint64_t>(entries) * kFrameBytes);
  EXPECT_EQ(tpixLiveCount(), entries) << "only the cache's references are left";
  const TPixCounters counters = Counters();
  EXPECT_EQ(counters.cacheHits, hits.load());
  EXPECT_EQ(counters.created, counters.cacheAdds) << "the cache keeps the frames it is given, not copies";
  // Together with the next check this proves that the run saw both hits and misses; otherwise the
  // checks above could pass without testing much.
  EXPECT_GT(counters.cacheHits, 0);
  EXPECT_LT(counters.cacheHits, counters.cacheFinds);
  tpixCacheFlush();
  EXPECT_EQ(tpixLiveCount(), 0);
}

}  // namespace
}  // namespace frames_test

namespace frames_test {
namespace {

using FrameCacheMissTest = FramesTest;
using Clock = std::chrono::steady_clock;

// A hit hands the caller a reference to dispose of. A miss returns null and also marks the calling
// thread as the one expected to make the frame, which can hold up finds of that key from other
// threads.
TPixHandle FindOn(const char* key) {
  TPixHandle found = nullptr;
  CacheSuite().FindFrame(key, &found);
  return found;
}

// A find on a thread of its own: what it got and how long it took.
struct TimedFind {
  // A bare handle: whoever receives a non-null one must dispose of it.
  TPixHandle got = nullptr;
  Clock::duration took{};
};

TimedFind FindOnAnotherThread(const char* key) {
  TimedFind result;
  std::thread asker([&] {
    // Read inside the thread, so the time needed to start the thread is not counted.
    const auto start = Clock::now();
    result.got = FindOn(key);
    result.took = Clock::now() - start;
  });
  asker.join();
  return result;
}

TEST_F(FrameCacheMissTest, AnotherThreadAskingForAFrameBeingMadeGetsItOnceAdded) {
  ASSERT_EQ(FindOn("being-made"), nullptr);  // this thread now makes it
  std::atomic<bool> added{false};
  std::atomic<bool> addedBeforeReturn{false};
  TPixHandle got = nullptr;
  std::thread asker([&] {
    got = FindOn("being-made");
    addedBeforeReturn = added.load();
  });
  // Gives the asker time to begin its find. If it is slower than this it simply finds the frame
  // already added, and the test still passes. The pause has to stay below tpix::kMissWait, or the
  // asker could give up with null.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  Frame frame = NewFrame(8, 8);
  tpixFillRect(frame.get(), nullptr, ColourOf(5));
  // Set before the add, because the asker may return as soon as the frame is in the cache and must
  // then read true.
  added = true;
  CacheSuite().AddFrame("being-made", frame.get());
  asker.join();
  Frame held(got);
  ASSERT_NE(got, nullptr) << "the asker drew nothing of its own: it waited for the frame";
  EXPECT_TRUE(addedBeforeReturn);
  EXPECT_EQ(PixelBytes(got, 3, 3)[2], ColourOf(5) & 0xFF);
}

TEST_F(FrameCacheMissTest, TheMissingThreadItselfNeverWaits) {
  const auto start = Clock::now();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(FindOn("own-miss"), nullptr);
  // Five misses together take less than one full wait, so not one of them waited it out.
  EXPECT_LT(Clock::now() - start, tpix::kMissWait);
}

TEST_F(FrameCacheMissTest, AMissNeverFollowedByAnAddHoldsOthersOnlySoLong) {
  ASSERT_EQ(FindOn("never-made"), nullptr);
  const TimedFind held = FindOnAnotherThread("never-made");
  EXPECT_EQ(held.got, nullptr);
  // Half the wait is enough to show that the asker was held, and leaves room for time that passed
  // before its find began.
  EXPECT_GE(held.took, tpix::kMissWait / 2);
  EXPECT_LT(held.took, std::chrono::seconds(10));
  // A flush forgets misses: the next thread finds nothing without waiting.
  ASSERT_EQ(FindOn("flushed"), nullptr);
  tpixCacheFlush();
  const TimedFind after = FindOnAnotherThread("flushed");
  EXPECT_EQ(after.got, nullptr);
  EXPECT_LT(after.took, tpix::kMissWait / 2);
}

}  // namespace
}  // namespace frames_test
