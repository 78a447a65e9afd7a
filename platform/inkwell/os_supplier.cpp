// The supplier of canvases, pens, brushes, images and paths over Cairo.
#include "inkwell/buffer_canvas.h"
#include "inkwell/buffer_image.h"
#include "inkwell/inkwell.h"
#include "inkwell/pen_and_brush.h"
#include "inkwell/pixel_rows.h"
#include "inkwell/recorded_path.h"

namespace moxui::inkwell {

namespace {

// Holds no state of its own. Canvases and images share PlanRows for their argument checks, so both
// accept the same sizes, strides and pixel format; a canvas passes even a rejected plan on to
// Create.
class CairoSupplier final : public SupplierInterface {
 public:
  CanvasInterface* NewBufferCanvas(int32_t width, int32_t height, int32_t rowBytes, int32_t pixelFormat,
                                   void* firstRow) override {
    return BufferCanvas::Create(PlanRows(width, height, rowBytes, pixelFormat, firstRow));
  }

  PenInterface* NewPen(const ColorRGBA& colour, float width) override { return new SolidPen(colour, width); }

  BrushInterface* NewBrush(const ColorRGBA& colour) override { return new SolidBrush(colour); }

  // Null for arguments that describe no image, like a canvas.
  ImageInterface* NewBufferImage(int32_t width, int32_t height, int32_t rowBytes, int32_t pixelFormat,
                                 const void* firstRow, RefCountedInterface* owner) override {
    // The cast only fits the shared planner's signature: PlanRows computes addresses and does not
    // touch the pixels.
    const RowsPlan plan = PlanRows(width, height, rowBytes, pixelFormat, const_cast<void*>(firstRow));
    if (plan.binding == RowsBinding::kRejected) return nullptr;
    // plan.rows keeps the signed rowBytes and the picture's top row, so a bottom-up image still
    // reads from the top through Row().
    return new BufferImage(plan.rows, owner);
  }

  PathInterface* NewPath() override { return new RecordedPath; }
};

}  // namespace

SupplierInterface* NewOSSupplier() { return new CairoSupplier; }

}  // namespace moxui::inkwell
