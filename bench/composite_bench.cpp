// Blends a numeral-like mask (two stacked rings in the numeral's place, most
// of the frame clear) into a 1920 x 1080 frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "artwork/artwork_cache.h"
#include "artwork/artwork_mask.h"
#include "frames/tpix.h"
#include "frames/tpix_holders.h"

using namespace strobane;

namespace {

// Times the blending of one synthetic numeral mask in two ways: over the whole frame, and over
// only the region its placement covers. Both benchmarks build the mask and fill the frame before
// the timed loop, so neither cost is counted. The mask takes its stride and rectangle from the
// same functions the artwork path uses, which keeps its layout valid for the compositor.
constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr int32_t kImageWidth = 329;  // an 8's image
constexpr int32_t kImageHeight = 767;
constexpr double kStroke = 0.18;  // ring thickness, fraction of the image width

// Works at mask resolution, not frame resolution. At scale 4 the rectangle is 3098, 432, 1482 x
// 3456, so the rings meet at row 2160 and have their centres at rows 1296 and 3024.
std::vector<uint8_t> NumeralLikeMask() {
  const int32_t stride = ArtworkMaskStride(kWidth);
  std::vector<uint8_t> mask(static_cast<size_t>(kMaskScale) * kHeight * stride, 0);
  const ArtworkRect rect = ArtworkPlacementRect(kWidth, kHeight, kImageWidth, kImageHeight, kPlacementNumeral);
  const double radius = rect.width / 2.0;
  const double thickness = kStroke * rect.width;
  const double centreX = rect.left + radius;
  for (int32_t y = rect.top; y < rect.top + rect.height; ++y) {
    const bool upper = y < rect.top + rect.height / 2;
    const double centreY = upper ? rect.top + rect.height * 0.25 : rect.top + rect.height * 0.75;
    const double radiusY = rect.height * 0.25;
    for (int32_t x = rect.left; x < rect.left + rect.width; ++x) {
      // Dividing by each radius turns the ellipse into a unit circle. The stroke is 0.18 of the
      // width, or 0.36 of the radius, so distances from 0.64 to 1 are set. The leftmost pixel of a
      // byte is its highest bit: column 3098 is bit 0x20 of byte 387.
      const double dx = (x - centreX) / radius, dy = (y - centreY) / radiusY;
      const double distance = std::sqrt(dx * dx + dy * dy);
      if (distance <= 1.0 && distance >= 1.0 - thickness / radius)
        mask[static_cast<size_t>(y) * stride + x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
    }
  }
  return mask;
}

void BM_CompositeNumeral1080(benchmark::State& state) {
  const std::vector<uint8_t> mask = NumeralLikeMask();
  const TPixReference frame = NewTPix(kWidth, kHeight);
  if (!frame) {
    state.SkipWithError("no frame");
    return;
  }
  tpixFillRect(frame.get(), nullptr, 0xDADADA);
  for (auto _ : state) {
    // The clobber after this call makes the compiler treat the blended pixels as read, so the
    // writes stay in the loop.
    CompositeArtworkMask(frame.get(), mask.data(), ArtworkMaskStride(kWidth), kWidth, kHeight, 0x000000);
    benchmark::ClobberMemory();
  }
  // Counts frame pixels, not mask bits: 2.0736 million per iteration, clear ones included.
  const double pixels = static_cast<double>(state.iterations()) * kWidth * kHeight;
  state.counters["Mpixel/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CompositeNumeral1080);

// The same blend over the rows and columns the numeral's placement covers.
void BM_CompositeNumeralRegion1080(benchmark::State& state) {
  const std::vector<uint8_t> mask = NumeralLikeMask();
  const TPixReference frame = NewTPix(kWidth, kHeight);
  if (!frame) {
    state.SkipWithError("no frame");
    return;
  }
  tpixFillRect(frame.get(), nullptr, 0xDADADA);
  const ArtworkRect rect = ArtworkPlacementRect(kWidth, kHeight, kImageWidth, kImageHeight, kPlacementNumeral);
  // Converts mask units to frame pixels, rounding left and top down and right and bottom up so
  // that partly covered pixels stay inside. Here that gives 774, 108, 1145 and 972.
  const MaskRegion region{rect.left / kMaskScale, rect.top / kMaskScale,
                          (rect.left + rect.width + kMaskScale - 1) / kMaskScale,
                          (rect.top + rect.height + kMaskScale - 1) / kMaskScale};
  for (auto _ : state) {
    CompositeArtworkMaskIn(frame.get(), mask.data(), ArtworkMaskStride(kWidth), kWidth, kHeight, 0x000000, region);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CompositeNumeralRegion1080);

}  // namespace
