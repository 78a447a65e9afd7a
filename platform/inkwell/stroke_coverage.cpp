#include "inkwell/stroke_coverage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "inkwell/cairo_handles.h"

namespace moxui::inkwell {
namespace {

// Two 8-bit lanes (bits 0-7 and 16-23) each times m / 255, rounded as the
// compositor rounds them.
inline uint32_t MultiplyLanes(uint32_t lanes, uint32_t m) {
  uint32_t t = (lanes & 0xFF00FFu) * m + 0x7F007Fu;
  t = (t + ((t >> 8) & 0xFF00FFu)) >> 8;
  return t & 0xFF00FFu;
}

// Two lanes added, each saturating at 255.
inline uint32_t AddLanes(uint32_t a, uint32_t b) {
  uint32_t t = a + b;
  t |= 0x1000100u - ((t >> 8) & 0xFF00FFu);
  return t & 0xFF00FFu;
}

// colour × m + pixel × (255 - m), all four bytes.
inline uint32_t Interpolate(uint32_t colour, uint32_t m, uint32_t pixel) {
  const uint32_t rest = 0xFF - m;
  return AddLanes(MultiplyLanes(colour, m), MultiplyLanes(pixel, rest)) |
         AddLanes(MultiplyLanes(colour >> 8, m), MultiplyLanes(pixel >> 8, rest)) << 8;
}

}  // namespace

bool StrokeShape::operator==(const StrokeShape& other) const {
  return width == other.width && height == other.height && antialias == other.antialias &&
         lineWidth == other.lineWidth && std::memcmp(&matrix, &other.matrix, sizeof matrix) == 0 &&
         commands == other.commands;
}

namespace {

void SetUpStroke(cairo_t* cr, const StrokeShape& shape, const RecordedPath& path) {
  cairo_set_matrix(cr, &shape.matrix);
  cairo_set_antialias(cr, shape.antialias ? CAIRO_ANTIALIAS_GOOD : CAIRO_ANTIALIAS_NONE);
  path.Replay(cr);
  cairo_set_line_width(cr, shape.lineWidth);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

struct PixelBox {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The surface pixels the stroke can touch, with a pixel to spare each side.
std::optional<PixelBox> StrokeBox(const StrokeShape& shape, const RecordedPath& path) {
  SurfacePtr probe(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
  ContextPtr cr(cairo_create(probe.get()));
  SetUpStroke(cr.get(), shape, path);
  double x1, y1, x2, y2;
  cairo_stroke_extents(cr.get(), &x1, &y1, &x2, &y2);
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
  for (double x : {x1, x2}) {
    for (double y : {y1, y2}) {
      double dx = x, dy = y;
      cairo_user_to_device(cr.get(), &dx, &dy);
      left = std::min(left, dx);
      right = std::max(right, dx);
      top = std::min(top, dy);
      bottom = std::max(bottom, dy);
    }
  }
  const auto clamp = [](double v, int32_t limit) {
    return static_cast<int32_t>(std::clamp(v, 0.0, static_cast<double>(limit)));
  };
  PixelBox box{clamp(std::floor(left) - 1, shape.width), clamp(std::floor(top) - 1, shape.height),
               clamp(std::ceil(right) + 1, shape.width), clamp(std::ceil(bottom) + 1, shape.height)};
  return box;
}

}  // namespace

std::optional<StrokeCoverage> StrokeCoverage::Rasterise(const StrokeShape& shape, const RecordedPath& path) {
  const std::optional<PixelBox> box = StrokeBox(shape, path);
  if (!box) return std::nullopt;
  StrokeCoverage coverage;
  const int32_t width = box->right - box->left;
  const int32_t height = box->bottom - box->top;
  if (width <= 0 || height <= 0) return coverage;
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, width);
  if (stride <= 0) return std::nullopt;
  // Zeroed by writing: memory the allocator hands out as untouched zero
  // pages would take a copy-on-write fault, and an interrupt to every core,
  // when the stroke first reads and then writes each page.
  std::vector<uint8_t> pixels(static_cast<size_t>(stride) * static_cast<size_t>(height));
  std::memset(pixels.data(), 0, pixels.size());
  SurfacePtr mask(cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_A8, width, height, stride));
  if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  // Whole pixels of offset: the rasterisation is the same as on the full surface.
  cairo_surface_set_device_offset(mask.get(), -box->left, -box->top);
  {
    ContextPtr cr(cairo_create(mask.get()));
    SetUpStroke(cr.get(), shape, path);
    cairo_set_source_rgba(cr.get(), 0, 0, 0, 1);
    cairo_stroke(cr.get());
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  }
  cairo_surface_flush(mask.get());
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = pixels.data() + static_cast<ptrdiff_t>(stride) * y;
    for (int32_t x = 0; x < width;) {
      if (row[x] == 0) {
        ++x;
        continue;
      }
      // Fully covered pixels make runs of their own, filled without a blend.
      const int32_t start = x;
      const bool solid = row[x] == 0xFF;
      while (x < width && row[x] != 0 && (row[x] == 0xFF) == solid) ++x;
      coverage.runs_.push_back({box->top + y, box->left + start, x - start,
                                solid ? kSolid : static_cast<uint32_t>(coverage.coverage_.size())});
      if (!solid) coverage.coverage_.insert(coverage.coverage_.end(), row + start, row + x);
    }
  }
  return coverage;
}

void StrokeCoverage::Blend(cairo_surface_t* surface, uint32_t colour) const {
  uint8_t* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (const Run& run : runs_) {
    auto* pixel = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(stride) * run.row) + run.column;
    if (run.offset == kSolid) {
      std::fill_n(pixel, run.length, colour);
      continue;
    }
    const uint8_t* weight = coverage_.data() + run.offset;
    for (int32_t i = 0; i < run.length; ++i) pixel[i] = Interpolate(colour, weight[i], pixel[i]);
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
