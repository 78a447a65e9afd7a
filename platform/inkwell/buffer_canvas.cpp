// Fills, strokes, images and text on a canvas over caller-owned rows.
#include "inkwell/buffer_canvas.h"

#include "inkwell/kept_strokes.h"
#include "inkwell/recorded_path.h"

namespace moxui::inkwell {

namespace {

// Drawing calls go through Draw, which makes a fresh Cairo context, runs the caller's painting
// code on it and ends the use of the surface. An opaque stroke with kept coverage skips the
// context and blends straight into the surface. The transform and the antialiasing flag persist
// between calls and are read when a context or stroke shape is made, so changing them affects
// later calls only. Unusable arguments make a call return without drawing.
constexpr int32_t kFillModeWinding = 1;
constexpr const char* kFontFamily = "DejaVu Sans";

void SetColour(cairo_t* cr, const ColorRGBA& colour) {
  cairo_set_source_rgba(cr, colour.red, colour.green, colour.blue, colour.alpha);
}

void SelectFont(cairo_t* cr, float pixelSize, bool bold) {
  cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  // The size is in canvas units, so the transform scales text along with everything else.
  cairo_set_font_size(cr, pixelSize);
}

// Gives null both for a null path and for another implementation of PathInterface, so callers need
// only one test.
const RecordedPath* AsRecorded(const PathInterface* path) { return dynamic_cast<const RecordedPath*>(path); }

}  // namespace

BufferCanvas* BufferCanvas::Create(const RowsPlan& plan) {
  auto* canvas = new BufferCanvas(plan);
  if (!canvas->surface_) {
    canvas->Release();
    return nullptr;
  }
  return canvas;
}

BufferCanvas::BufferCanvas(const RowsPlan& plan) : surface_(plan) { cairo_matrix_init_identity(&transform_); }

// cairo_matrix_multiply applies its first operand first, so the caller's transform comes before
// the surface map. If the transform doubles y and the map adds 5, y = 3 becomes 11; the other
// order would give 16.
cairo_matrix_t BufferCanvas::SurfaceMatrix() const {
  const cairo_matrix_t toSurface = surface_.PictureToSurface();
  cairo_matrix_t combined;
  cairo_matrix_multiply(&combined, &transform_, &toSurface);
  return combined;
}

ContextPtr BufferCanvas::NewContext() const {
  ContextPtr cr(cairo_create(surface_.get()));
  const cairo_matrix_t combined = SurfaceMatrix();
  cairo_set_matrix(cr.get(), &combined);
  cairo_set_antialias(cr.get(), antialias_ ? CAIRO_ANTIALIAS_GOOD : CAIRO_ANTIALIAS_NONE);
  return cr;
}

template <class Paint>
void BufferCanvas::Draw(Paint&& paint) {
  surface_.BeginUse();
  {
    // The inner block destroys the context before EndUse runs.
    ContextPtr cr = NewContext();
    paint(cr.get());
  }
  surface_.EndUse();
}

void BufferCanvas::FillPath(const BrushInterface* brush, const PathInterface* path, int32_t mode) {
  const RecordedPath* recorded = AsRecorded(path);
  if (brush == nullptr || recorded == nullptr) return;
  Draw([&](cairo_t* cr) {
    recorded->Replay(cr);
    // Any mode other than 1 fills by the even-odd rule.
    cairo_set_fill_rule(cr, mode == kFillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    SetColour(cr, brush->Colour());
    cairo_fill(cr);
  });
}

void BufferCanvas::StrokePath(const PenInterface* pen, const PathInterface* path) {
  const RecordedPath* recorded = AsRecorded(path);
  if (pen == nullptr || recorded == nullptr) return;
  const float width = pen->Width();
  // Written as a negated comparison so that a NaN width is turned away along with zero and
  // negative ones.
  if (!(width > 0.0f)) return;
  const ColorRGBA colour = pen->Colour();
  if (colour.alpha >= 1.0f) {
    // The shape gathers what decides which pixels the stroke covers. Colour is left out and goes
    // only to Blend, which takes an opaque pixel; translucent pens therefore use the Cairo route
    // below.
    StrokeShape shape;
    shape.width = cairo_image_surface_get_width(surface_.get());
    shape.height = cairo_image_surface_get_height(surface_.get());
    shape.matrix = SurfaceMatrix();
    shape.antialias = antialias_;
    shape.lineWidth = width;
    shape.commands = recorded->commands();
    if (const StrokeCoverage* kept = FindKeptStroke(shape, *recorded)) {
      surface_.BeginUse();
      // Blend works on the pixels outside a Cairo context: the flush completes pending drawing
      // first, and mark_dirty afterwards tells Cairo that the contents changed.
      cairo_surface_flush(surface_.get());
      kept->Blend(surface_.get(), OpaqueSurfacePixel(colour.red, colour.green, colour.blue));
      cairo_surface_mark_dirty(surface_.get());
      surface_.EndUse();
      return;
    }
  }
  Draw([&](cairo_t* cr) {
    recorded->Replay(cr);
    // Cairo applies the current matrix to the pen too, so a width of 2 under a transform that
    // scales by 3 strokes 6 wide.
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    SetColour(cr, pen->Colour());
    cairo_stroke(cr);
  });
}

void BufferCanvas::SetTransform(const Matrix& matrix) {
  const float* m = matrix.m;
  cairo_matrix_t transform;
  // Row vectors: x' = x m0 + y m3 + m6, y' = x m1 + y m4 + m7.
  cairo_matrix_init(&transform, m[0], m[1], m[3], m[4], m[6], m[7]);
  // cairo_matrix_invert overwrites its argument, hence the copy. A singular matrix, such as one
  // with an x scale of 0, would put every later context into an error state.
  cairo_matrix_t inverse = transform;
  if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return;
  transform_ = transform;
}

void BufferCanvas::SetCanvasFlag(bool flag) { antialias_ = flag; }

void BufferCanvas::DrawImage(const ImageInterface* image, const Rect& destination) {
  if (image == nullptr) return;
  const double destinationWidth = static_cast<double>(destination.right) - destination.left;
  const double destinationHeight = static_cast<double>(destination.bottom) - destination.top;
  // Only zero extents are refused, as they would divide by zero below. A negative extent mirrors
  // the image: with left 10, right 0 and an image 5 wide, x = 10 maps to 0 and x = 0 to 5.
  if (destinationWidth == 0.0 || destinationHeight == 0.0) return;
  // Cairo only reads a source surface; the cast serves its signature.
  RowsSurface source(PlanRows(image->Width(), image->Height(), image->RowBytes(), image->PixelFormat(),
                              const_cast<void*>(image->FirstRow())));
  if (!source) return;
  source.BeginUse();

  // Destination rectangle to image pixels, then image pixels to the surface's.
  cairo_matrix_t toImage;
  cairo_matrix_init_scale(&toImage, image->Width() / destinationWidth, image->Height() / destinationHeight);
  // cairo_matrix_translate takes effect before the scale already in the matrix. With left 20,
  // right 40 and an image 10 wide, x = 30 becomes (30 - 20) * 0.5 = 5.
  cairo_matrix_translate(&toImage, -destination.left, -destination.top);
  const cairo_matrix_t toSurface = source.PictureToSurface();
  cairo_matrix_t patternMatrix;
  cairo_matrix_multiply(&patternMatrix, &toImage, &toSurface);

  PatternPtr pattern(cairo_pattern_create_for_surface(source.get()));
  // A pattern matrix runs from canvas coordinates to source pixels, the reverse of a drawing
  // transform, so it is not inverted here.
  cairo_pattern_set_matrix(pattern.get(), &patternMatrix);
  cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_BILINEAR);
  // Padding repeats the edge pixels, so bilinear samples at the border do not blend with
  // transparency.
  cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
  Draw([&](cairo_t* cr) {
    cairo_rectangle(cr, destination.left, destination.top, destinationWidth, destinationHeight);
    cairo_set_source(cr, pattern.get());
    cairo_fill(cr);
  });
}

void BufferCanvas::DrawText(const char* utf8, Point origin, float pixelSize, const ColorRGBA& colour, TextAlign align,
                            bool bold) {
  if (utf8 == nullptr || !(pixelSize > 0.0f)) return;
  Draw([&](cairo_t* cr) {
    SelectFont(cr, pixelSize, bold);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, utf8, &extents);
    // The advance is in canvas units, like the origin. For an advance of 40 and an origin x of
    // 100, centred text starts at 80 and right-aligned text at 60.
    double x = origin.x;
    if (align == TextAlign::kCenter) x -= extents.x_advance / 2;
    if (align == TextAlign::kRight) x -= extents.x_advance;
    cairo_move_to(cr, x, origin.y);
    SetColour(cr, colour);
    cairo_show_text(cr, utf8);
  });
}

// Uses the same context setup and font as DrawText, so the width matches the advance used for
// alignment there. It paints nothing and so bypasses Draw.
float BufferCanvas::MeasureText(const char* utf8, float pixelSize, bool bold) {
  if (utf8 == nullptr || !(pixelSize > 0.0f)) return 0.0f;
  ContextPtr cr = NewContext();
  SelectFont(cr.get(), pixelSize, bold);
  cairo_text_extents_t extents;
  cairo_text_extents(cr.get(), utf8, &extents);
  // Text that is not valid UTF-8 puts the context into an error state, and the result is then 0.
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return 0.0f;
  return static_cast<float>(extents.x_advance);
}

}  // namespace moxui::inkwell
