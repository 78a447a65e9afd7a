// The drawing layers above the background. Each takes the surface and its
// inputs and only draws.
#pragma once
#include <cstdint>

struct DrawingSurface;

void DrawSweep(const DrawingSurface& surface, uint32_t wipeColour, double sweepAngle);
void DrawLinesAndTarget(const DrawingSurface& surface, uint32_t lineColour, uint32_t targetColour);
// The result of the artwork path: 0 when drawn.
int32_t DrawNumeral(const DrawingSurface& surface, uint32_t numeralColour, int32_t numeral);
void DrawCueMark(const DrawingSurface& surface);
