// Helpers of the layer tests: drawing one layer over a plain background, and
// measuring a stroke from the pixels across it.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "draw/drawing_surface.h"
#include "support/test_host.h"

namespace layer_test {

// Settings colour word (red in byte 0) as PixelAt's 0xRRGGBB.
constexpr uint32_t Rgb(uint32_t word) { return ((word & 0xFFu) << 16) | (word & 0xFF00u) | ((word >> 16) & 0xFFu); }

// Fills the frame with the background, then draws with the surface.
template <class Draw>
void DrawOver(TPixHandle frame, uint32_t background, Draw draw) {
  tpixFillRect(frame, nullptr, background);
  strobane::ScopedDrawingSurface binding(frame);
  ASSERT_TRUE(binding.complete());
  draw(binding.surface());
}

inline bool Near(uint32_t rgb, uint32_t expected, int32_t tolerance = 2) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int32_t a = static_cast<int32_t>((rgb >> shift) & 0xFFu);
    const int32_t b = static_cast<int32_t>((expected >> shift) & 0xFFu);
    if (std::abs(a - b) > tolerance) return false;
  }
  return true;
}

// How much of a stroke lies along a run of pixels: the summed coverage (in
// pixels) and its centroid (in pixel coordinates, edges at integers).
struct Profile {
  double coverage = 0;
  double centroid = 0;
};

// Coverage of one pixel between a background and an ink colour, from the
// green component (tests pick colours that differ in it).
inline double Coverage(uint32_t rgb, uint32_t backgroundRgb, uint32_t inkRgb) {
  const double value = static_cast<double>((rgb >> 8) & 0xFFu);
  const double back = static_cast<double>((backgroundRgb >> 8) & 0xFFu);
  const double ink = static_cast<double>((inkRgb >> 8) & 0xFFu);
  return std::clamp((value - back) / (ink - back), 0.0, 1.0);
}

// Coverage summed along a run of pixels, and its centre, from a probe that
// gives the pixel at each position of the run.
template <class PixelAtPosition>
Profile RunProfile(PixelAtPosition pixelAt, int32_t from, int32_t to, uint32_t backgroundRgb, uint32_t inkRgb) {
  Profile p;
  double moment = 0;
  for (int32_t i = from; i < to; ++i) {
    const double c = Coverage(pixelAt(i), backgroundRgb, inkRgb);
    p.coverage += c;
    moment += c * (i + 0.5);
  }
  p.centroid = p.coverage > 0 ? moment / p.coverage : 0;
  return p;
}

// Along row y over columns [from, to), or along column x over rows [from, to).
inline Profile RowProfile(TPixHandle frame, int32_t y, int32_t from, int32_t to, uint32_t backgroundRgb,
                          uint32_t inkRgb) {
  return RunProfile([&](int32_t x) { return strobane::test::PixelAt(frame, x, y); }, from, to, backgroundRgb, inkRgb);
}

inline Profile ColumnProfile(TPixHandle frame, int32_t x, int32_t from, int32_t to, uint32_t backgroundRgb,
                             uint32_t inkRgb) {
  return RunProfile([&](int32_t y) { return strobane::test::PixelAt(frame, x, y); }, from, to, backgroundRgb, inkRgb);
}

// A straight run through a ring of radius r and pen width w whose distance
// from the centre varies over [dFrom, dTo] (a pixel row's height): the
// average length inside the ring and the average distance of its middle
// from the foot of the perpendicular.
struct Chord {
  double length;
  double middle;
};

inline Chord ChordThroughRing(double r, double w, double dFrom, double dTo) {
  constexpr int kSamples = 64;
  Chord sum{0, 0};
  for (int i = 0; i < kSamples; ++i) {
    const double d = dFrom + (dTo - dFrom) * (i + 0.5) / kSamples;
    const double outer = std::sqrt(std::max(0.0, (r + w / 2) * (r + w / 2) - d * d));
    const double inner = std::sqrt(std::max(0.0, (r - w / 2) * (r - w / 2) - d * d));
    sum.length += outer - inner;
    sum.middle += (outer + inner) / 2;
  }
  return {sum.length / kSamples, sum.middle / kSamples};
}

}  // namespace layer_test
