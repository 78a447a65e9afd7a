/*
 * Decides whether a raster and rate can go into .mxf and as which flavour, and works out the frame
 * size and encoder settings for D-10. The raster is matched first and the rate second, so a
 * refusal can name the rates that the raster does take. Rates are compared as exact fractions
 * throughout.
 */
#include "cli/mxf_flavour.h"

#include <array>
#include <string>

#include "cli/cli_error.h"

namespace strobane_cli {
namespace {

struct Rate {
  int32_t timeScale;
  int32_t sampleSize;
};

// Cross-multiplied in 64 bits: 60000/2002 passes for 30000/1001, but 30/1 does not.
bool SameRate(const FrameRate& rate, Rate wanted) {
  return int64_t{rate.timeScale} * wanted.sampleSize == int64_t{wanted.timeScale} * rate.sampleSize;
}

template <size_t N>
bool AnyOf(const FrameRate& rate, const std::array<Rate, N>& rates) {
  for (const Rate& wanted : rates)
    if (SameRate(rate, wanted)) return true;
  return false;
}

// XDCAM HD422's progressive rates; 1080 lines stop at 30 frames a second.
constexpr std::array<Rate, 3> k1080Rates = {{{24000, 1001}, {25, 1}, {30000, 1001}}};
// Exact 24, 30 and 60 are missing from both lists, so they are refused at either HD raster.
constexpr std::array<Rate, 5> k720Rates = {{{24000, 1001}, {25, 1}, {30000, 1001}, {50, 1}, {60000, 1001}}};

}  // namespace

// Each raster's branch ends in a return or a throw, so the last throw is reached by unknown
// rasters alone.
MxfFlavour ChooseMxfFlavour(const FrameSize& size, const FrameRate& rate) {
  const std::string raster = std::to_string(size.width) + "x" + std::to_string(size.height);
  if (size.width == 1920 && size.height == 1080) {
    if (AnyOf(rate, k1080Rates)) return MxfFlavour::kXdcamHd422;
    throw UsageError("size " + raster + ": .mxf (XDCAM HD422) takes it at 23.976, 25 or 29.97 frames a second");
  }
  if (size.width == 1280 && size.height == 720) {
    if (AnyOf(rate, k720Rates)) return MxfFlavour::kXdcamHd422;
    throw UsageError("size " + raster +
                     ": .mxf (XDCAM HD422) takes it at 23.976, 25, 29.97, 50 or 59.94 frames a second");
  }
  if (size.width == 720 && size.height == 576) {
    if (SameRate(rate, {25, 1})) return MxfFlavour::kD10;
    throw UsageError("size " + raster + ": .mxf (IMX/D-10) takes it at 25 frames a second");
  }
  if (size.width == 720 && (size.height == 486 || size.height == 480)) {
    if (SameRate(rate, {30000, 1001})) return MxfFlavour::kD10;
    throw UsageError("size " + raster + ": .mxf (IMX/D-10) takes it at 29.97 frames a second");
  }
  throw UsageError("size " + raster +
                   ": .mxf takes 1920x1080 or 1280x720 (XDCAM HD422), 720x576 at 25 and 720x486 or 720x480 at "
                   "29.97 frames a second (IMX/D-10)");
}

// Multiplies before the one division, so that only the final result is rounded: at 25 frames a
// second 50000000 / 200 gives 250000 bytes.
int64_t D10FrameBytes(const FrameRate& rate) { return kD10BitRate * rate.sampleSize / (int64_t{8} * rate.timeScale); }

// Both divisions round up, because rounding down would lose a bit. At 29.97 a rate of 49999840
// gives a frame 1668327.99 bits, one whole bit short of the 1668328 that 208541 bytes need; one
// bit a second more covers them.
D10EncoderRates D10RatesFor(const FrameRate& rate) {
  const auto up = [](int64_t num, int64_t den) { return (num + den - 1) / den; };
  const int64_t bitRate = up(D10FrameBytes(rate) * 8 * rate.timeScale, rate.sampleSize);
  // The encoder wants a buffer of at least a frame's share of the rate.
  return {bitRate, up(bitRate * rate.sampleSize, rate.timeScale)};
}

}  // namespace strobane_cli
