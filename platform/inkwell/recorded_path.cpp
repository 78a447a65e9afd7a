// Path commands and their replay in Cairo's terms.
#include "inkwell/recorded_path.h"

#include <cmath>
#include <numbers>

namespace moxui::inkwell {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
constexpr float kFullTurnDegrees = 360.0f;

}  // namespace

void RecordedPath::MoveTo(Point p) { commands_.push_back({PathCommand::Kind::kMoveTo, p.x, p.y}); }

void RecordedPath::LineTo(Point p) { commands_.push_back({PathCommand::Kind::kLineTo, p.x, p.y}); }

void RecordedPath::AddArc(Point centre, float radius, float startDegrees, float sweepDegrees) {
  commands_.push_back({PathCommand::Kind::kArc, centre.x, centre.y, radius, startDegrees, sweepDegrees});
}

void RecordedPath::Close() { commands_.push_back({PathCommand::Kind::kClose}); }

void RecordedPath::AddRect(const Rect& r) {
  commands_.push_back({PathCommand::Kind::kRect, r.left, r.top, r.right, r.bottom});
}

void RecordedPath::Replay(cairo_t* cr) const {
  cairo_new_path(cr);
  for (const PathCommand& command : commands_) {
    switch (command.kind) {
      case PathCommand::Kind::kMoveTo: cairo_move_to(cr, command.a, command.b); break;
      case PathCommand::Kind::kLineTo: cairo_line_to(cr, command.a, command.b); break;
      case PathCommand::Kind::kArc: {
        const double start = command.d * kRadiansPerDegree;
        const double end = (static_cast<double>(command.d) + command.e) * kRadiansPerDegree;
        // An arc is a subpath of its own: no segment joins it to the previous point.
        cairo_new_sub_path(cr);
        if (command.e >= 0) {
          cairo_arc(cr, command.a, command.b, command.c, start, end);
        } else {
          cairo_arc_negative(cr, command.a, command.b, command.c, start, end);
        }
        // A whole circle is closed, so its stroke has a join, not two caps, at the start.
        if (std::fabs(command.e) >= kFullTurnDegrees) cairo_close_path(cr);
        break;
      }
      case PathCommand::Kind::kClose: cairo_close_path(cr); break;
      case PathCommand::Kind::kRect:
        cairo_rectangle(cr, command.a, command.b, static_cast<double>(command.c) - command.a,
                        static_cast<double>(command.d) - command.b);
        break;
    }
  }
}

}  // namespace moxui::inkwell
