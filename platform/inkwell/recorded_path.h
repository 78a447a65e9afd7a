// A path kept as the list of its commands, independent of any canvas, and
// replayed onto a Cairo context when a canvas fills or strokes it.
#pragma once
#include <cairo.h>

#include <vector>

#include "core/ref_counted.h"
#include "inkwell/inkwell.h"

namespace moxui::inkwell {

struct PathCommand {
  enum class Kind { kMoveTo, kLineTo, kArc, kClose, kRect };
  Kind kind;
  float a = 0, b = 0, c = 0, d = 0, e = 0;  // point; arc: centre, radius, angles; rect
  bool operator==(const PathCommand&) const = default;
};

class RecordedPath final : public PathInterface, public moxcore::utility::RefCountedObject {
 public:
  void MoveTo(Point p) override;
  void LineTo(Point p) override;
  // Positive sweeps turn clockwise on the canvas (y grows downwards).
  void AddArc(Point centre, float radius, float startDegrees, float sweepDegrees) override;
  void Close() override;
  void AddRect(const Rect& r) override;

  void Replay(cairo_t* cr) const;
  const std::vector<PathCommand>& commands() const { return commands_; }

 private:
  ~RecordedPath() override = default;
  std::vector<PathCommand> commands_;
};

}  // namespace moxui::inkwell
