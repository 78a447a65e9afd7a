// Owning handles for Cairo objects.
#pragma once
#include <cairo.h>

#include <memory>

namespace moxui::inkwell {

struct CairoSurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct CairoPatternDeleter {
  void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
};

using SurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, CairoContextDeleter>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, CairoPatternDeleter>;

// Null when Cairo made the surface in an error state.
inline SurfacePtr CheckedSurface(cairo_surface_t* surface) {
  SurfacePtr owned(surface);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) owned.reset();
  return owned;
}

}  // namespace moxui::inkwell
