// A Cairo RGB24 surface for planned bgrx rows: over the memory itself when
// Cairo accepts it, otherwise over a top-down copy that is synchronised
// with the memory around each use.
#pragma once
#include <cairo.h>

#include "inkwell/cairo_handles.h"
#include "inkwell/pixel_rows.h"

namespace moxui::inkwell {

class RowsSurface {
 public:
  // Empty (no surface) when the plan is rejected or Cairo refuses the size.
  explicit RowsSurface(const RowsPlan& plan);

  cairo_surface_t* get() const { return surface_.get(); }
  explicit operator bool() const { return surface_ != nullptr; }
  bool shadowed() const { return shadowed_; }
  // Maps canvas pixels (row 0 = top of the picture) to surface pixels.
  cairo_matrix_t PictureToSurface() const;

  // Brings in whatever was written to the memory since the last use.
  void BeginUse();
  // Puts Cairo's drawing into the memory.
  void EndUse();

 private:
  PixelRows rows_;
  bool flipped_ = false;
  bool shadowed_ = false;
  SurfacePtr surface_;
};

}  // namespace moxui::inkwell
