/*
 * Paints one planned frame from the bottom layer up. DrawFrame checks the size and binds the frame
 * to a canvas, then DrawLayers runs the steps the plan asks for. Later steps paint over earlier
 * ones, so their order decides what stays visible.
 */
#include "draw/frame_layers.h"

#include "abi/frame_plan.h"
#include "abi/leader_settings.h"
#include "abi/selectors.h"
#include "artwork/artwork_cache.h"
#include "draw/drawing_surface.h"
#include "draw/layers.h"

namespace strobane {

int32_t DrawLayers(const DrawingSurface& surface, const FrameServices& services, const FramePlan& plan,
                   const LeaderSettings& settings) {
  // The fill goes to the frame itself and not through the canvas, and it must come first because
  // it would cover any other layer.
  tpixFillRect(surface.frame, nullptr, plan.background);
  if (plan.drawSweep) DrawSweep(surface.drawing, settings.wipeColour, plan.sweepAngle);
  if (plan.drawLinesAndTarget) DrawLinesAndTarget(surface.drawing, settings.lineColour, settings.targetColour);
  if (plan.drawNumeral) {
    // A nonzero result returns here, so the artwork and the cue mark are skipped as well.
    if (const int32_t result = DrawNumeral(surface, services, settings.numeralColour, plan.numeral)) return result;
  }
  if (plan.artworkName != nullptr) {
    if (const int32_t result =
            DrawArtwork(services, surface.frame, plan.artworkName, plan.artworkColour, kPlacementWholeFrame))
      return result;
  }
  if (plan.drawCueMark) DrawCueMark(surface.drawing);
  return resultOK;
}

int32_t DrawFrame(const FrameServices& services, const FramePlan& plan, const LeaderSettings& settings,
                  TPixHandle frame) {
  // Taken as differences, so a frame whose bounds do not start at 0 is measured correctly.
  const int32_t width = frame->bounds.right - frame->bounds.left;
  const int32_t height = frame->bounds.bottom - frame->bounds.top;
  // An empty frame has nothing to draw into.
  if (width <= 0 || height <= 0) return resultOK;
  // Holds the pixel lock until this function returns, so it covers all the layers.
  const ScopedDrawingSurface binding(frame);
  // Nothing has been drawn at this point, not even the background.
  if (!binding.complete()) return resultDrawFailed;
  return DrawLayers(binding.surface(), services, plan, settings);
}

}  // namespace strobane
