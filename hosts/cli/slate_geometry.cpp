#include "cli/slate_geometry.h"

#include <algorithm>

namespace strobane_cli {
namespace {

// The title-safe area: the middle 80 % of each side.
constexpr double kSafeFraction = 0.8;

}  // namespace

SlateGeometry SlateGeometryFor(const FrameSize& size, const PixelAspect& aspect, int lines, double scale) {
  SlateGeometry g;
  g.displayWidth = size.width * static_cast<double>(aspect.num) / aspect.den;
  g.displayHeight = size.height;
  g.safeWidth = g.displayWidth * kSafeFraction;
  g.safeHeight = g.displayHeight * kSafeFraction;
  g.safeLeft = (g.displayWidth - g.safeWidth) / 2;
  g.safeTop = (g.displayHeight - g.safeHeight) / 2;
  // A heading of two rows' height and a row for each line, 1.6 font sizes
  // apart, fill the safe height; never wider than a 4:3 card would allow.
  const double rows = 2.0 * 1.6 + std::max(lines, 1) * 1.6 + 0.8;
  const double bySpace = g.safeHeight / rows;
  const double byWidth = g.safeWidth / 28.0;
  g.lineSize = std::min(bySpace, byWidth) * scale;
  g.headingSize = 1.8 * g.lineSize;
  g.gap = 0.5 * g.lineSize;
  g.labelWidth = g.safeWidth * 0.3;
  g.valueLeft = g.safeLeft + g.labelWidth + 1.2 * g.lineSize;
  g.valueWidth = g.safeLeft + g.safeWidth - g.valueLeft;
  return g;
}

}  // namespace strobane_cli
