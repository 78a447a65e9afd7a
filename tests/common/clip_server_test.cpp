// Clips of any format served from one loaded module to many threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "common/clip_server.h"
#include "common/hosting_failure.h"
#include "common/tpix_frame.h"

namespace strobane_host_common {
namespace {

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
  const TPixReference frame = NewTPixFrame(clip.format().size, clip.format().aspect);
  clip.RequestFrame(36, frame.get());
  const auto* p = static_cast<const uint8_t*>(tpixGetPixels(frame.get()));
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
  EXPECT_NE(server.Clip(RecipeOf(server, {64, 36}, {1, 1}, 0x3366CD)), first) << "another colour";
  EXPECT_NE(server.Clip(RecipeOf(server, {64, 36}, {10, 11}, 0x3366CC)), first) << "another aspect";
  EXPECT_NE(server.Clip(otherRate), first);
  EXPECT_EQ(server.Clip(otherRate)->description().frameCount, 275);
  EXPECT_EQ(server.Clip(otherSound)->description().audioDuration, 485100);
  ClipRecipe ntsc = a;
  ntsc.format.rate = {30000, 1001};
  ClipRecipe ntscRealTime = ntsc;
  ntscRealTime.clock = LeaderClock::kRealTime;
  EXPECT_EQ(server.Clip(ntsc)->description().frameCount, 330) << "timecode seconds";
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
  std::memcpy(&flags, &got.initialised, sizeof flags);
  EXPECT_EQ(flags, kDefaultFlagWord);
}

TEST(ClipServer, ClipsDrawTheirOwnSettingsOnManyThreadsAtOnce) {
  ClipServer server(STROBANE_MODULE_PATH);
  const uint32_t wipes[] = {0x3366CC, 0xC03010, 0x10A040, 0x808000};
  const FrameSize sizes[] = {{64, 36}, {48, 48}, {96, 54}};
  std::atomic<int> wrong{0}, failed{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      try {
        for (int i = 0; i < 24; ++i) {
          const uint32_t wipe = wipes[(t + i) % 4];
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
  std::shared_ptr<const ClipSession> clip;
  {
    ClipServer server(STROBANE_MODULE_PATH);
    clip = server.Clip(RecipeOf(server, {64, 36}, {1, 1}, 0x3366CC));
  }
  EXPECT_EQ(WipeCorner(*clip), 0x3366CCu) << "the module stays loaded while the clip is held";
}

TEST(ClipServer, AMissingModuleIsAFailure) { EXPECT_THROW(ClipServer("/nonexistent/libstrobane.so"), Failure); }

}  // namespace
}  // namespace strobane_host_common
