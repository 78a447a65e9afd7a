// A host's drawing frame against the frame cache, which keeps the frames the
// module adds rather than copies of them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/clip_server.h"
#include "common/tpix_frame.h"

namespace strobane_host_common {
namespace {

constexpr FrameSize kSize{64, 36};
constexpr PixelAspect kAspect{10, 11};

std::vector<uint8_t> PixelsOf(TPixHandle frame) {
  const auto* first = static_cast<const uint8_t*>(tpixGetPixels(frame));
  return {first, first + static_cast<size_t>(tpixGetRowbytes(frame)) * kSize.height};
}

TEST(DrawingFrame, MovesToANewFrameOnceTheCacheKeepsIt) {
  ClipServer server(STROBANE_MODULE_PATH);
  ClipRecipe recipe;
  recipe.format.size = kSize;
  recipe.format.aspect = kAspect;
  recipe.settings = server.DefaultSettings();
  const auto clip = server.Clip(recipe);
  tpixCacheFlush();

  DrawingFrame drawing(kSize, kAspect);
  const TPixHandle first = drawing.Next();
  EXPECT_EQ(drawing.Next(), first) << "nothing holds it yet";
  clip->RequestFrame(36, first);  // 1.5 s: the plain wipe, kept by the cache
  ASSERT_TRUE(tpixIsShared(first));
  const std::vector<uint8_t> wipe = PixelsOf(first);
  TPixReference kept(first);
  tpixAddRef(first);

  const TPixHandle second = drawing.Next();
  ASSERT_NE(second, first);
  EXPECT_EQ(second->bounds.right, kSize.width);
  EXPECT_EQ(second->bounds.bottom, kSize.height);
  EXPECT_EQ(tpixGetPixelAspectRatio(second), TPIX_ASPECT(kAspect.num, kAspect.den));
  clip->RequestFrame(192, second);  // 8 s: a countdown frame
  EXPECT_NE(PixelsOf(second), wipe);
  EXPECT_EQ(PixelsOf(kept.get()), wipe) << "the cached frame was drawn over";

  tpixCacheFlush();
  const TPixHandle third = drawing.Next();
  EXPECT_EQ(third, second) << "the cache has let go: the same frame again";
}

}  // namespace
}  // namespace strobane_host_common
