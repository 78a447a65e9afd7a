// Binding a frame to a canvas: sizes, pixel aspect, row order, background.
#include <gtest/gtest.h>

#include "abi/leader_settings.h"
#include "abi/selectors.h"
#include "draw/canvas_colour.h"
#include "draw/drawing_surface.h"
#include "draw/frame_layers.h"
#include "frames/tpix_buffer.h"
#include "gdi/gdi_test_hooks.h"
#include "support/test_host.h"
#include "timeline/leader_timeline.h"

using namespace strobane;

namespace {

using strobane::test::HostFixture;
using strobane::test::NewTestFrame;
using strobane::test::PixelAt;
using strobane::test::TestServices;

class DrawingSurfaceTest : public HostFixture {};

TEST_F(DrawingSurfaceTest, DrawingWidthFollowsThePixelAspect) {
  struct Case {
    int32_t width;
    uint32_t aspect;
    int32_t drawingWidth;
  };
  const Case cases[] = {{720, TPIX_ASPECT(10, 11), 655},
                        {720, TPIX_ASPECT(1, 1), 720},
                        {720, TPIX_ASPECT(3, 0), 720},
                        {1440, TPIX_ASPECT(4, 3), 1920},
                        {720, TPIX_ASPECT(40, 33), 873},
                        {1, TPIX_ASPECT(1, 2), 1},
                        // 13 x 15/26 is 7.5: in single precision W x aspect + 0.5 is 8, in
                        // double precision (either operand widened) it falls just short.
                        {13, TPIX_ASPECT(15, 26), 8},
                        // 3 x 5/6 rounds to 2.5 in single precision; widening the
                        // single-precision aspect to double gives 2.49999994.
                        {3, TPIX_ASPECT(5, 6), 3}};
  for (const Case& c : cases) {
    TPixReference frame = NewTestFrame(c.width, 16, c.aspect);
    ScopedDrawingSurface binding(frame.get());
    ASSERT_TRUE(binding.complete());
    EXPECT_EQ(binding.surface().drawing.drawingWidth, c.drawingWidth) << c.width << " aspect " << std::hex << c.aspect;
    EXPECT_EQ(binding.surface().pixelWidth, c.width);
  }
}

TEST_F(DrawingSurfaceTest, DrawingWidthStaysInTheCanvasRange) {
  struct Case {
    int32_t width;
    uint32_t aspect;
    int32_t drawingWidth;
  };
  // 40000 x 65535 is past 2^31: without the clamp the conversion is
  // undefined. (A canvas that wide cannot be made; the width is worked out
  // before the canvas is asked for.)
  const Case cases[] = {{40000, TPIX_ASPECT(65535, 1), kMaxDrawingWidth},
                        {32767, TPIX_ASPECT(65535, 1), kMaxDrawingWidth},
                        {128, TPIX_ASPECT(65535, 1), 128 * 65535},
                        {720, TPIX_ASPECT(0, 7), 0}};
  for (const Case& c : cases) {
    TPixReference frame = NewTestFrame(c.width, 1, c.aspect);
    ScopedDrawingSurface binding(frame.get());
    EXPECT_EQ(binding.surface().drawing.drawingWidth, c.drawingWidth) << c.width << " aspect " << std::hex << c.aspect;
  }
}

TEST_F(DrawingSurfaceTest, BoundsAwayFromTheOriginGiveTheirSize) {
  const TRect bounds{10, 20, 730, 500};
  TPixReference frame(tpixNew(&bounds));
  ScopedDrawingSurface binding(frame.get());
  ASSERT_TRUE(binding.complete());
  EXPECT_EQ(binding.surface().pixelWidth, 720);
  EXPECT_EQ(binding.surface().drawing.height, 480);
}

TEST_F(DrawingSurfaceTest, BoundsAwayFromTheOriginDrawAsIfTheyStartedThere) {
  LeaderSettings settings;
  FillDefaultSettings(settings);
  FramePlan plan = StartingPlan(settings);
  plan.drawSweep = 1;
  plan.sweepAngle = 2.0;
  plan.drawLinesAndTarget = 1;
  TPixReference atOrigin = NewTestFrame(160, 120);
  const TRect away{10, 20, 170, 140};
  TPixReference moved(tpixNew(&away));
  ASSERT_EQ(DrawFrame(TestServices(), plan, settings, atOrigin.get()), resultOK);
  ASSERT_EQ(DrawFrame(TestServices(), plan, settings, moved.get()), resultOK);
  EXPECT_EQ(strobane::test::ColourChecksum(moved.get()), strobane::test::ColourChecksum(atOrigin.get()));
}

TEST_F(DrawingSurfaceTest, CanvasRowZeroIsThePicturesTop) {
  TPixReference frame = NewTestFrame(40, 30);
  tpixFillRect(frame.get(), nullptr, 0x000000);
  {
    ScopedDrawingSurface binding(frame.get());
    ASSERT_TRUE(binding.complete());
    const DrawingSurface& surface = binding.surface();
    moxui::inkwell::BrushP brush(*surface.drawing.supplier, CanvasColourFromWord(0x0000FF));
    moxui::inkwell::PathP path(*surface.drawing.supplier);
    path->AddRect({0, 0, 40, 3});
    surface.drawing.canvas->FillPath(brush.get(), path.get(), 1);
  }
  // Pure red in the top three picture rows, which are the last rows in memory.
  EXPECT_EQ(PixelAt(frame.get(), 20, 0), 0xFF0000u);
  EXPECT_EQ(PixelAt(frame.get(), 20, 2), 0xFF0000u);
  EXPECT_EQ(PixelAt(frame.get(), 20, 3), 0x000000u);
  const auto* lastRow = static_cast<const uint8_t*>(frame.get()->pixels) + frame.get()->rowbytes * 29;
  EXPECT_EQ(lastRow[2], 0xFF);
  EXPECT_EQ(lastRow[0], 0x00);
}

TEST_F(DrawingSurfaceTest, NonSquarePixelsScaleCanvasUnitsOntoTheFrame) {
  TPixReference frame = NewTestFrame(720, 20, TPIX_ASPECT(10, 11));
  tpixFillRect(frame.get(), nullptr, 0x000000);
  {
    ScopedDrawingSurface binding(frame.get());
    ASSERT_TRUE(binding.complete());
    const DrawingSurface& surface = binding.surface();
    moxui::inkwell::BrushP brush(*surface.drawing.supplier, CanvasColourFromWord(0xFFFFFF));
    moxui::inkwell::PathP path(*surface.drawing.supplier);
    path->AddRect({0, 0, 327.5f, 20});  // half of the drawing width
    surface.drawing.canvas->FillPath(brush.get(), path.get(), 1);
  }
  EXPECT_EQ(PixelAt(frame.get(), 355, 10), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(frame.get(), 364, 10), 0x000000u);
}

TEST_F(DrawingSurfaceTest, PlanWithNothingSetIsTheBackgroundAlone) {
  LeaderSettings settings;
  FillDefaultSettings(settings);
  FramePlan plan = StartingPlan(settings);
  plan.background = 0x0000FF;
  TPixReference frame = NewTestFrame(50, 40);
  ASSERT_EQ(DrawFrame(TestServices(), plan, settings, frame.get()), resultOK);
  for (int y = 0; y < 40; y += 3)
    for (int x = 0; x < 50; x += 7) ASSERT_EQ(PixelAt(frame.get(), x, y), 0xFF0000u) << x << "," << y;
}

// The artwork's scratch canvas cannot be made: 4, the background stays
// drawn, and every GDI object and the frame's lock are given back.
TEST_F(DrawingSurfaceTest, ArtworkWithoutAScratchCanvasFailsAndReleasesWhatItHad) {
  struct Case {
    const char* what;
    void(WINAPI* arm)(DWORD);
  };
  const Case cases[] = {{"no device context", GdiTestFailNthCompatibleDC},
                        {"no scratch bitmap", GdiTestFailNthCreateBitmap}};
  LeaderSettings settings;
  FillDefaultSettings(settings);
  FramePlan plan = StartingPlan(settings);
  plan.background = 0x0000FF;
  plan.artworkName = "head";
  for (const Case& c : cases) {
    TPixReference frame = NewTestFrame(40, 30);
    tpixFillRect(frame.get(), nullptr, 0x00FF00);
    tpixResetCounters();
    const DWORD live = GdiTestLiveObjectCount();
    c.arm(1);
    const int32_t result = DrawFrame(TestServices(), plan, settings, frame.get());
    c.arm(0);
    EXPECT_EQ(result, resultDrawFailed) << c.what;
    EXPECT_EQ(Counters().fills, 1) << c.what;
    EXPECT_EQ(Counters().cacheAdds, 0) << c.what << ": no mask kept";
    EXPECT_EQ(PixelAt(frame.get(), 20, 15), 0xFF0000u) << c.what;
    EXPECT_EQ(GdiTestLiveObjectCount(), live) << c.what;
    EXPECT_EQ(tpix::BufferOf(frame.get())->locks.load(), 0) << c.what;
    EXPECT_EQ(tpixLiveCount(), 1) << c.what << ": the mask buffer is gone";
  }
}

// A failing numeral step ends the drawing: background, sweep and lines are in
// the frame, the artwork and the cue mark are not, and its code is returned.
TEST_F(DrawingSurfaceTest, NumeralFailureKeepsTheEarlierLayersAndSkipsTheLater) {
  LeaderSettings settings;
  FillDefaultSettings(settings);
  settings.wipeColour = 0xFF0000;  // blue
  settings.lineColour = 0x0000FF;  // red
  settings.targetColour = 0xFFFF00;
  FramePlan plan = StartingPlan(settings);
  plan.background = 0x00FF00;  // green
  plan.drawSweep = 1;
  plan.sweepAngle = 3.141592653589793;  // the right half of the frame
  plan.drawLinesAndTarget = 1;
  plan.drawNumeral = 1;
  plan.numeral = 5;
  plan.artworkName = "cf";
  plan.drawCueMark = 1;
  // 800 x 600: line pen 2, target circles of radius 240 and 270 about
  // (400, 300), cue mark of radius 30 about (710, 90) with a pen of 10.
  TPixReference frame = NewTestFrame(800, 600);
  tpixResetCounters();
  tpixFailNthCreation(1);  // the numeral's mask buffer
  EXPECT_EQ(DrawFrame(TestServices(), plan, settings, frame.get()), resultDrawFailed);
  tpixFailNthCreation(0);
  const TPixCounters c = Counters();
  EXPECT_EQ(c.fills, 1);
  EXPECT_EQ(c.cacheFinds, 1) << "only the numeral looked for a mask";
  EXPECT_EQ(PixelAt(frame.get(), 40, 40), 0x00FF00u) << "background";
  EXPECT_EQ(PixelAt(frame.get(), 760, 560), 0x0000FFu) << "sweep";
  EXPECT_EQ(PixelAt(frame.get(), 40, 299), 0xFF0000u) << "horizontal line";
  EXPECT_EQ(PixelAt(frame.get(), 740, 90), 0x0000FFu) << "the cue mark was drawn";
  EXPECT_EQ(tpix::BufferOf(frame.get())->locks.load(), 0);
}

TEST(CanvasColourFromWord, RedIsByteZero) {
  const auto c = CanvasColourFromWord(0x80FF00u | 0xAB000000u);
  EXPECT_FLOAT_EQ(c.red, 0.0f);
  EXPECT_FLOAT_EQ(c.green, 1.0f);
  EXPECT_FLOAT_EQ(c.blue, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(c.alpha, 1.0f);
}

}  // namespace
