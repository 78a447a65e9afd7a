#include "frei0r/source_parameters.h"

#include <algorithm>
#include <cmath>

#include "abi/colour_word.h"

namespace strobane_frei0r {
namespace {

uint8_t Byte(float component) { return static_cast<uint8_t>(std::lround(std::clamp(component, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

uint32_t ColourWordOf(const f0r_param_color_t& colour) {
  return PackColourWord(Byte(colour.r), Byte(colour.g), Byte(colour.b));
}

f0r_param_color_t ColourOf(uint32_t word) {
  const ColourBytes bytes = SplitColourWord(word);
  return {static_cast<float>(bytes.red) / 255.0f, static_cast<float>(bytes.green) / 255.0f,
          static_cast<float>(bytes.blue) / 255.0f};
}

SnapRate SnapRateOf(double framesPerSecond) {
  if (!(framesPerSecond > 0) || !std::isfinite(framesPerSecond)) return {};
  // Clamped before it becomes an integer: 1e19 frames a second would not fit.
  framesPerSecond = std::min(framesPerSecond, kMostFramesPerSecond);
  const double whole = std::round(framesPerSecond);
  if (std::fabs(framesPerSecond - whole) < 1e-6) return {static_cast<int64_t>(whole), 1};
  const double nominal = std::round(framesPerSecond * 1.001);
  if (std::fabs(framesPerSecond - nominal * 1000 / 1001) < 5e-4) return {static_cast<int64_t>(nominal) * 1000, 1001};
  // Any other rate, to a millionth of a frame a second.
  return {std::llround(framesPerSecond * 1e6), 1000000};
}

int64_t SourceTimeUnits(double seconds, const SnapRate& rate) {
  if (!std::isfinite(seconds)) return -1;
  // Far past the leader is as good as just past it, and stays in range.
  seconds = std::clamp(seconds, -1.0, 3600.0);
  if (rate.num <= 0) return std::llround(seconds * kSourceTimeScale);
  const long double frame = std::round(static_cast<long double>(seconds) * rate.num / rate.den);
  return std::llround(frame * kSourceTimeScale * rate.den / rate.num);
}

}  // namespace strobane_frei0r
