// A stroke blended from its kept coverage against the same stroke drawn by
// Cairo directly, byte for byte, over backgrounds of every value.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "inkwell/cairo_handles.h"
#include "inkwell/kept_strokes.h"
#include "inkwell/recorded_path.h"
#include "inkwell/stroke_coverage.h"

namespace {

using moxui::inkwell::ContextPtr;
using moxui::inkwell::OpaqueSurfacePixel;
using moxui::inkwell::RecordedPath;
using moxui::inkwell::StrokeCoverage;
using moxui::inkwell::StrokeShape;
using moxui::inkwell::SurfacePtr;

// Draws one path twice over identical noise, once stroked by Cairo and once rasterised to a
// StrokeCoverage and blended, and expects equal bytes. The StrokeShape carries size, matrix,
// antialiasing, line width and path commands, while the colour comes in only at Blend. The second
// test asks FindKeptStroke for coverage by shape: the first request yields nothing, the second
// yields coverage, and a shape with one changed field counts as new.
struct StrokeCase {
  int32_t width;
  int32_t height;
  bool antialias;
  bool flipped;  // rows bottom-up, as frames are
  float lineWidth;
  double red, green, blue;
};

// The same seed gives the same bytes, which is how two surfaces start out equal. Cairo wants a
// flush before its pixels are touched directly and a dirty mark afterwards.
SurfacePtr NoiseSurface(int32_t width, int32_t height, uint32_t seed) {
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  cairo_surface_flush(surface.get());
  std::mt19937 random(seed);
  uint8_t* data = cairo_image_surface_get_data(surface.get());
  // Counts whole strides, so the noise also fills the unused fourth byte of each pixel and any
  // padding, and the comparison covers them too.
  const size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(surface.get())) * height;
  for (size_t i = 0; i < bytes; ++i) data[i] = static_cast<uint8_t>(random());
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

TEST(StrokeCoverage, BlendedCoverageEqualsTheDirectStrokeByteForByte) {
  // The cases mix small and full-size frames, both row directions, smooth and hard edges, and
  // lines thinner than a pixel.
  const StrokeCase cases[] = {
      {96, 54, true, false, 0.64f, 1, 1, 1},
      {333, 177, true, true, 2.2f, 0.2, 0.9, 0.35},
      {720, 486, true, true, 4.8f, 0.96, 0.96, 0.96},
      {1920, 1080, true, true, 12.8f, 0.0, 0.0, 0.0},
      {1920, 1080, false, true, 12.8f, 0.5, 0.25, 0.75},
      {1280, 720, false, false, 0.5f, 1, 0, 0},
  };
  for (const StrokeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.antialias ? " smooth" : " hard"));
    auto* path = new RecordedPath;
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    path->AddArc({w * 0.5f, h * 0.5f}, h * 0.45f, 0, 360);
    path->AddArc({w * 0.5f, h * 0.5f}, h * 0.4f, 0, 360);
    // The slanted line crosses the circles, so the stroke overlaps itself; such places must not be
    // blended twice.
    path->MoveTo({w * 0.5f, 0});
    path->LineTo({w * 0.3f, h * 0.77f});

    StrokeShape shape;
    shape.width = c.width;
    shape.height = c.height;
    if (c.flipped) {
      // Maps y to h - y, so the top of the drawing, y = 0, lands at the far end of the surface's
      // memory.
      cairo_matrix_init(&shape.matrix, 1, 0, 0, -1, 0, h);
    } else {
      cairo_matrix_init_identity(&shape.matrix);
    }
    shape.antialias = c.antialias;
    shape.lineWidth = c.lineWidth;
    shape.commands = path->commands();

    SurfacePtr direct = NoiseSurface(c.width, c.height, 7);
    SurfacePtr blended = NoiseSurface(c.width, c.height, 7);
    {
      ContextPtr cr(cairo_create(direct.get()));
      cairo_set_matrix(cr.get(), &shape.matrix);
      cairo_set_antialias(cr.get(), c.antialias ? CAIRO_ANTIALIAS_GOOD : CAIRO_ANTIALIAS_NONE);
      path->Replay(cr.get());
      cairo_set_line_width(cr.get(), c.lineWidth);
      // The shape is given neither cap nor join, so Rasterise has to arrive at butt ends and miter
      // joins by itself to match this stroke.
      cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_BUTT);
      cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_MITER);
      cairo_set_source_rgba(cr.get(), c.red, c.green, c.blue, 1);
      cairo_stroke(cr.get());
    }
    cairo_surface_flush(direct.get());

    const std::optional<StrokeCoverage> coverage = StrokeCoverage::Rasterise(shape, *path);
    ASSERT_TRUE(coverage.has_value());
    // Blend works on a surface that was filled by hand, so it is treated like direct pixel access,
    // with a flush before and a dirty mark after.
    cairo_surface_flush(blended.get());
    coverage->Blend(blended.get(), OpaqueSurfacePixel(c.red, c.green, c.blue));
    cairo_surface_mark_dirty(blended.get());

    const size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(direct.get())) * c.height;
    const uint8_t* a = cairo_image_surface_get_data(direct.get());
    const uint8_t* b = cairo_image_surface_get_data(blended.get());
    // When nothing differs, first stays one past the last byte. The message that reads a[first] is
    // built only on a failure, and by then first has been set to a real position.
    size_t differing = 0, first = bytes;
    for (size_t i = 0; i < bytes; ++i) {
      if (a[i] != b[i]) {
        if (differing++ == 0) first = i;
      }
    }
    EXPECT_EQ(differing, 0u) << "first at byte " << first << ": " << int(a[first]) << " vs " << int(b[first]);
    path->Release();
  }
}

TEST(KeptStrokes, AShapeIsKeptFromItsSecondStrokeAndAnyDifferenceMakesAnother) {
  auto* path = new RecordedPath;
  path->AddArc({50, 40}, 30, 0, 360);
  StrokeShape base;
  base.width = 100;
  base.height = 80;
  cairo_matrix_init_identity(&base.matrix);
  base.antialias = true;
  base.lineWidth = 2;
  base.commands = path->commands();

  // The order of these two calls matters: the first only makes the shape known, and the second
  // gets the coverage.
  EXPECT_EQ(moxui::inkwell::FindKeptStroke(base, *path), nullptr);
  const StrokeCoverage* kept = moxui::inkwell::FindKeptStroke(base, *path);
  ASSERT_NE(kept, nullptr);
  EXPECT_GT(kept->bytes(), 0u);

  // Each copy differs from the kept shape in one field. If that field were left out of the
  // comparison, the lookup would return the coverage of base, which is wrong for the copy.
  StrokeShape wider = base, hard = base, moved = base, larger = base, other = base;
  wider.lineWidth = 2.5f;
  hard.antialias = false;
  cairo_matrix_init(&moved.matrix, 1, 0, 0, -1, 0, 80);
  larger.width = 101;
  other.commands[0].c = 31;  // the radius
  for (const StrokeShape* changed : {&wider, &hard, &moved, &larger, &other}) {
    EXPECT_EQ(moxui::inkwell::FindKeptStroke(*changed, *path), nullptr);
  }
  path->Release();
}

}  // namespace
