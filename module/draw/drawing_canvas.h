// What a layer that only draws is given: the drawing library's supplier and
// a canvas over the frame, with the frame's drawing width and height.
#pragma once
#include <cmath>
#include <cstdint>

#include "inkwell/inkwell.h"

namespace strobane {

struct DrawingCanvas {
  moxui::inkwell::SupplierInterface* supplier = nullptr;
  moxui::inkwell::CanvasInterface* canvas = nullptr;
  int32_t drawingWidth = 0;  // W': width corrected for the pixel aspect
  int32_t height = 0;        // H
};

// A pen width of whole canvas units: floor(W' / divisor), the division in
// single precision, raised to the minimum.
inline float FlooredPenWidth(int32_t drawingWidth, float divisor, double minimum) {
  const double w = std::floor(static_cast<double>(static_cast<float>(drawingWidth) / divisor));
  return static_cast<float>(w > minimum ? w : minimum);
}

}  // namespace strobane
