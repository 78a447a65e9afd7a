// The sweep: the wipe-coloured wedge from 12 o'clock clockwise to the hand,
// edged in black.
#include <algorithm>
#include <cmath>

#include "abi/leader_settings.h"
#include "draw/canvas_colour.h"
#include "draw/layers.h"

namespace strobane {

namespace {

using moxui::inkwell::BrushP;
using moxui::inkwell::PathP;
using moxui::inkwell::PenP;
using moxui::inkwell::Point;

constexpr float kPenDivisor = 150.0f;     // canvas units of drawing width per unit of pen width
constexpr double kMinimumPenWidth = 1.0;  // canvas units
constexpr float kOutsideOffset = 2.0f;    // canvas units beyond the frame edges
constexpr float kHalf = 0.5f;             // centre as a fraction of width and height
constexpr int32_t kFillModeNonZero = 1;

constexpr double kPi = 3.14159265358979323846;
constexpr double kQuarterTurn = kPi / 2.0;     // radians: the hand starts straight up
constexpr double kTopRightCorner = kPi / 4.0;  // radians past which each corner is passed
constexpr double kBottomRightCorner = 3.0 * kPi / 4.0;
constexpr double kBottomLeftCorner = 5.0 * kPi / 4.0;
constexpr double kTopLeftCorner = 7.0 * kPi / 4.0;

}  // namespace

void DrawSweep(const DrawingCanvas& drawing, uint32_t wipeColour, double sweepAngle) {
  const int32_t width = drawing.drawingWidth;
  const int32_t height = drawing.height;
  const float right = static_cast<float>(width) + kOutsideOffset;
  const float bottom = static_cast<float>(height) + kOutsideOffset;
  const float left = -kOutsideOffset;
  const float top = -kOutsideOffset;
  const float centreX = static_cast<float>(width) * kHalf;
  const float centreY = static_cast<float>(height) * kHalf;
  const Point centre{centreX, centreY};

  PenP pen(*drawing.supplier, CanvasColourFromWord(kBlack), FlooredPenWidth(width, kPenDivisor, kMinimumPenWidth));
  BrushP brush(*drawing.supplier, CanvasColourFromWord(wipeColour));
  PathP path(*drawing.supplier);

  path->MoveTo(centre);
  path->LineTo({centreX, top});
  if (sweepAngle > kTopRightCorner) path->LineTo({right, top});
  if (sweepAngle > kBottomRightCorner) path->LineTo({right, bottom});
  if (sweepAngle > kBottomLeftCorner) path->LineTo({left, bottom});
  if (sweepAngle > kTopLeftCorner) path->LineTo({left, top});

  // The hand's end lies at least half a diagonal away, outside the frame.
  const double reach = static_cast<double>(std::max(width, height));
  const double handX = reach * std::cos(sweepAngle - kQuarterTurn) + static_cast<double>(centreX);
  const double handY = reach * std::sin(sweepAngle - kQuarterTurn) + static_cast<double>(centreY);
  path->LineTo({static_cast<float>(handX), static_cast<float>(handY)});
  path->LineTo(centre);

  drawing.canvas->FillPath(brush.get(), path.get(), kFillModeNonZero);
  drawing.canvas->StrokePath(pen.get(), path.get());
}

}  // namespace strobane
