// The drawing layers above the background. The sweep, the target and the cue
// mark only draw on the canvas; the numeral goes through the artwork path.
#pragma once
#include <cstdint>

#include "abi/frame_services.h"
#include "draw/drawing_canvas.h"

namespace strobane {

struct DrawingSurface;

void DrawSweep(const DrawingCanvas& canvas, uint32_t wipeColour, double sweepAngle);
void DrawLinesAndTarget(const DrawingCanvas& canvas, uint32_t lineColour, uint32_t targetColour);
// The result of the artwork path: 0 when drawn.
int32_t DrawNumeral(const DrawingSurface& surface, const FrameServices& services, uint32_t numeralColour,
                    int32_t numeral);
void DrawCueMark(const DrawingCanvas& canvas);

}  // namespace strobane
