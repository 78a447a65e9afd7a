// Where a block of bgrx rows lies in memory, and whether Cairo can draw on it
// in place. Pure computation; no Cairo objects are made here.
#pragma once
#include <cstddef>
#include <cstdint>

namespace moxui::inkwell {

struct PixelRows {
  int32_t width = 0;
  int32_t height = 0;
  int32_t rowBytes = 0;         // from one picture row to the next, may be negative
  uint8_t* firstRow = nullptr;  // picture row 0, the top

  uint8_t* Row(int32_t row) const { return firstRow + static_cast<ptrdiff_t>(rowBytes) * row; }
};

enum class RowsBinding {
  kRejected,  // the arguments describe no usable rows
  kInPlace,   // Cairo draws straight into the memory
  kShadowed,  // Cairo refuses the stride or the alignment: draw on a copy
};

struct RowsPlan {
  RowsBinding binding = RowsBinding::kRejected;
  PixelRows rows;
  uint8_t* lowestRow = nullptr;  // the row at the lowest address
  int32_t stride = 0;            // positive distance between rows in memory
  bool flipped = false;          // rows run bottom-up in memory
};

// Checks width, height, |rowBytes| >= 4 width, format 7 and memory.
RowsPlan PlanRows(int32_t width, int32_t height, int32_t rowBytes, int32_t pixelFormat, void* firstRow);

}  // namespace moxui::inkwell
