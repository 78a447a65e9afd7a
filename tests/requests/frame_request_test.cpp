// Frame requests: timing, the cache round trip, and the request checks.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "abi/host_records.h"
#include "abi/selectors.h"
#include "artwork/artwork_key.h"
#include "entry/selector_table.h"
#include "entry/suite_registry.h"
#include "requests/frame_key.h"
#include "support/test_host.h"
#include "timeline/leader_timeline.h"

using namespace strobane;

namespace {

using strobane::test::ColourChecksum;
using strobane::test::HostFixture;
using strobane::test::NewTestFrame;
using strobane::test::PixelAt;

class FrameRequestTest : public HostFixture {
 protected:
  // The base fixture is set up first; the settings then start from the defaults for each test, so
  // a change made in one does not reach the next.
  void SetUp() override {
    HostFixture::SetUp();
    FillDefaultSettings(settings_);
  }

  // Goes through DispatchSelector, as a host's call would. A null frame also gives a null
  // destination, and the settings come as a pointer so that a test can leave them out.
  int32_t Request(const TPixReference& frame, int32_t time, int32_t scale, LeaderSettings* settings) {
    FrameRequest request{};
    request.destination = frame.get() ? tpixGetPixels(frame.get()) : nullptr;
    request.timeScale = scale;
    request.frameTime = time;
    request.settings = settings;
    request.frame = frame.get();
    return DispatchSelector(selGetFrame, tpixHostStdParams(), 0, &request);
  }
  int32_t Request(const TPixReference& frame, int32_t time, int32_t scale) {
    return Request(frame, time, scale, &settings_);
  }

  LeaderSettings settings_;
};

// The cache also holds artwork masks, so frame entries are counted as the
// entries beyond the masks each picture needs.
TEST_F(FrameRequestTest, RepeatedFrameIsCopiedFromTheCache) {
  TPixReference first = NewTestFrame(160, 120), second = NewTestFrame(160, 120);
  ASSERT_EQ(Request(first, 0, 30), resultOK);
  EXPECT_EQ(Counters().fills, 1);
  EXPECT_EQ(tpixCacheEntryCount(), 2) << "the frame and the splice mask";

  // Clearing the counters here lets the numbers below speak for the second request alone.
  tpixResetCounters();
  ASSERT_EQ(Request(second, 0, 30), resultOK);
  const TPixCounters c = Counters();
  EXPECT_EQ(c.fills, 0) << "drawn again instead of copied";
  EXPECT_EQ(c.cacheFinds, 1) << "a copied frame needs no mask lookup";
  EXPECT_EQ(c.cacheHits, 1);
  EXPECT_EQ(c.copies, 1);
  // Equal checksums show that the copy carries the picture; the counters alone would only show
  // that a copy was made.
  EXPECT_EQ(ColourChecksum(first.get()), ColourChecksum(second.get()));
}

TEST_F(FrameRequestTest, SweepFramesAreNeverLookedUpOrStored) {
  TPixReference frame = NewTestFrame(330, 228);
  // 228 / 30 is 7.6 seconds: second 7, slot 18, in the middle of a sweep.
  ASSERT_EQ(Request(frame, 228, 30), resultOK);
  ASSERT_EQ(Request(frame, 228, 30), resultOK);
  const TPixCounters c = Counters();
  EXPECT_EQ(c.fills, 2) << "both requests draw";
  EXPECT_EQ(c.copies, 0);
  // Each request looks up the numeral mask once. The first stores it and the second finds it, so
  // two lookups leave one entry.
  EXPECT_EQ(c.cacheFinds, 2) << "only the numeral mask is looked up";
  EXPECT_EQ(tpixCacheEntryCount(), 1) << "only the numeral mask is stored";
}

TEST_F(FrameRequestTest, EqualPlansAtDifferentTimesShareOneEntry) {
  TPixReference a = NewTestFrame(160, 120), b = NewTestFrame(160, 120);
  ASSERT_EQ(Request(a, 89, 30), resultOK);  // second 2, slot 29
  ASSERT_EQ(Request(b, 90, 30), resultOK);  // second 3, slot 0
  // One copy means that the second request found the first one's frame, although their times
  // differ.
  EXPECT_EQ(Counters().copies, 1);
  EXPECT_EQ(tpixCacheEntryCount(), 2) << "one frame and the start mask";
}

TEST_F(FrameRequestTest, ArtworkFailureIsReturnedAndNothingIsCached) {
  TPixReference frame = NewTestFrame(160, 120);
  // The frame has to exist before this call, otherwise its own creation would be the one to fail
  // instead of the mask's.
  tpixFailNthCreation(1);  // the mask buffer
  EXPECT_EQ(Request(frame, 0, 30), resultDrawFailed);
  EXPECT_EQ(tpixCacheEntryCount(), 0);
  EXPECT_EQ(Request(frame, 0, 30), resultOK) << "a later request tries again";
  // The failure left no trace: the retry stores both the mask and the frame, as a first request
  // does.
  EXPECT_EQ(tpixCacheEntryCount(), 2);
}

// Step 11: a hit is copied and answered with 0, whatever the copy says. An
// entry of another size stored under the frame's own key makes the copy fail.
TEST_F(FrameRequestTest, CacheHitWhoseCopyFailsStillAnswersZero) {
  TPixReference frame = NewTestFrame(160, 120), stranger = NewTestFrame(10, 10);
  tpixFillRect(frame.get(), nullptr, 0x123456);
  const double fraction = 0.0;
  const FramePlan plan = BuildFramePlan({0, 0, fraction}, settings_);
  KeyText key;
  // The key must be made from what the request itself will use, namely the plan of second 0, slot
  // 0, and this frame's bounds and pixel aspect. With any difference the planted entry would not
  // be found and the frame would simply be drawn.
  ASSERT_TRUE(MakeFrameKey(key, settings_, plan, *frame.get(), tpixGetPixelAspectRatio(frame.get())));
  const TPixCacheSuite* cache = CacheSuite();
  ASSERT_NE(cache, nullptr);
  // Plants a 10 x 10 frame under the key of a 160 x 120 one.
  cache->AddFrame(key.text, stranger.get());
  tpixResetCounters();

  EXPECT_EQ(Request(frame, 0, 30), resultOK);
  const TPixCounters c = Counters();
  EXPECT_EQ(c.cacheHits, 1);
  EXPECT_EQ(c.copies, 1);
  EXPECT_EQ(c.fills, 0) << "a hit is not drawn";
  // The fill colour has red in its low byte while PixelAt answers 0xRRGGBB, so 0x123456 reads back
  // as 0x563412.
  EXPECT_EQ(PixelAt(frame.get(), 80, 60), 0x563412u) << "the failed copy left the frame as it was";
}

TEST_F(FrameRequestTest, BackgroundFollowsTheTime) {
  struct Case {
    int32_t time, scale;
    uint32_t centre;  // 0xRRGGBB at the frame's centre
    const char* what;
  };
  // Time divided by scale gives seconds: 60 / -30 is -2, 38 / 30 is second 1 with 8 slots left
  // over, and 300300 / 30000 is 10.01, still slot 0 of second 10.
  const Case cases[] = {
      {60, -30, 0x000000, "negative scale normalises to -2 s: black"},
      {1, 30, 0x000000, "second 0, slot 1: black"},
      {38, 30, 0xA0A0A0, "second 1, slot 8: wipe"},
      {1001 * 300, 30000, 0x000000, "frame 300 at 29.97: second 10, black"},
      {12, 1, 0x000000, "after the leader: black"},
  };
  for (const Case& c : cases) {
    TPixReference frame = NewTestFrame(64, 48);
    ASSERT_EQ(Request(frame, c.time, c.scale), resultOK) << c.what;
    EXPECT_EQ(PixelAt(frame.get(), 32, 24), c.centre) << c.what;
    // The corner is checked as well as the centre, so a background that covers only part of the
    // frame fails.
    EXPECT_EQ(PixelAt(frame.get(), 0, 0), c.centre) << c.what;
  }
}

TEST_F(FrameRequestTest, NumeralOnlyFirstSlotIsCached) {
  TPixReference frame = NewTestFrame(160, 120), again = NewTestFrame(160, 120);
  // Time 7 at scale 1 is exactly second 7, where the sweep has not begun. The same second at slot
  // 18 is a sweep frame and is not stored, as the test above shows.
  ASSERT_EQ(Request(frame, 7, 1), resultOK);
  EXPECT_EQ(tpixCacheEntryCount(), 2) << "the frame and the numeral mask";
  ASSERT_EQ(Request(again, 7, 1), resultOK);
  EXPECT_EQ(Counters().copies, 1);
}

TEST_F(FrameRequestTest, RequestsWithoutDestinationAreRefusedUntouched) {
  TPixReference frame = NewTestFrame(32, 32);
  tpixFillRect(frame.get(), nullptr, 0x123456);
  tpixResetCounters();
  FrameRequest request{};
  request.timeScale = 30;
  request.settings = &settings_;
  request.frame = frame.get();
  // The two requests each lack one thing, first the pixels and then the frame, so either check
  // missing on its own is noticed.
  request.destination = nullptr;
  EXPECT_EQ(DispatchSelector(selGetFrame, tpixHostStdParams(), 0, &request), resultNoDestination);
  request.destination = tpixGetPixels(frame.get());
  request.frame = nullptr;
  EXPECT_EQ(DispatchSelector(selGetFrame, tpixHostStdParams(), 0, &request), resultNoDestination);
  EXPECT_EQ(PixelAt(frame.get(), 5, 5), 0x563412u);
  const TPixCounters c = Counters();
  // The counters do not go below zero, so a sum of 0 means that nothing was drawn, looked up or
  // copied.
  EXPECT_EQ(c.fills + c.cacheFinds + c.copies, 0);
}

TEST_F(FrameRequestTest, ZeroTimeScaleAndMissingSettingsAnswerACode) {
  TPixReference frame = NewTestFrame(32, 32);
  // With a scale of 0 the time cannot be turned into seconds, so the request has to be answered
  // before any division.
  EXPECT_EQ(Request(frame, 5, 0), resultBadRequest);
  EXPECT_EQ(Request(frame, 5, 30, nullptr), resultBadRequest);
  EXPECT_EQ(Counters().fills, 0);
}

TEST_F(FrameRequestTest, EmptyFramesDrawNothing) {
  // Either side being 0 makes the frame empty, so each is tried alone and then both together.
  for (auto [w, h] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{0, 0}}) {
    TPixReference frame = NewTestFrame(w, h);
    ASSERT_NE(frame.get(), nullptr);
    FrameRequest request{};
    // A single byte is enough because an empty frame has no pixels to write.
    static uint8_t dummy;
    request.destination = &dummy;  // a host may pass any non-null address for an empty frame
    request.timeScale = 30;
    request.frameTime = 0;
    request.settings = &settings_;
    request.frame = frame.get();
    EXPECT_EQ(DispatchSelector(selGetFrame, tpixHostStdParams(), 0, &request), resultOK) << w << "x" << h;
  }
  EXPECT_EQ(Counters().fills, 0);
}

TEST_F(FrameRequestTest, ManyThreadsGetTheSameFrames) {
  // At 30 frames a second these are seconds 0, 1, 3, 7, 7 and 10. Time 228 is a sweep frame, drawn
  // every time; 210 is the numeral alone, and 327 is slot 27 of second 10, a cue mark frame.
  const int32_t times[] = {0, 38, 90, 228, 7 * 30, 327};
  std::vector<uint64_t> reference;
  for (int32_t time : times) {
    TPixReference frame = NewTestFrame(96, 64);
    ASSERT_EQ(Request(frame, time, 30), resultOK);
    reference.push_back(ColourChecksum(frame.get()));
  }
  // The threads start with an empty cache, so they compete to fill it and do not merely read what
  // the reference run stored.
  tpixCacheFlush();
  std::vector<std::thread> threads;
  // Each thread writes only its own element and the totals are read after the joins, so no lock is
  // needed.
  std::vector<int> mismatches(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 5; ++round) {
        for (size_t i = 0; i < std::size(times); ++i) {
          TPixReference frame = NewTestFrame(96, 64);
          if (Request(frame, times[i], 30) != resultOK || ColourChecksum(frame.get()) != reference[i]) ++mismatches[t];
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

// A host that draws every frame into one buffer, taking a new one only while
// the cache keeps the old: what the cache handed out earlier must not change
// when that buffer is drawn over.
TEST_F(FrameRequestTest, OneBufferReusedWhileUnsharedGetsTheRightFrames) {
  constexpr int32_t kRate = 24;
  // 264 frames, seconds 0 to 10 of the leader.
  constexpr int32_t kFrames = 11 * kRate;
  std::vector<uint64_t> reference;
  for (int32_t index = 0; index < kFrames; ++index) {
    // Every reference picture gets a buffer of its own, so nothing left over from an earlier frame
    // can find its way into it.
    TPixReference frame = NewTestFrame(64, 36);
    ASSERT_EQ(Request(frame, index, kRate), resultOK);
    reference.push_back(ColourChecksum(frame.get()));
  }
  // Twice over one buffer: the second pass is served from the cache.
  for (int pass = 0; pass < 2; ++pass) {
    // Each pass begins with an empty cache: its first round draws and stores, its second is served
    // from what was stored.
    tpixCacheFlush();
    TPixReference reused = NewTestFrame(64, 36);
    int wrong = 0;
    int reuses = 0;
    for (int round = 0; round < 2; ++round) {
      for (int32_t index = 0; index < kFrames; ++index) {
        // A shared buffer is one the cache still holds. Drawing into it would change the stored
        // picture, so a new buffer is taken and the old one is left to the cache.
        if (tpixIsShared(reused.get()))
          reused = NewTestFrame(64, 36);
        else
          ++reuses;
        ASSERT_EQ(Request(reused, index, kRate), resultOK);
        if (ColourChecksum(reused.get()) != reference[static_cast<size_t>(index)]) ++wrong;
      }
    }
    // A pass makes 528 requests. The second round alone reuses the buffer for nearly all of its
    // 264, and the sweep frames of the first round, which are never stored, bring the number above
    // that.
    EXPECT_GT(reuses, kFrames) << "every frame found in the cache is copied into the same buffer";
    EXPECT_EQ(wrong, 0) << "pass " << pass;
  }
}

}  // namespace
