// The target: a cross through the centre, edge to edge, and two circles.
#include "draw/canvas_colour.h"
#include "draw/layers.h"

namespace strobane {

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

void StrokeCircle(const DrawingCanvas& drawing, const PenP& pen, Point centre, float radius) {
  PathP circle(*drawing.supplier);
  circle->AddArc(centre, radius, kCircleStart, kCircleSweep);
  drawing.canvas->StrokePath(pen.get(), circle.get());
}

}  // namespace

void DrawLinesAndTarget(const DrawingCanvas& drawing, uint32_t lineColour, uint32_t targetColour) {
  const float width = static_cast<float>(drawing.drawingWidth);
  const float height = static_cast<float>(drawing.height);
  const Point centre{width * kHalf, height * kHalf};

  PenP linePen(*drawing.supplier, CanvasColourFromWord(lineColour), LinePenWidth(drawing.drawingWidth));
  PathP cross(*drawing.supplier);
  cross->MoveTo({width * kHalf, 0.0f});
  cross->LineTo({width * kHalf, height});
  cross->MoveTo({0.0f, height * kHalf});
  cross->LineTo({width, height * kHalf});
  drawing.canvas->StrokePath(linePen.get(), cross.get());

  PenP targetPen(*drawing.supplier, CanvasColourFromWord(targetColour),
                 FlooredPenWidth(drawing.drawingWidth, kTargetPenDivisor, kMinimumPenWidth));
  StrokeCircle(drawing, targetPen, centre, height * kOuterRadius);
  StrokeCircle(drawing, targetPen, centre, height * kInnerRadius);
}

}  // namespace strobane
