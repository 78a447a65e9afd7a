/*
 * Binds a locked frame buffer to a drawing canvas whose units are corrected for the pixel aspect.
 * The constructor works out the sizes, then creates the supplier and the canvas, and publishes
 * their pointers only at the end. If either is missing it stops early, and complete() reports
 * false.
 */
#include "draw/drawing_surface.h"

#include <algorithm>

namespace strobane {

namespace {

// The host's rectangle utility: moves a rectangle by the offsets.
void OffsetRect(TRect& rect, int32_t dx, int32_t dy) {
  rect.left += dx;
  rect.right += dx;
  rect.top += dy;
  rect.bottom += dy;
}

// Numerator over denominator; 1 when the denominator is 0.
float AspectFromPacked(uint32_t packed) {
  const uint32_t numerator = packed >> 16;
  const uint32_t denominator = packed & 0xFFFFu;
  if (denominator == 0) return 1.0f;
  return static_cast<float>(numerator) / static_cast<float>(denominator);
}

}  // namespace

// Members are destroyed in reverse order of declaration: canvas, supplier, then the lock. The
// canvas therefore never outlasts the pixels it draws on.
ScopedDrawingSurface::ScopedDrawingSurface(TPixHandle frame) : lock_(frame) {
  TRect bounds = frame->bounds;
  // Moves the corner to 0, 0 so that right and bottom can be read as width and height: left 10 and
  // right 730 become 0 and 720.
  OffsetRect(bounds, -bounds.left, -bounds.top);
  surface_.frame = frame;
  surface_.pixelWidth = bounds.right;
  surface_.drawing.height = bounds.bottom;
  const float aspect = AspectFromPacked(tpixGetPixelAspectRatio(frame));
  // Adding 0.5 makes the cast below round to nearest. With 720 pixels at aspect 10/11 this is
  // about 655.05, giving a drawing width of 655.
  const float drawingWidth = static_cast<float>(surface_.pixelWidth) * aspect + 0.5f;
  surface_.drawing.drawingWidth =
      static_cast<int32_t>(std::clamp(drawingWidth, 0.0f, static_cast<float>(kMaxDrawingWidth)));

  supplier_.reset(moxui::inkwell::NewOSSupplier());
  if (supplier_ == nullptr) return;
  const int32_t rowBytes = lock_.rowBytes();
  // Canvas row 0 is the top of the picture: the frame's last row in memory.
  canvas_.reset(supplier_->NewBufferCanvas(
      surface_.pixelWidth, surface_.drawing.height, -rowBytes, moxui::inkwell::kPixelFormatBGRX,
      lock_.pixels() + static_cast<ptrdiff_t>(rowBytes) * (surface_.drawing.height - 1)));
  if (canvas_.get() == nullptr) return;
  canvas_->SetCanvasFlag(true);

  const uint32_t packed = tpixGetPixelAspectRatio(frame);
  if ((packed & 0xFFFFu) != 0) {
    moxui::inkwell::Matrix matrix{};
    // Layers draw in corrected units and this scales x back to pixels: at aspect 10/11 the factor
    // is 1.1, so 655 units span about 720 pixels. With a zero denominator the aspect counts as 1
    // and no transform is set.
    matrix.m[0] = 1.0f / AspectFromPacked(packed);
    matrix.m[4] = 1.0f;
    matrix.m[8] = 1.0f;
    canvas_->SetTransform(matrix);
  }
  surface_.drawing.supplier = supplier_.get();
  surface_.drawing.canvas = canvas_.get();
}

}  // namespace strobane
