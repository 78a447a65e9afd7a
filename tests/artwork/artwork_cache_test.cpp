// The artwork cache: one mask per image, frame size, placement and colour,
// kept in the host's cache; creation failures and references.
#include <gtest/gtest.h>

#include "abi/selectors.h"
#include "artwork/artwork_cache.h"
#include "draw/drawing_surface.h"
#include "entry/suite_registry.h"
#include "support/test_host.h"

using namespace strobane;

namespace {

using strobane::test::ColourChecksum;
using strobane::test::HostFixture;
using strobane::test::NewTestFrame;
using strobane::test::PixelAt;
using strobane::test::TestServices;

// Drives DrawArtwork against a test host and judges it by its result code, a checksum of the
// frame's pixels, and the host's counts of cache finds, hits, adds, raw buffers and live
// references. Draw gives each drawing a frame of its own and releases it on return, so what is
// alive or cached afterwards was left behind by the drawing. The counters add up over the calls of
// a test, and making a frame is itself a creation, so the order of helper calls matters to the
// exact numbers expected.
constexpr uint32_t kBackground = 0xDADADA;
constexpr uint32_t kInk = 0x102030;

class ArtworkCacheTest : public HostFixture {
 protected:
  // Draws the artwork over a plain background on a fresh frame; returns the
  // result and the frame's checksum.
  struct Drawn {
    int32_t result;
    uint64_t checksum;
  };
  // The frame is held only by the local reference, so it is gone by the time a caller looks at the
  // live count. The checksum is taken after the inner block has closed the drawing surface.
  Drawn Draw(int32_t width, int32_t height, const char* name, uint32_t colour, uint8_t placement) {
    TPixReference frame = NewTestFrame(width, height);
    tpixFillRect(frame.get(), nullptr, kBackground);
    int32_t result = -1;
    {
      ScopedDrawingSurface binding(frame.get());
      EXPECT_TRUE(binding.complete());
      result = DrawArtwork(TestServices(), frame.get(), name, colour, placement);
    }
    return {result, ColourChecksum(frame.get())};
  }
  uint64_t BackgroundChecksum(int32_t width, int32_t height) {
    TPixReference frame = NewTestFrame(width, height);
    tpixFillRect(frame.get(), nullptr, kBackground);
    return ColourChecksum(frame.get());
  }
};

TEST_F(ArtworkCacheTest, SecondDrawingFindsTheMask) {
  const Drawn first = Draw(720, 480, "seven", kInk, kPlacementNumeral);
  ASSERT_EQ(first.result, resultOK);
  // A snapshot, which has to be fetched again after the second drawing. One find without a hit,
  // then one buffer and one add, is the trace of a miss.
  TPixCounters counters = Counters();
  EXPECT_EQ(counters.cacheFinds, 1);
  EXPECT_EQ(counters.cacheHits, 0);
  EXPECT_EQ(counters.rawBuffers, 1);
  EXPECT_EQ(counters.cacheAdds, 1);

  const Drawn second = Draw(720, 480, "seven", kInk, kPlacementNumeral);
  ASSERT_EQ(second.result, resultOK);
  counters = Counters();
  EXPECT_EQ(counters.cacheFinds, 2);
  EXPECT_EQ(counters.cacheHits, 1);
  EXPECT_EQ(counters.rawBuffers, 1) << "the image is loaded once";
  EXPECT_EQ(counters.cacheAdds, 1);
  EXPECT_EQ(second.checksum, first.checksum);
  // Without this check the two checksums could agree simply because neither call drew anything.
  EXPECT_NE(first.checksum, BackgroundChecksum(720, 480));
  EXPECT_EQ(tpixCacheEntryCount(), 1);
  EXPECT_EQ(tpixLiveCount(), 1) << "only the cache's own reference remains";
}

TEST_F(ArtworkCacheTest, SizeColourAndPlacementEachGetTheirOwnEntry) {
  // Each later row differs from the first in one respect: frame size, colour or placement. If two
  // rows shared an entry, that property would be missing from the key.
  const struct {
    int32_t width, height;
    uint32_t colour;
    uint8_t placement;
  } drawings[] = {
      {720, 480, kInk, kPlacementNumeral},
      {1920, 1080, kInk, kPlacementNumeral},
      {720, 480, 0xFF0000, kPlacementNumeral},
      {720, 480, kInk, kPlacementWholeFrame},
  };
  int32_t entries = 0;
  for (const auto& d : drawings) {
    ASSERT_EQ(Draw(d.width, d.height, "seven", d.colour, d.placement).result, resultOK);
    EXPECT_EQ(tpixCacheEntryCount(), ++entries);
  }
  // Each again: all hits, nothing new.
  for (const auto& d : drawings) ASSERT_EQ(Draw(d.width, d.height, "seven", d.colour, d.placement).result, resultOK);
  EXPECT_EQ(tpixCacheEntryCount(), entries);
  // Four hits over eight drawings: the first pass had none, the second had nothing else.
  EXPECT_EQ(Counters().cacheHits, entries);
  EXPECT_EQ(Counters().rawBuffers, entries);
}

TEST_F(ArtworkCacheTest, CreationFailureDrawsNothingAndALaterCallTriesAgain) {
  // Taken before the failure is armed, because this helper creates a frame too and would use up
  // the first creation.
  const uint64_t background = BackgroundChecksum(720, 480);
  tpixFailNthCreation(2);  // the frame is the first creation, the mask buffer the second
  const Drawn failed = Draw(720, 480, "eight", kInk, kPlacementNumeral);
  EXPECT_EQ(failed.result, resultDrawFailed);
  EXPECT_EQ(failed.checksum, background);
  EXPECT_EQ(tpixCacheEntryCount(), 0);
  EXPECT_EQ(Counters().cacheAdds, 0);
  EXPECT_EQ(tpixLiveCount(), 0);

  // The failure must not be remembered. If a clear mask had been cached in its place, this call
  // would return resultOK and still leave the plain background.
  const Drawn retried = Draw(720, 480, "eight", kInk, kPlacementNumeral);
  EXPECT_EQ(retried.result, resultOK);
  EXPECT_NE(retried.checksum, background);
  EXPECT_EQ(tpixCacheEntryCount(), 1);
}

// LoadArtworkMask writes nothing when there is no image and still reports 0, so whatever the
// buffer held at first would be blended as ink unless it is cleared beforehand. The unknown name
// and the null name each get an entry, hence two entries and two hits.
TEST_F(ArtworkCacheTest, MissingImageDrawsNothingThoughTheBufferComesPatterned) {
  const uint64_t background = BackgroundChecksum(320, 240);
  // The cast gives both elements the same type; with a bare nullptr the type of the list could not
  // be deduced.
  for (const char* name : {"nosuchimage", static_cast<const char*>(nullptr)}) {
    const Drawn drawn = Draw(320, 240, name, kInk, kPlacementNumeral);
    EXPECT_EQ(drawn.result, resultOK);
    EXPECT_EQ(drawn.checksum, background) << (name ? name : "(no name)");
    // Cached like any other mask; the hit draws nothing either.
    EXPECT_EQ(Draw(320, 240, name, kInk, kPlacementNumeral).checksum, background);
  }
  EXPECT_EQ(tpixCacheEntryCount(), 2);
  EXPECT_EQ(Counters().cacheHits, 2);
}

TEST_F(ArtworkCacheTest, WithoutTheHostsSuitesItStillDraws) {
  const uint64_t cached = Draw(320, 240, "head", kInk, kPlacementWholeFrame).checksum;
  // Drops the mask cached by the reference drawing, so that the entry and live counts below start
  // from nothing.
  tpixCacheFlush();
  tpixResetCounters();
  const struct {
    const char* what;
    const TPixCacheSuite* cache;
    const TPixCreatorSuite* creator;
    // Raw buffers expected from the host: one with the creator suite, none without it, when the
    // mask's memory has to come from elsewhere.
    int64_t rawBuffers;
  } cases[] = {{"no cache suite", nullptr, CreatorSuite(), 1}, {"no suites at all", nullptr, nullptr, 0}};
  for (const auto& c : cases) {
    tpixResetCounters();
    TPixReference frame = NewTestFrame(320, 240);
    tpixFillRect(frame.get(), nullptr, kBackground);
    {
      ScopedDrawingSurface binding(frame.get());
      ASSERT_TRUE(binding.complete());
      const FrameServices services{c.cache, c.creator, TestServices().module};
      EXPECT_EQ(DrawArtwork(services, frame.get(), "head", kInk, kPlacementWholeFrame), resultOK) << c.what;
    }
    EXPECT_EQ(ColourChecksum(frame.get()), cached) << c.what;
    EXPECT_EQ(Counters().rawBuffers, c.rawBuffers) << c.what;
    EXPECT_EQ(tpixCacheEntryCount(), 0) << c.what;
    EXPECT_EQ(tpixLiveCount(), 1) << c.what << ": only the frame is alive";
  }
}

// One zero dimension is enough. No finds and no buffers means the call returns before it looks in
// the cache, so a size without pixels never gets an entry.
TEST_F(ArtworkCacheTest, EmptyFrameDrawsNothing) {
  for (const auto& size : {std::pair{0, 480}, std::pair{720, 0}}) {
    const TPixReference frame = NewTestFrame(size.first, size.second);  // no pixels
    EXPECT_EQ(DrawArtwork(TestServices(), frame.get(), "eight", kInk, kPlacementNumeral), resultOK);
  }
  EXPECT_EQ(Counters().cacheFinds, 0);
  EXPECT_EQ(Counters().rawBuffers, 0);
}

TEST_F(ArtworkCacheTest, ArtworkKeepsWhatWasDrawnBeneathItsClearParts) {
  // HEAD's ink is its lettering: the frame's corner keeps the background,
  // and ink takes the colour exactly (full coverage of a solid stroke).
  TPixReference frame = NewTestFrame(640, 480);
  tpixFillRect(frame.get(), nullptr, kBackground);
  {
    ScopedDrawingSurface binding(frame.get());
    ASSERT_TRUE(binding.complete());
    ASSERT_EQ(DrawArtwork(TestServices(), frame.get(), "head", 0xFFFFFF, kPlacementWholeFrame), resultOK);
  }
  EXPECT_EQ(PixelAt(frame.get(), 5, 5), 0xDADADAu);
  int32_t inked = 0;
  // Each matching pixel of the middle row adds 1. Full coverage weighs the ink by 255, and 255 x
  // 255 = 65025, shifted right by 8, is 254 or 0xFE.
  for (int32_t x = 0; x < 640; ++x) inked += PixelAt(frame.get(), x, 240) == 0xFEFEFEu;
  EXPECT_GT(inked, 50) << "white ink at full coverage is 254 in every component";
}

}  // namespace
