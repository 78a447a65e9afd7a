// The repeat digest: XXH3-128 of the visible pixels row after row, the same
// whichever loop the processor takes, blind to row padding and to nothing else.
#include <gtest/gtest.h>

#include <xxhash.h>

#include <random>
#include <vector>

#include "cli/repeat_detector.h"
#include "common/tpix_frame.h"

namespace {

using strobane_cli::DigestOf;
using strobane_cli::PictureDigest;
using strobane_host_common::FrameSize;
using strobane_host_common::NewTPixFrame;
using strobane_host_common::PixelAspect;

TEST(PictureDigest, IsTheLibrarysDigestOfTheVisibleRows) {
  std::mt19937 random(5);
  // Row padding from none to twelve bytes; rows long and short.
  for (const FrameSize size : {FrameSize{1920, 3}, FrameSize{33, 7}, FrameSize{64, 2}, FrameSize{1, 1}}) {
    const TPixReference frame = NewTPixFrame(size, PixelAspect{1, 1});
    auto* bottom = static_cast<uint8_t*>(tpixGetPixels(frame.get()));
    const int rowbytes = tpixGetRowbytes(frame.get());
    for (int i = 0; i < rowbytes * size.height; ++i) bottom[i] = static_cast<uint8_t>(random());
    std::vector<uint8_t> visible;
    for (int y = 0; y < size.height; ++y)
      visible.insert(visible.end(), bottom + rowbytes * y, bottom + rowbytes * y + 4 * size.width);
    const XXH128_hash_t expected = XXH3_128bits(visible.data(), visible.size());
    const PictureDigest digest = DigestOf(frame.get(), size.width, size.height);
    EXPECT_EQ(digest, (PictureDigest{expected.low64, expected.high64})) << size.width << "x" << size.height;

    if (rowbytes > 4 * size.width) {
      bottom[rowbytes - 1] ^= 0xFF;  // padding
      EXPECT_EQ(DigestOf(frame.get(), size.width, size.height), digest);
    }
    bottom[rowbytes * (size.height - 1) + 4 * size.width - 1] ^= 0x01;  // the fourth byte of the top right pixel
    EXPECT_NE(DigestOf(frame.get(), size.width, size.height), digest);
  }
}

}  // namespace
