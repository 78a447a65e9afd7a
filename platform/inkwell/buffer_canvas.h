// A canvas over caller-owned bgrx rows. Each drawing call works on a fresh
// Cairo context and leaves its result in the memory before returning.
#pragma once
#include <cairo.h>

#include "core/ref_counted.h"
#include "inkwell/inkwell.h"
#include "inkwell/rows_surface.h"

namespace moxui::inkwell {

class BufferCanvas final : public CanvasInterface, public moxcore::utility::RefCountedObject {
 public:
  // Null when the plan is rejected or Cairo cannot bind the rows.
  static BufferCanvas* Create(const RowsPlan& plan);

  void FillPath(const BrushInterface* brush, const PathInterface* path, int32_t mode) override;
  void StrokePath(const PenInterface* pen, const PathInterface* path) override;
  // Affine only: the third column is taken as (0, 0, 1). A matrix that
  // cannot be inverted is ignored and the previous transform stays.
  void SetTransform(const Matrix& matrix) override;
  // Clear until set: no antialiasing.
  void SetCanvasFlag(bool flag) override;
  void DrawImage(const ImageInterface* image, const Rect& destination) override;
  void DrawText(const char* utf8, Point origin, float pixelSize, const ColorRGBA& colour, TextAlign align,
                bool bold) override;
  float MeasureText(const char* utf8, float pixelSize, bool bold) override;

 private:
  explicit BufferCanvas(const RowsPlan& plan);
  ~BufferCanvas() override = default;

  // Canvas coordinates to the surface's pixels.
  cairo_matrix_t SurfaceMatrix() const;
  // A context with that mapping.
  ContextPtr NewContext() const;
  template <class Paint>
  void Draw(Paint&& paint);

  RowsSurface surface_;
  cairo_matrix_t transform_;  // the caller's, before the picture-to-surface map
  bool antialias_ = false;
};

}  // namespace moxui::inkwell
