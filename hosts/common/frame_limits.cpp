/*
 * Checks a frame size one side at a time and words the first problem found, so a size wrong in
 * both sides reports only its width.
 */
#include "common/frame_limits.h"

namespace strobane_host_common {
namespace {

std::optional<std::string> SideProblem(const char* side, int32_t length) {
  if (length < 1) return std::string(side) + " " + std::to_string(length) + " is not a size";
  // A side of exactly 16384 passes; 16385 is refused.
  if (length > kLargestFrameSide)
    return std::string(side) + " " + std::to_string(length) + " is more than " + std::to_string(kLargestFrameSide);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> FrameSizeProblem(const FrameSize& size) {
  if (auto problem = SideProblem("width", size.width)) return problem;
  return SideProblem("height", size.height);
}

}  // namespace strobane_host_common
