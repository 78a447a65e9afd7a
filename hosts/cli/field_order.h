// Progressive frames or two fields a frame, and which field comes first in time.
#pragma once
#include <cstdint>
#include <string>

#include "cli/hosting_names.h"

namespace strobane_cli {

enum class FieldOrder {
  kProgressive,
  kTopFirst,     // the field of the picture's top row is the earlier one
  kBottomFirst,  // the field of the picture's second row is the earlier one
};

inline bool IsInterlaced(FieldOrder order) { return order != FieldOrder::kProgressive; }

// "progressive", "top field first", "bottom field first".
std::string FieldOrderText(FieldOrder order);

// The clip time at which field 'field' (0 the earlier, 1 the later) of
// frame 'index' is seen: the frame's start, or half a frame after it.
// Throws Failure where the clip rate leaves no room for half frames.
ExactTime FieldTime(const FrameRate& clipRate, int64_t index, int field);

// Whether row 'row' (from the top) belongs to the earlier field.
inline bool InEarlierField(int row, FieldOrder order) { return (row % 2 == 0) == (order == FieldOrder::kTopFirst); }

}  // namespace strobane_cli
