// Clips of any format served from one loaded module to many threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "abi/selectors.h"
#include "common/clip_server.h"
#include "common/hosting_failure.h"
#include "common/tpix_frame.h"
#include "frames/host_suites.h"

namespace strobane_host_common {
namespace {

// Serves clips from the built module and checks which requests share a clip, whose settings a clip
// draws with and how long it lives. RecipeOf starts from the module's defaults and sets size,
// aspect and wipe colour; Clip turns such a recipe into a session. WipeCorner then draws one frame
// and reads a pixel back, to compare with the wipe colour asked for. Open takes format, clock and
// settings directly, with a step that may still change the settings.
ClipRecipe RecipeOf(const ClipServer& server, FrameSize size, PixelAspect aspect, uint32_t wipe) {
  ClipRecipe recipe;
  recipe.format.size = size;
  recipe.format.aspect = aspect;
  recipe.settings = server.DefaultSettings();
  recipe.settings.wipeColour = wipe;
  return recipe;
}

// Pixel (0, 0) of frame 36 at 24 fps (1.5 s, the plain wipe), as a colour
// word (red in byte 0).
uint32_t WipeCorner(const ClipSession& clip) {
  // Each call draws into a frame of its own, so threads holding the same clip do not share pixels.
  const TPixReference frame = NewTPixFrame(clip.format().size, clip.format().aspect);
  clip.RequestFrame(36, frame.get());
  const auto* p = static_cast<const uint8_t*>(tpixGetPixels(frame.get()));
  // For 0x3366CC the frame holds the bytes 33, 66, CC: blue goes to the top of the word and red to
  // the bottom, giving 0x3366CC again.
  return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];  // the frame holds blue first
}

TEST(ClipServer, OneClipPerRecipe) {
  ClipServer server(STROBANE_MODULE_PATH);
  const ClipRecipe a = RecipeOf(server, {64, 36}, {1, 1}, 0x3366CC);
  ClipRecipe otherRate = a;
  otherRate.format.rate = {25, 1};
  ClipRecipe otherSound = a;
  otherSound.format.sampleRate = 44100;
  const auto first = server.Clip(a);
  EXPECT_EQ(server.Clip(a), first) << "the same recipe, the same clip";
  // The colours differ by one in the lowest byte, so a single step in one setting is enough for a
  // clip of its own.
  EXPECT_NE(server.Clip(RecipeOf(server, {64, 36}, {1, 1}, 0x3366CD)), first) << "another colour";
  EXPECT_NE(server.Clip(RecipeOf(server, {64, 36}, {10, 11}, 0x3366CC)), first) << "another aspect";
  EXPECT_NE(server.Clip(otherRate), first);
  // Eleven seconds at 25 frames each make 275; below, 11 × 44100 samples make 485100.
  EXPECT_EQ(server.Clip(otherRate)->description().frameCount, 275);
  EXPECT_EQ(server.Clip(otherSound)->description().audioDuration, 485100);
  ClipRecipe ntsc = a;
  ntsc.format.rate = {30000, 1001};
  ClipRecipe ntscRealTime = ntsc;
  ntscRealTime.clock = LeaderClock::kRealTime;
  EXPECT_EQ(server.Clip(ntsc)->description().frameCount, 330) << "timecode seconds";
  // The duration is 11 × 30000 + 1000 = 331000 units of 1/30000 s and a frame takes 1001 of them:
  // 330.67 frames, and the one begun counts, so 331.
  EXPECT_EQ(server.Clip(ntscRealTime)->description().frameCount, 331) << "real seconds";
  EXPECT_EQ(server.Clip(a), first) << "still kept";
}

TEST(ClipServer, DefaultsAreTheModules) {
  ClipServer server(STROBANE_MODULE_PATH);
  const LeaderSettings& got = server.DefaultSettings();
  EXPECT_EQ(got.wipeColour, kDefaultWipeColour);
  EXPECT_EQ(got.backgroundColour, kDefaultBackgroundColour);
  EXPECT_EQ(got.lineColour, kDefaultLineColour);
  EXPECT_EQ(got.targetColour, kDefaultTargetColour);
  EXPECT_EQ(got.numeralColour, kDefaultNumeralColour);
  uint32_t flags;
  // Four bytes from this field on are compared as one word; copying them avoids reading the record
  // through a pointer of another type.
  std::memcpy(&flags, &got.initialised, sizeof flags);
  EXPECT_EQ(flags, kDefaultFlagWord);
}

TEST(ClipServer, ClipsDrawTheirOwnSettingsOnManyThreadsAtOnce) {
  ClipServer server(STROBANE_MODULE_PATH);
  const uint32_t wipes[] = {0x3366CC, 0xC03010, 0x10A040, 0x808000};
  const FrameSize sizes[] = {{64, 36}, {48, 48}, {96, 54}};
  // The threads only count what goes wrong, and the checks follow once all are joined. An
  // exception leaving a thread would end the whole process, hence the catch around the loop.
  std::atomic<int> wrong{0}, failed{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      try {
        for (int i = 0; i < 24; ++i) {
          const uint32_t wipe = wipes[(t + i) % 4];
          // As 7 leaves 1 when divided by 3, the size index equals (t + i) % 3. With four colours
          // and three sizes, 24 rounds take every thread through all 12 recipes twice, each thread
          // starting one recipe further on.
          const auto clip = server.Clip(RecipeOf(server, sizes[(t * 7 + i) % 3], {1, 1}, wipe));
          if (WipeCorner(*clip) != wipe) ++wrong;
        }
      } catch (const std::exception&) {
        ++failed;
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failed.load(), 0);
  EXPECT_EQ(wrong.load(), 0);
}

TEST(ClipServer, AClipOutlivesItsServer) {
  // Declared outside the block so that the server is destroyed while both clips are still held.
  std::shared_ptr<const ClipSession> clip, opened;
  {
    ClipServer server(STROBANE_MODULE_PATH);
    clip = server.Clip(RecipeOf(server, {64, 36}, {1, 1}, 0x3366CC));
    opened =
        server.Open(clip->format(), LeaderClock::kTimecode, clip->settings(), [](EntryFunction, LeaderSettings&) {});
  }
  EXPECT_EQ(WipeCorner(*clip), 0x3366CCu) << "the module stays loaded while the clip is held";
  EXPECT_EQ(WipeCorner(*opened), 0x3366CCu) << "an opened clip too";
}

// A clip of the host's own: the stored record as the module reads it (zeros
// filled with the defaults), then the host's step with the module's entry.
TEST(ClipServer, OpenReadsTheStoredRecordThenRunsTheHostsStep) {
  ClipServer server(STROBANE_MODULE_PATH);
  LeaderFormat format;
  format.size = {64, 36};
  LeaderSettings stored = server.DefaultSettings();
  stored.wipeColour = 0x102030;
  struct Case {
    LeaderSettings stored;
    uint32_t wipeSeen;
  };
  // The first record keeps its own wipe colour; the second is all zeros and has to arrive in the
  // step with the default one.
  for (const Case& c : {Case{stored, 0x102030u}, Case{LeaderSettings{}, kDefaultWipeColour}}) {
    uint32_t seen = 0;
    int32_t settingsSize = 0;
    const auto clip =
        server.Open(format, LeaderClock::kTimecode, c.stored, [&](EntryFunction entry, LeaderSettings& s) {
          seen = s.wipeColour;
          SettingsDialogRecord query{};
          // The size stays 0 unless the module answers with resultOK, so a failed call also fails
          // the comparison below.
          if (entry(selSetupDialog, tpixHostStdParams(), 0, &query) == resultOK) settingsSize = query.settingsSize;
          s.backgroundColour = 0x3366CC;
        });
    EXPECT_EQ(seen, c.wipeSeen);
    EXPECT_EQ(settingsSize, static_cast<int32_t>(sizeof(LeaderSettings))) << "the step can call the module";
    EXPECT_EQ(clip->settings().wipeColour, c.wipeSeen);
    // Set inside the step, so the clip must have taken the settings after the step ran, not
    // before.
    EXPECT_EQ(clip->settings().backgroundColour, 0x3366CCu);
    EXPECT_EQ(WipeCorner(*clip), c.wipeSeen) << "the clip draws its own settings";
  }
  ClipRecipe same;
  same.format = format;
  same.settings = stored;
  // This clip is held through both comparisons, so a different pointer means a different clip and
  // not a reused address.
  const auto opened = server.Open(format, LeaderClock::kTimecode, stored, [](EntryFunction, LeaderSettings&) {});
  EXPECT_NE(server.Open(format, LeaderClock::kTimecode, stored, [](EntryFunction, LeaderSettings&) {}), opened);
  EXPECT_NE(server.Clip(same), opened) << "opened clips are not kept with the recipes";
}

TEST(ClipServer, WhatTheStepThrowsLeavesOpen) {
  // Not derived from std::exception, so a handler for that type would miss it: the step's
  // exception has to come out with its own type.
  struct Refused {};
  ClipServer server(STROBANE_MODULE_PATH);
  LeaderFormat format;
  format.size = {64, 36};
  EXPECT_THROW(server.Open(format, LeaderClock::kTimecode, {}, [](EntryFunction, LeaderSettings&) { throw Refused(); }),
               Refused);
  EXPECT_EQ(WipeCorner(*server.Clip(RecipeOf(server, {64, 36}, {1, 1}, 0x3366CC))), 0x3366CCu) << "the server goes on";
}

// The constructor itself has to report the missing file, before any clip is asked for.
TEST(ClipServer, AMissingModuleIsAFailure) { EXPECT_THROW(ClipServer("/nonexistent/libstrobane.so"), Failure); }

}  // namespace
}  // namespace strobane_host_common
