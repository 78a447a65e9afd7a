// Every distinct kind of leader frame drawn at 1920 x 1080 through DrawFrame
// and written as PNG for a person to look at; the assertions check what the
// plan promises of each.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "abi/leader_settings.h"
#include "abi/selectors.h"
#include "draw/drawing_surface.h"
#include "draw/frame_layers.h"
#include "layer_probes.h"
#include "support/references.h"
#include "timeline/leader_timeline.h"

using namespace strobane;

namespace {

using layer_test::Rgb;
using strobane::test::ColourChecksum;
using strobane::test::HostFixture;
using strobane::test::MatchesPictureReference;
using strobane::test::NewTestFrame;
using strobane::test::OutputPath;
using strobane::test::PictureTolerance;
using strobane::test::PixelAt;
using strobane::test::TestServices;
using strobane::test::WriteFramePng;

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr int32_t kSlotsPerSecond = 30;
// Edges may be antialiased a little differently by another build of the
// drawing library; a layer moved, missing or in another colour is not.
constexpr PictureTolerance kAntialiasTolerance{8, 200};

// Vivid colours, so that each layer shows which setting it follows.
LeaderSettings VividSettings() {
  LeaderSettings settings{};
  FillDefaultSettings(settings);
  settings.wipeColour = 0xE0B070;        // light blue
  settings.backgroundColour = 0xD0F0F8;  // cream
  settings.lineColour = 0x200090;        // dark red
  settings.targetColour = 0x30A000;      // green
  settings.numeralColour = 0x701800;     // dark blue
  settings.cueBlipOnOut = 1;
  return settings;
}

struct Shot {
  std::string file;
  int32_t second;
  int32_t slot;
  double fraction;
  // Compared with a reference picture: one of each kind of antialiased frame.
  bool referenced = false;
};

std::vector<Shot> LeaderShots(const LeaderSettings& settings) {
  std::vector<Shot> shots;
  // Head cards: the first slot of every artwork name in second 0.
  std::map<std::string, bool> named;
  for (int32_t slot = 0; slot < kSlotsPerSecond; ++slot) {
    const double fraction = static_cast<double>(slot) / kSlotsPerSecond;
    const FramePlan plan = BuildFramePlan({0, slot, fraction}, settings);
    if (plan.artworkName == nullptr || named[plan.artworkName]) continue;
    named[plan.artworkName] = true;
    char file[64];
    std::snprintf(file, sizeof file, "leader-0-%02d-%s.png", slot, plan.artworkName);
    shots.push_back({file, 0, slot, fraction});
  }
  shots.push_back({"leader-1-27-16sound.png", 1, 27, 27.0 / 30});
  shots.push_back({"leader-2-04-35sound.png", 2, 4, 4.0 / 30});
  shots.push_back({"leader-2-29-start.png", 2, 29, 29.0 / 30});
  // Each numeral with the sweep a quarter turn on; 2 shows only at slot 0.
  for (int32_t second = 3; second <= 8; ++second)
    shots.push_back({"leader-" + std::to_string(second) + "-07-numeral-" + std::to_string(11 - second) + ".png", second,
                     7, 0.25, second == 3});
  shots.push_back({"leader-9-00-numeral-2.png", 9, 0, 0.0});
  shots.push_back({"leader-4-25-m35.png", 4, 25, 25.0 / 30, true});
  shots.push_back({"leader-7-24-cf.png", 7, 24, 0.8, true});
  shots.push_back({"leader-10-27-cue-mark.png", 10, 27, 0.9, true});
  return shots;
}

// Artwork at full coverage: each component (c x 255) >> 8.
uint32_t FullCoverageRgb(uint32_t word) {
  const uint32_t rgb = Rgb(word);
  uint32_t result = 0;
  for (int shift = 0; shift < 24; shift += 8) result |= ((((rgb >> shift) & 0xFFu) * 255u) >> 8) << shift;
  return result;
}

int64_t CountPixels(TPixHandle frame, uint32_t rgb) {
  int64_t count = 0;
  for (int32_t y = 0; y < kHeight; y += 2)
    for (int32_t x = 0; x < kWidth; x += 2) count += PixelAt(frame, x, y) == rgb;
  return count;
}

class ContactSheetTest : public HostFixture {};

TEST_F(ContactSheetTest, EveryKindOfLeaderFrame) {
  const LeaderSettings settings = VividSettings();
  const std::vector<Shot> shots = LeaderShots(settings);
  ASSERT_EQ(shots.size(), 10u + 3u + 7u + 3u) << "ten head cards of second 0";
  std::map<uint64_t, std::string> pictures;
  for (const Shot& shot : shots) {
    const FramePlan plan = BuildFramePlan({shot.second, shot.slot, shot.fraction}, settings);
    TPixReference frame = NewTestFrame(kWidth, kHeight);
    ASSERT_EQ(DrawFrame(TestServices(), plan, settings, frame.get()), resultOK) << shot.file;
    EXPECT_TRUE(WriteFramePng(frame.get(), OutputPath(shot.file))) << shot.file;
    // The drawing library antialiases strokes and the sweep's edges, so such
    // frames are compared as pictures; the others have exact checksums in the
    // per-frame references.
    if (shot.referenced) {
      ASSERT_TRUE(plan.drawSweep || plan.drawLinesAndTarget || plan.drawCueMark) << shot.file;
      EXPECT_TRUE(MatchesPictureReference(frame.get(), "draw/references/" + shot.file, kAntialiasTolerance));
    }

    const auto [earlier, fresh] = pictures.emplace(ColourChecksum(frame.get()), shot.file);
    EXPECT_TRUE(fresh) << shot.file << " looks the same as " << earlier->second;
    if (plan.drawSweep && shot.fraction == 0.25) {
      // A quarter turn: the top-right quarter is wiped, the top-left is not.
      EXPECT_EQ(PixelAt(frame.get(), 1700, 100), Rgb(settings.wipeColour)) << shot.file;
      EXPECT_EQ(PixelAt(frame.get(), 200, 100), Rgb(settings.backgroundColour)) << shot.file;
      EXPECT_EQ(PixelAt(frame.get(), 200, 1000), Rgb(settings.backgroundColour)) << shot.file;
    }
    // Artwork and numerals show in the colour their plan gives them.
    if (plan.artworkName != nullptr) {
      EXPECT_GT(CountPixels(frame.get(), FullCoverageRgb(plan.artworkColour)), 1000) << shot.file;
    }
    if (plan.drawNumeral) {
      EXPECT_GT(CountPixels(frame.get(), FullCoverageRgb(settings.numeralColour)), 1000) << shot.file;
    }
    if (plan.drawCueMark) {
      // s = 144: the ring passes 72 units right of (1704, 216).
      EXPECT_EQ(PixelAt(frame.get(), 1776, 216), Rgb(kNearWhite)) << shot.file;
    }
  }
}

}  // namespace
