// A supplier and canvas that draw nothing but write down every operation a
// layer asks for: the paths' commands, the pens' and brushes' colours and
// widths, and the order of fills and strokes. A surface over them lets the
// layer tests check vertices and widths exactly, without rasterising.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ref_counted.h"
#include "draw/drawing_canvas.h"
#include "inkwell/inkwell.h"

namespace layer_test {

namespace inkwell = moxui::inkwell;

// Fields that a command does not use stay zero, so a kClose op has a zero point and should be told
// apart by its kind.
struct PathOp {
  enum class Kind { kMoveTo, kLineTo, kArc, kClose, kRect };
  Kind kind;
  float x = 0, y = 0;                      // point, or arc centre
  float radius = 0, start = 0, sweep = 0;  // arcs
};

// Holds its own copy of the path's commands, so it stays readable after the layer has released the
// path, pen and brush. A stroke keeps mode at -1 and a fill keeps width at 0.
struct CanvasOp {
  enum class Kind { kFill, kStroke };
  Kind kind;
  std::vector<PathOp> path;
  inkwell::ColorRGBA colour{};
  float width = 0;    // strokes: the pen's width
  int32_t mode = -1;  // fills: the fill mode
};

// What one layer drew, and how many of the objects it made are still alive.
struct DrawingLog {
  std::vector<CanvasOp> ops;
  // Back at zero once every logged path, pen and brush is destroyed. Read it along with made,
  // since a layer that made nothing also leaves zero here.
  int32_t live = 0;
  int32_t made = 0;
};

// Shares ownership of the log, so an object that outlives the surface can still count itself out
// when it is destroyed.
class LoggedObject : public moxcore::utility::RefCountedObject {
 protected:
  // The body has to go through log_, as the parameter is empty after the move.
  explicit LoggedObject(std::shared_ptr<DrawingLog> log) : log_(std::move(log)) {
    ++log_->live;
    ++log_->made;
  }
  ~LoggedObject() override { --log_->live; }
  std::shared_ptr<DrawingLog> log_;
};

// Commands gather in the path itself and reach the log when the canvas fills or strokes it. A path
// that is built but never drawn shows up in the counts alone.
class LoggedPath final : public inkwell::PathInterface, public LoggedObject {
 public:
  explicit LoggedPath(std::shared_ptr<DrawingLog> log) : LoggedObject(std::move(log)) {}
  void MoveTo(inkwell::Point p) override { ops.push_back({PathOp::Kind::kMoveTo, p.x, p.y}); }
  void LineTo(inkwell::Point p) override { ops.push_back({PathOp::Kind::kLineTo, p.x, p.y}); }
  void AddArc(inkwell::Point c, float radius, float start, float sweep) override {
    ops.push_back({PathOp::Kind::kArc, c.x, c.y, radius, start, sweep});
  }
  void Close() override { ops.push_back({PathOp::Kind::kClose}); }
  // Keeps the left and top; the rectangle's extent is not recorded, so two rectangles from the
  // same corner log alike.
  void AddRect(const inkwell::Rect& r) override { ops.push_back({PathOp::Kind::kRect, r.left, r.top}); }
  std::vector<PathOp> ops;
};

class LoggedPen final : public inkwell::PenInterface, public LoggedObject {
 public:
  LoggedPen(std::shared_ptr<DrawingLog> log, const inkwell::ColorRGBA& colour, float width)
      : LoggedObject(std::move(log)), colour_(colour), width_(width) {}
  float Width() const override { return width_; }
  inkwell::ColorRGBA Colour() const override { return colour_; }

 private:
  inkwell::ColorRGBA colour_;
  float width_;
};

class LoggedBrush final : public inkwell::BrushInterface, public LoggedObject {
 public:
  LoggedBrush(std::shared_ptr<DrawingLog> log, const inkwell::ColorRGBA& colour)
      : LoggedObject(std::move(log)), colour_(colour) {}
  inkwell::ColorRGBA Colour() const override { return colour_; }

 private:
  inkwell::ColorRGBA colour_;
};

// Not a LoggedObject, so the surface's own canvas does not add to live or made.
class LoggingCanvas final : public inkwell::CanvasInterface, public moxcore::utility::RefCountedObject {
 public:
  explicit LoggingCanvas(std::shared_ptr<DrawingLog> log) : log_(std::move(log)) {}
  void FillPath(const inkwell::BrushInterface* brush, const inkwell::PathInterface* path, int32_t mode) override {
    // The commands are copied at this moment; adding to the path afterwards does not change the
    // logged op.
    CanvasOp op{CanvasOp::Kind::kFill, Ops(path)};
    // A null brush still logs the fill, with the default colour.
    if (brush != nullptr) op.colour = brush->Colour();
    op.mode = mode;
    log_->ops.push_back(op);
  }
  void StrokePath(const inkwell::PenInterface* pen, const inkwell::PathInterface* path) override {
    CanvasOp op{CanvasOp::Kind::kStroke, Ops(path)};
    // A null pen still logs the stroke, with the default colour and a width of 0.
    if (pen != nullptr) {
      op.colour = pen->Colour();
      op.width = pen->Width();
    }
    log_->ops.push_back(op);
  }
  // The transform is dropped, so logged points are the numbers the layer passed in, before any
  // scaling to pixels.
  void SetTransform(const inkwell::Matrix&) override {}
  void SetCanvasFlag(bool) override {}
  void DrawImage(const inkwell::ImageInterface*, const inkwell::Rect&) override {}
  void DrawText(const char*, inkwell::Point, float, const inkwell::ColorRGBA&, inkwell::TextAlign, bool) override {}
  // Text measures zero wide, so a position worked out from this width is the same for any string.
  float MeasureText(const char*, float, bool) override { return 0; }

 private:
  static std::vector<PathOp> Ops(const inkwell::PathInterface* path) {
    // A null path, or one that is not a LoggedPath, gives a null pointer here and is logged as an
    // op with no commands.
    const auto* logged = dynamic_cast<const LoggedPath*>(path);
    return logged != nullptr ? logged->ops : std::vector<PathOp>{};
  }
  std::shared_ptr<DrawingLog> log_;
};

class LoggingSupplier final : public inkwell::SupplierInterface {
 public:
  explicit LoggingSupplier(std::shared_ptr<DrawingLog> log) : log_(std::move(log)) {}
  inkwell::CanvasInterface* NewBufferCanvas(int32_t, int32_t, int32_t, int32_t, void*) override { return nullptr; }
  // The caller receives a raw pointer and must release it; one left unreleased keeps live above
  // zero.
  inkwell::PenInterface* NewPen(const inkwell::ColorRGBA& colour, float width) override {
    return new LoggedPen(log_, colour, width);
  }
  inkwell::BrushInterface* NewBrush(const inkwell::ColorRGBA& colour) override { return new LoggedBrush(log_, colour); }
  inkwell::ImageInterface* NewBufferImage(int32_t, int32_t, int32_t, int32_t, const void*,
                                          inkwell::RefCountedInterface*) override {
    return nullptr;
  }
  inkwell::PathInterface* NewPath() override { return new LoggedPath(log_); }

 private:
  std::shared_ptr<DrawingLog> log_;
};

// A drawing of the given width and height over the logging canvas.
class LoggingSurface {
 public:
  // Members are initialised in the order they are declared, so log_ must stay declared before
  // supplier_ and canvas_, which both copy it.
  LoggingSurface(int32_t drawingWidth, int32_t height)
      : log_(std::make_shared<DrawingLog>()), supplier_(log_), canvas_(new LoggingCanvas(log_)) {
    drawing_.drawingWidth = drawingWidth;
    drawing_.height = height;
    drawing_.supplier = &supplier_;
    drawing_.canvas = canvas_;
  }
  // drawing_ holds the address of this object's own supplier_, and the destructor releases
  // canvas_. A copy would point into the first surface and release the canvas a second time.
  LoggingSurface(const LoggingSurface&) = delete;
  LoggingSurface& operator=(const LoggingSurface&) = delete;
  ~LoggingSurface() { canvas_->Release(); }

  const strobane::DrawingCanvas& canvas() const { return drawing_; }
  // The same log is filled as drawing goes on, so a reference to it sees later ops, but a
  // reference to one element of ops may dangle after the next fill or stroke.
  const DrawingLog& log() const { return *log_; }

 private:
  std::shared_ptr<DrawingLog> log_;
  LoggingSupplier supplier_;
  LoggingCanvas* canvas_;
  strobane::DrawingCanvas drawing_;
};

}  // namespace layer_test
