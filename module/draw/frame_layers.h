// The layers of one leader frame, bottom to top.
#pragma once
#include <cstdint>

#include "abi/frame_services.h"
#include "frames/tpix.h"

struct FramePlan;
struct LeaderSettings;

namespace strobane {

struct DrawingSurface;

// Background, sweep, lines and target, numeral, artwork, cue mark, each as
// the plan asks. A failing numeral or artwork step ends the frame with its
// code; the layers below it stay drawn.
int32_t DrawLayers(const DrawingSurface& surface, const FrameServices& services, const FramePlan& plan,
                   const LeaderSettings& settings);

// Draws the plan into the frame: 0, resultDrawFailed when the surface cannot
// be built, or the numeral or artwork step's own code.
int32_t DrawFrame(const FrameServices& services, const FramePlan& plan, const LeaderSettings& settings,
                  TPixHandle frame);

}  // namespace strobane
