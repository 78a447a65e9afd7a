// The countdown numeral (artwork in the numeral placement) and the cue mark,
// an outlined circle near the top-right corner.
#include <iterator>

#include "abi/leader_settings.h"
#include "artwork/artwork_cache.h"
#include "draw/canvas_colour.h"
#include "draw/drawing_surface.h"
#include "draw/layers.h"

namespace strobane {

namespace {

using moxui::inkwell::PathP;
using moxui::inkwell::PenP;

constexpr float kCueMarkSize = 0.075f;       // size s as a fraction of the drawing width
constexpr float kCueMarkOffset = 1.5f;       // centre's distance from the right and top edges, in sizes
constexpr float kCueMarkRadius = 0.5f;       // radius in sizes
constexpr float kCueMarkPenDivisor = 75.0f;  // canvas units of drawing width per unit of pen width
constexpr double kMinimumCueMarkPen = 1.0;   // canvas units
constexpr float kCircleStart = 0.0f;         // degrees
constexpr float kCircleSweep = 360.0f;       // degrees

constexpr int32_t kFirstNumeral = 2;
constexpr const char* kNumeralNames[] = {"two", "three", "four", "five", "six", "seven", "eight"};
constexpr int32_t kLastNumeral = kFirstNumeral + static_cast<int32_t>(std::size(kNumeralNames)) - 1;

const char* NumeralName(int32_t numeral) {
  if (numeral < kFirstNumeral || numeral > kLastNumeral) return nullptr;
  return kNumeralNames[numeral - kFirstNumeral];
}

}  // namespace

int32_t DrawNumeral(const DrawingSurface& surface, const FrameServices& services, uint32_t numeralColour,
                    int32_t numeral) {
  return DrawArtwork(services, surface.frame, NumeralName(numeral), numeralColour, kPlacementNumeral);
}

void DrawCueMark(const DrawingCanvas& drawing) {
  const float width = static_cast<float>(drawing.drawingWidth);
  const float size = static_cast<float>(static_cast<int32_t>(width * kCueMarkSize));

  PathP circle(*drawing.supplier);
  circle->AddArc({width - kCueMarkOffset * size, kCueMarkOffset * size}, kCueMarkRadius * size, kCircleStart,
                 kCircleSweep);
  PenP pen(*drawing.supplier, CanvasColourFromWord(kNearWhite),
           FlooredPenWidth(drawing.drawingWidth, kCueMarkPenDivisor, kMinimumCueMarkPen));
  drawing.canvas->StrokePath(pen.get(), circle.get());
}

}  // namespace strobane
