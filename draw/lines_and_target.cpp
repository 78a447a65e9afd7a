// The target: a cross through the centre, edge to edge, and two circles.
#include <cmath>

#include "draw/drawing_surface.h"
#include "draw/layers.h"

namespace {

using moxui::inkwell::PathP;
using moxui::inkwell::PenP;
using moxui::inkwell::Point;

constexpr float kLinePenDivisor = 400.0f;    // canvas units of drawing width per unit of line pen
constexpr float kTargetPenDivisor = 150.0f;  // canvas units of drawing width per unit of target pen
constexpr double kMinimumPenWidth = 0.5;     // canvas units, both pens
constexpr float kOuterRadius = 0.45f;        // fraction of the frame height
constexpr float kInnerRadius = 0.4f;         // fraction of the frame height
constexpr float kHalf = 0.5f;                // centre as a fraction of width and height
constexpr float kCircleStart = 0.0f;         // degrees
constexpr float kCircleSweep = 360.0f;       // degrees

float LinePenWidth(int32_t drawingWidth) {
  const float w = static_cast<float>(drawingWidth) / kLinePenDivisor;
  return w > kMinimumPenWidth ? w : static_cast<float>(kMinimumPenWidth);
}

float TargetPenWidth(int32_t drawingWidth) {
  const double w = std::floor(static_cast<double>(static_cast<float>(drawingWidth) / kTargetPenDivisor));
  return static_cast<float>(w > kMinimumPenWidth ? w : kMinimumPenWidth);
}

void StrokeCircle(const DrawingSurface& surface, const PenP& pen, Point centre, float radius) {
  PathP circle(*surface.supplier);
  circle->AddArc(centre, radius, kCircleStart, kCircleSweep);
  surface.canvas->StrokePath(pen.get(), circle.get());
}

}  // namespace

void DrawLinesAndTarget(const DrawingSurface& surface, uint32_t lineColour, uint32_t targetColour) {
  const float width = static_cast<float>(surface.drawingWidth);
  const float height = static_cast<float>(surface.height);
  const Point centre{width * kHalf, height * kHalf};

  PenP linePen(*surface.supplier, ColourFromWord(lineColour), LinePenWidth(surface.drawingWidth));
  PathP cross(*surface.supplier);
  cross->MoveTo({width * kHalf, 0.0f});
  cross->LineTo({width * kHalf, height});
  cross->MoveTo({0.0f, height * kHalf});
  cross->LineTo({width, height * kHalf});
  surface.canvas->StrokePath(linePen.get(), cross.get());

  PenP targetPen(*surface.supplier, ColourFromWord(targetColour), TargetPenWidth(surface.drawingWidth));
  StrokeCircle(surface, targetPen, centre, height * kOuterRadius);
  StrokeCircle(surface, targetPen, centre, height * kInnerRadius);
}
