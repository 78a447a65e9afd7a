// One frame's binding of a host frame buffer to a drawing canvas.
#pragma once
#include <cstdint>
#include <memory>

#include "draw/drawing_canvas.h"
#include "frames/tpix.h"
#include "frames/tpix_holders.h"
#include "inkwell/inkwell.h"

namespace strobane {

// The drawing width stays within [0, 2^23]: past that the drawing library's
// fixed-point coordinates cannot hold the layers' geometry.
constexpr int32_t kMaxDrawingWidth = 1 << 23;

struct DrawingSurface {
  TPixHandle frame = nullptr;  // locked while the surface lives
  int32_t pixelWidth = 0;      // W
  DrawingCanvas drawing;       // W', H, supplier and canvas
};

// Builds a surface over the frame: its pixels locked, a supplier of the
// drawing library and a canvas on the frame's memory, all given back on
// every path out of the scope that holds it.
class ScopedDrawingSurface {
 public:
  explicit ScopedDrawingSurface(TPixHandle frame);
  ScopedDrawingSurface(const ScopedDrawingSurface&) = delete;
  ScopedDrawingSurface& operator=(const ScopedDrawingSurface&) = delete;

  // Supplier and canvas both present.
  bool complete() const { return canvas_.get() != nullptr; }
  const DrawingSurface& surface() const { return surface_; }

 private:
  TPixPixelLock lock_;
  std::unique_ptr<moxui::inkwell::SupplierInterface> supplier_;
  moxui::inkwell::SharedPImpl<moxui::inkwell::CanvasInterface> canvas_;
  DrawingSurface surface_;
};

}  // namespace strobane
