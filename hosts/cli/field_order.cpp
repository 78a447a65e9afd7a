#include "cli/field_order.h"

#include <limits>

namespace strobane_cli {

std::string FieldOrderText(FieldOrder order) {
  switch (order) {
    case FieldOrder::kTopFirst: return "top field first";
    case FieldOrder::kBottomFirst: return "bottom field first";
    case FieldOrder::kProgressive: break;
  }
  return "progressive";
}

ExactTime FieldTime(const FrameRate& clipRate, int64_t index, int field) {
  // The earlier field is asked for as the frame is, so that it is the very
  // picture of a progressive frame; twice the time scale counts half frames.
  const int64_t scale = (field == 0 ? 1 : 2) * static_cast<int64_t>(clipRate.timeScale);
  const int64_t units = (field == 0 ? index : 2 * index + 1) * static_cast<int64_t>(clipRate.sampleSize);
  constexpr int64_t kMost = std::numeric_limits<int32_t>::max();
  if (scale > kMost || units > kMost || units < 0)
    throw Failure("field " + std::to_string(field) + " of frame " + std::to_string(index) +
                  " has no time the module can be asked for at " + std::to_string(clipRate.timeScale) + "/" +
                  std::to_string(clipRate.sampleSize) + " fps");
  return {static_cast<int32_t>(scale), static_cast<int32_t>(units)};
}

}  // namespace strobane_cli
