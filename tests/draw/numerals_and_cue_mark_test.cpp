// The numeral layer (which image, where) and the cue mark (centre, radius,
// pen, colour, outline only).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "abi/leader_settings.h"
#include "abi/selectors.h"
#include "artwork/artwork_cache.h"
#include "draw/layers.h"
#include "layer_probes.h"

using namespace strobane;

namespace {

using layer_test::ChordThroughRing;
using layer_test::ColumnProfile;
using layer_test::DrawOver;
using layer_test::Profile;
using layer_test::Rgb;
using layer_test::RowProfile;
using strobane::test::ColourChecksum;
using strobane::test::HostFixture;
using strobane::test::NewTestFrame;
using strobane::test::PixelAt;
using strobane::test::TestServices;

constexpr uint32_t kBackground = 0xDADADA;
constexpr uint32_t kInk = 0x402010;

class CueMarkTest : public HostFixture {};

// In each row the centre lies 1.5 s from the right and top edges and the radius is s / 2. At 720 x
// 480, s = 54 gives 720 - 81 = 639 across, 81 down and a radius of 27.
TEST_F(CueMarkTest, CircleNearTheTopRightCorner) {
  const struct {
    int32_t width, height;
    double centreX, centreY, radius, pen;  // canvas units
  } cases[] = {
      {100, 75, 89.5, 10.5, 3.5, 1},    // s = 7, pen floor(1.33) raised to 1
      {720, 480, 639, 81, 27, 9},       // s = 54
      {1920, 1080, 1704, 216, 72, 25},  // s = 144
  };
  for (const auto& c : cases) {
    TPixReference frame = NewTestFrame(c.width, c.height);
    DrawOver(frame.get(), kBlack, [](const DrawingSurface& s) { DrawCueMark(s.drawing); });
    const uint32_t ink = Rgb(kNearWhite);

    // The probe row holds the centre, and the chord is worked out between that row's two edges. A
    // centre at 10.5 gives row 10, reaching from -0.5 to 0.5 about it; a centre at 81 gives row
    // 81, reaching from 0 to 1.
    const auto row = static_cast<int32_t>(std::floor(c.centreY));
    const auto across = ChordThroughRing(c.radius, c.pen, row - c.centreY, row + 1 - c.centreY);
    // Each scan must cross the ring once, since a scan over both sides would put the centroid near
    // the centre. With the centre at 89.5 the right scan starts at column 90 and the left one ends
    // at 89.
    const Profile right = RowProfile(frame.get(), row, static_cast<int32_t>(std::ceil(c.centreX)), c.width, 0, ink);
    const Profile left = RowProfile(frame.get(), row, 0, static_cast<int32_t>(std::floor(c.centreX)), 0, ink);
    const double tolerance = std::max(0.1, 0.02 * across.length);
    EXPECT_NEAR(right.coverage, across.length, tolerance) << c.width;
    EXPECT_NEAR(left.coverage, across.length, tolerance) << c.width;
    EXPECT_NEAR(right.centroid, c.centreX + across.middle, 0.1) << c.width;
    EXPECT_NEAR(left.centroid, c.centreX - across.middle, 0.1) << c.width;

    const auto column = static_cast<int32_t>(std::floor(c.centreX));
    const auto down = ChordThroughRing(c.radius, c.pen, column - c.centreX, column + 1 - c.centreX);
    // Stopping at the centre's row keeps the lower arc out of the profile.
    const Profile top = ColumnProfile(frame.get(), column, 0, row, 0, ink);
    EXPECT_NEAR(top.coverage, down.length, std::max(0.1, 0.02 * down.length)) << c.width;
    EXPECT_NEAR(top.centroid, c.centreY - down.middle, 0.1) << c.width;

    EXPECT_EQ(PixelAt(frame.get(), column, row), 0u) << c.width << ": outlined, never filled";
    // A pixel has the exact ink only if the pen covers it whole. With pen 9 the ring spans 661.5
    // to 670.5, so column 666 is full; with pen 1 it spans 92.5 to 93.5 and column 93 would be
    // half covered.
    if (c.pen >= 9) {
      const auto onRing = static_cast<int32_t>(c.centreX + c.radius);
      EXPECT_EQ(PixelAt(frame.get(), onRing, row), ink) << c.width << ": near-white";
    }
  }
}

class NumeralTest : public HostFixture {};

TEST_F(NumeralTest, EachNumeralDrawsItsOwnImage) {
  const char* names[] = {"two", "three", "four", "five", "six", "seven", "eight"};
  // Comparing by numeral with by name would still pass if every name gave one picture, so the
  // checksums are also gathered here and must all differ.
  std::set<uint64_t> seen;
  for (int32_t numeral = 2; numeral <= 8; ++numeral) {
    TPixReference viaNumeral = NewTestFrame(320, 240), viaName = NewTestFrame(320, 240);
    int32_t result = -1;
    DrawOver(viaNumeral.get(), kBackground,
             [&](const DrawingSurface& s) { result = DrawNumeral(s, TestServices(), kInk, numeral); });
    EXPECT_EQ(result, resultOK);
    DrawOver(viaName.get(), kBackground, [&](const DrawingSurface& s) {
      // The list starts at two, hence the offset: numeral 2 reads names[0] and numeral 8 reads
      // names[6].
      DrawArtwork(TestServices(), s.frame, names[numeral - 2], kInk, kPlacementNumeral);
    });
    EXPECT_EQ(ColourChecksum(viaNumeral.get()), ColourChecksum(viaName.get())) << numeral;
    seen.insert(ColourChecksum(viaNumeral.get()));
  }
  EXPECT_EQ(seen.size(), 7u) << "seven different pictures";
  // Fourteen draws leave seven entries because both frames of a pair share size, ink and
  // placement. The count also relies on the cache being empty when the test starts.
  EXPECT_EQ(tpixCacheEntryCount(), 7) << "drawn by numeral or by name, one mask each";
}

TEST_F(NumeralTest, NumeralsOutsideTwoToEightDrawNothing) {
  // Filled directly, without any layer call, so an equal checksum means DrawNumeral left the
  // background untouched.
  TPixReference plain = NewTestFrame(320, 240);
  tpixFillRect(plain.get(), nullptr, kBackground);
  // 1 and 9 sit just outside the range; 0 and -3 cover zero and a negative number.
  for (const int32_t numeral : {0, 1, 9, -3}) {
    TPixReference frame = NewTestFrame(320, 240);
    int32_t result = -1;
    DrawOver(frame.get(), kBackground,
             [&](const DrawingSurface& s) { result = DrawNumeral(s, TestServices(), kInk, numeral); });
    EXPECT_EQ(result, resultOK) << numeral;
    EXPECT_EQ(ColourChecksum(frame.get()), ColourChecksum(plain.get())) << numeral;
  }
  // The artwork path still ran, under the one key of no name.
  EXPECT_EQ(tpixCacheEntryCount(), 1);
}

TEST_F(NumeralTest, ArtworkFailureIsPassedOn) {
  TPixReference frame = NewTestFrame(320, 240);
  // Armed after the frame is made, so that the frame's own creation is not the one that fails.
  tpixFailNthCreation(1);  // the mask buffer
  int32_t result = -1;
  DrawOver(frame.get(), kBackground,
           [&](const DrawingSurface& s) { result = DrawNumeral(s, TestServices(), kInk, 5); });
  EXPECT_EQ(result, resultDrawFailed);
}

TEST_F(NumeralTest, EightIsCentredOverEightyPercentOfTheHeight) {
  // 720 x 480: the digit spans 164.5 x 384 pixels from (277.5, 48).
  TPixReference frame = NewTestFrame(720, 480);
  DrawOver(frame.get(), kBackground, [](const DrawingSurface& s) { DrawNumeral(s, TestServices(), kInk, 8); });
  // The bounds start inside out, so the first inked pixel sets all four. A blank frame would leave
  // top at 480 and bottom at -1, which passes both the evenness and the centring checks; the limit
  // of 8 on the top margin is what catches it.
  int32_t left = 720, right = -1, top = 480, bottom = -1;
  for (int32_t y = 0; y < 480; ++y) {
    for (int32_t x = 0; x < 720; ++x) {
      if (PixelAt(frame.get(), x, y) == Rgb(kBackground)) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  // The digit's own thin margin is even above and below.
  EXPECT_GE(top, 48);
  // 48 + 384 = 432 is the first row below the digit's box, so 431 is the last one allowed.
  EXPECT_LE(bottom, 431);
  EXPECT_LE(top - 48, 8);
  EXPECT_NEAR(top - 48, 431 - bottom, 1);
  EXPECT_GE(left, 277);
  EXPECT_LE(right, 442);
  // right is the last inked column itself, so the ink ends at right + 1: columns 300 to 419 have
  // their middle at 360.
  EXPECT_NEAR((left + right + 1) / 2.0, 360, 3) << "centred left to right";
}

}  // namespace
