// A stroke's coverage, rasterised once into runs of non-zero coverage per
// row, and blended into an RGB24 surface exactly as stroking there with an
// opaque colour would. The target's circles are the same path in every
// countdown frame; their rasterisation is most of a frame's drawing.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "inkwell/recorded_path.h"

namespace moxui::inkwell {

// Everything the rasterisation depends on, in the surface's own pixels.
struct StrokeShape {
  int32_t width = 0;  // of the surface
  int32_t height = 0;
  cairo_matrix_t matrix{};  // canvas units to surface pixels
  bool antialias = false;
  float lineWidth = 0;
  std::vector<PathCommand> commands;

  bool operator==(const StrokeShape& other) const;
};

class StrokeCoverage {
 public:
  // Nothing when Cairo cannot rasterise it.
  static std::optional<StrokeCoverage> Rasterise(const StrokeShape& shape, const RecordedPath& path);

  // Blends an opaque colour (a pixel of the surface's format) into an RGB24
  // surface of the shape's size, between its flush and mark-dirty.
  void Blend(cairo_surface_t* surface, uint32_t colour) const;

  size_t bytes() const { return coverage_.size() + runs_.size() * sizeof(Run); }

 private:
  struct Run {
    int32_t row;
    int32_t column;
    int32_t length;
    uint32_t offset;  // into coverage_, or kSolid: every pixel fully covered
  };
  static constexpr uint32_t kSolid = UINT32_MAX;
  std::vector<Run> runs_;
  std::vector<uint8_t> coverage_;
};

// The surface pixel an opaque colour paints, as Cairo rounds it.
uint32_t OpaqueSurfacePixel(double red, double green, double blue);

}  // namespace moxui::inkwell
