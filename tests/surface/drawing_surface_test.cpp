// Binding a frame to a canvas: sizes, pixel aspect, row order, background.
#include <gtest/gtest.h>

#include "draw/drawing_surface.h"
#include "entry/leader_settings.h"
#include "entry/selectors.h"
#include "support/test_host.h"
#include "timeline/frame_plan.h"

namespace {

using strobane::test::FrameHolder;
using strobane::test::HostFixture;
using strobane::test::PixelAt;

class DrawingSurfaceTest : public HostFixture {};

TEST_F(DrawingSurfaceTest, DrawingWidthFollowsThePixelAspect) {
  struct Case {
    int32_t width;
    uint32_t aspect;
    int32_t drawingWidth;
  };
  const Case cases[] = {{720, TPIX_ASPECT(10, 11), 655}, {720, TPIX_ASPECT(1, 1), 720},
                        {720, TPIX_ASPECT(3, 0), 720},   {1440, TPIX_ASPECT(4, 3), 1920},
                        {720, TPIX_ASPECT(40, 33), 873}, {1, TPIX_ASPECT(1, 2), 1}};
  for (const Case& c : cases) {
    FrameHolder frame(c.width, 16, c.aspect);
    ScopedDrawingSurface binding(frame.get());
    ASSERT_TRUE(binding.complete());
    EXPECT_EQ(binding.surface().drawingWidth, c.drawingWidth) << c.width << " aspect " << std::hex << c.aspect;
    EXPECT_EQ(binding.surface().pixelWidth, c.width);
  }
}

TEST_F(DrawingSurfaceTest, BoundsAwayFromTheOriginGiveTheirSize) {
  const TRect bounds{10, 20, 730, 500};
  FrameHolder frame(tpixNew(&bounds));
  ScopedDrawingSurface binding(frame.get());
  ASSERT_TRUE(binding.complete());
  EXPECT_EQ(binding.surface().pixelWidth, 720);
  EXPECT_EQ(binding.surface().height, 480);
}

TEST_F(DrawingSurfaceTest, CanvasRowZeroIsThePicturesTop) {
  FrameHolder frame(40, 30);
  tpixFillRect(frame.get(), nullptr, 0x000000);
  {
    ScopedDrawingSurface binding(frame.get());
    ASSERT_TRUE(binding.complete());
    const DrawingSurface& surface = binding.surface();
    moxui::inkwell::BrushP brush(*surface.supplier, ColourFromWord(0x0000FF));
    moxui::inkwell::PathP path(*surface.supplier);
    path->AddRect({0, 0, 40, 3});
    surface.canvas->FillPath(brush.get(), path.get(), 1);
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
  FrameHolder frame(720, 20, TPIX_ASPECT(10, 11));
  tpixFillRect(frame.get(), nullptr, 0x000000);
  {
    ScopedDrawingSurface binding(frame.get());
    ASSERT_TRUE(binding.complete());
    const DrawingSurface& surface = binding.surface();
    moxui::inkwell::BrushP brush(*surface.supplier, ColourFromWord(0xFFFFFF));
    moxui::inkwell::PathP path(*surface.supplier);
    path->AddRect({0, 0, 327.5f, 20});  // half of the drawing width
    surface.canvas->FillPath(brush.get(), path.get(), 1);
  }
  EXPECT_EQ(PixelAt(frame.get(), 355, 10), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(frame.get(), 364, 10), 0x000000u);
}

TEST_F(DrawingSurfaceTest, PlanWithNothingSetIsTheBackgroundAlone) {
  LeaderSettings settings;
  FillDefaultSettings(settings);
  FramePlan plan = StartingPlan(settings);
  plan.background = 0x0000FF;
  FrameHolder frame(50, 40);
  ASSERT_EQ(DrawFrame(tpixHostStdParams(), plan, settings, frame.get()), resultOK);
  for (int y = 0; y < 40; y += 3)
    for (int x = 0; x < 50; x += 7) ASSERT_EQ(PixelAt(frame.get(), x, y), 0xFF0000u) << x << "," << y;
}

TEST(ColourFromWord, RedIsByteZero) {
  const auto c = ColourFromWord(0x80FF00u | 0xAB000000u);
  EXPECT_FLOAT_EQ(c.red, 0.0f);
  EXPECT_FLOAT_EQ(c.green, 1.0f);
  EXPECT_FLOAT_EQ(c.blue, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(c.alpha, 1.0f);
}

}  // namespace
