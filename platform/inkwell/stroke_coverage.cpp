#include "inkwell/stroke_coverage.h"

#include <cstring>

#include "inkwell/cairo_handles.h"

namespace moxui::inkwell {
namespace {

// x × y / 255, rounded, as the compositor computes it.
inline uint32_t Multiply(uint32_t x, uint32_t y) {
  const uint32_t t = x * y + 0x7F;
  return (t + (t >> 8)) >> 8;
}

}  // namespace

bool StrokeShape::operator==(const StrokeShape& other) const {
  return width == other.width && height == other.height && antialias == other.antialias &&
         lineWidth == other.lineWidth && std::memcmp(&matrix, &other.matrix, sizeof matrix) == 0 &&
         commands == other.commands;
}

std::optional<StrokeCoverage> StrokeCoverage::Rasterise(const StrokeShape& shape, const RecordedPath& path) {
  SurfacePtr mask(cairo_image_surface_create(CAIRO_FORMAT_A8, shape.width, shape.height));
  if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  {
    ContextPtr cr(cairo_create(mask.get()));
    cairo_set_matrix(cr.get(), &shape.matrix);
    cairo_set_antialias(cr.get(), shape.antialias ? CAIRO_ANTIALIAS_GOOD : CAIRO_ANTIALIAS_NONE);
    path.Replay(cr.get());
    cairo_set_line_width(cr.get(), shape.lineWidth);
    cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_MITER);
    cairo_set_source_rgba(cr.get(), 0, 0, 0, 1);
    cairo_stroke(cr.get());
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  }
  cairo_surface_flush(mask.get());
  const uint8_t* data = cairo_image_surface_get_data(mask.get());
  const int stride = cairo_image_surface_get_stride(mask.get());
  StrokeCoverage coverage;
  for (int32_t y = 0; y < shape.height; ++y) {
    const uint8_t* row = data + static_cast<ptrdiff_t>(stride) * y;
    for (int32_t x = 0; x < shape.width;) {
      if (row[x] == 0) {
        ++x;
        continue;
      }
      const int32_t start = x;
      while (x < shape.width && row[x] != 0) ++x;
      coverage.runs_.push_back({y, start, x - start, static_cast<uint32_t>(coverage.coverage_.size())});
      coverage.coverage_.insert(coverage.coverage_.end(), row + start, row + x);
    }
  }
  return coverage;
}

void StrokeCoverage::Blend(cairo_surface_t* surface, uint32_t colour) const {
  uint8_t* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const uint32_t source[3] = {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF};
  for (const Run& run : runs_) {
    auto* pixel = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(stride) * run.row) + run.column;
    const uint8_t* weight = coverage_.data() + run.offset;
    for (int32_t i = 0; i < run.length; ++i) {
      const uint32_t m = weight[i];
      if (m == 0xFF) {
        pixel[i] = colour;
        continue;
      }
      const uint32_t d = pixel[i];
      uint32_t out = 0;
      for (int channel = 0; channel < 3; ++channel) {
        const uint32_t value = (d >> (8 * channel)) & 0xFF;
        out |= (Multiply(source[channel], m) + Multiply(value, 0xFF - m)) << (8 * channel);
      }
      const uint32_t alpha = d >> 24;
      out |= (Multiply(0xFF, m) + Multiply(alpha, 0xFF - m)) << 24;
      pixel[i] = out;
    }
  }
}

uint32_t OpaqueSurfacePixel(double red, double green, double blue) {
  SurfacePtr one(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
  {
    ContextPtr cr(cairo_create(one.get()));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr.get(), red, green, blue, 1);
    cairo_paint(cr.get());
  }
  cairo_surface_flush(one.get());
  uint32_t pixel;
  std::memcpy(&pixel, cairo_image_surface_get_data(one.get()), sizeof pixel);
  // An opaque stroke leaves its fourth byte full, whatever a paint of black
  // leaves there.
  return pixel | 0xFF000000u;
}

}  // namespace moxui::inkwell
