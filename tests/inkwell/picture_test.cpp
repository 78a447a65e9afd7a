// PNG output, and one composite picture of everything the canvas draws,
// written for a person to look at.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>

#include "inkwell/canvas_fixture.h"
#include "inkwell/png_writer.h"

namespace inkwell_test {
namespace {

using moxui::inkwell::BrushP;
using moxui::inkwell::PathP;
using moxui::inkwell::PenP;
using moxui::inkwell::WriteBgrxPng;

// An unset and an empty variable both select the temporary directory. An existing directory is
// fine for create_directories, but a failure to create one throws and fails the test.
std::filesystem::path OutputDirectory() {
  const char* dir = std::getenv("STROBANE_TEST_OUTPUT");
  std::filesystem::path path =
      dir != nullptr && *dir != '\0' ? dir : std::filesystem::temp_directory_path() / "strobane-test-output";
  std::filesystem::create_directories(path);
  return path;
}

TEST(PngWriterTest, BottomUpRowsAreWrittenTopRowFirst) {
  // Set and At count rows from the top of the picture whatever the order in memory, which is why
  // the loop below can compare them with the PNG's rows directly.
  BgrxBuffer frame({3, 2, RowOrder::kBottomUp, 4});
  // The three marks sit unevenly and differ in colour, so a vertical flip, a mirrored row or
  // swapped channels each change some pixel.
  frame.Set(0, 0, {0, 0, 255, 0});
  frame.Set(2, 0, {255, 0, 0, 0});
  frame.Set(1, 1, {0, 255, 0, 0});
  const std::string file = (OutputDirectory() / "inkwell_png_writer.png").string();
  ASSERT_TRUE(WriteBgrxPng(file.c_str(), frame.FirstRow(), 3, 2, frame.RowBytes()));

  cairo_surface_t* read = cairo_image_surface_create_from_png(file.c_str());
  ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(read), 3);
  ASSERT_EQ(cairo_image_surface_get_height(read), 2);
  const uint8_t* data = cairo_image_surface_get_data(read);
  // Cairo chooses its own row length, which may exceed 3 * 4 bytes, so rows are stepped by its
  // stride.
  const int stride = cairo_image_surface_get_stride(read);
  for (int32_t y = 0; y < 2; ++y) {
    for (int32_t x = 0; x < 3; ++x) {
      const uint8_t* p = data + stride * y + 4 * x;
      // Cairo keeps pixels as native 32-bit words, so on a little-endian machine the bytes run
      // blue, green, red. The fourth byte is not colour and is replaced by the 0 the frame holds.
      EXPECT_EQ((Bgrx{p[0], p[1], p[2], 0}), frame.At(x, y)) << x << ", " << y;
    }
  }
  cairo_surface_destroy(read);

  EXPECT_FALSE(WriteBgrxPng(nullptr, frame.FirstRow(), 3, 2, frame.RowBytes()));
  EXPECT_FALSE(WriteBgrxPng(file.c_str(), nullptr, 3, 2, frame.RowBytes()));
  // Three pixels of four bytes need 12 bytes a row, so a row length of 8 must be refused.
  EXPECT_FALSE(WriteBgrxPng(file.c_str(), frame.FirstRow(), 3, 2, 8));
  EXPECT_FALSE(WriteBgrxPng("/nonexistent-directory/x.png", frame.FirstRow(), 3, 2, frame.RowBytes()));
}

class CompositePictureTest : public CanvasFixture {};

// A 720 x 486 bottom-up frame with pixel aspect 10/11, drawn 655 units wide:
// a wedge, a cross, two circles, a small image, text and an outlined mark.
TEST_F(CompositePictureTest, EverythingOnOneFrame) {
  constexpr int32_t kWidth = 720;
  constexpr int32_t kHeight = 486;
  constexpr float kAspect = 10.0f / 11.0f;
  // 720 pixels times 10/11 is 654.5 units, rounded up to 655 so that the drawing reaches the right
  // edge.
  constexpr float kDrawingWidth = 655;
  ASSERT_NE(Bind({kWidth, kHeight, RowOrder::kBottomUp}), nullptr);
  canvas().SetCanvasFlag(true);
  // Scales x by 1.1 and leaves y alone: x = 655 lands at pixel 720.5.
  canvas().SetTransform({{1 / kAspect, 0, 0, 0, 1, 0, 0, 0, 1}});
  const float cx = kDrawingWidth / 2;
  const float cy = kHeight / 2.0f;

  FillRect({0, 0, kDrawingWidth, kHeight}, {0.25f, 0.25f, 0.25f, 1});
  PathP wedge(supplier());
  // The wedge runs 2 units past the frame, so its 4 wide outline along the top, right and bottom
  // falls wholly outside and only the two edges from the centre show.
  wedge->MoveTo({cx, cy});
  wedge->LineTo({cx, -2});
  wedge->LineTo({kDrawingWidth + 2, -2});
  wedge->LineTo({kDrawingWidth + 2, kHeight + 2});
  wedge->LineTo({cx, cy});
  BrushP wipe(supplier(), {0.55f, 0.55f, 0.55f, 1});
  canvas().FillPath(wipe.get(), wedge.get(), 1);
  PenP outline(supplier(), {0, 0, 0, 1}, 4);
  canvas().StrokePath(outline.get(), wedge.get());

  PathP cross(supplier());
  cross->MoveTo({cx, 0});
  cross->LineTo({cx, static_cast<float>(kHeight)});
  // A second MoveTo begins a new subpath; with LineTo the two arms would be joined by a slanted
  // line.
  cross->MoveTo({0, cy});
  cross->LineTo({kDrawingWidth, cy});
  PenP line(supplier(), {0, 0, 0, 1}, kDrawingWidth / 400);
  canvas().StrokePath(line.get(), cross.get());
  PenP target(supplier(), {240 / 255.0f, 240 / 255.0f, 240 / 255.0f, 1}, 4);
  for (float radius : {0.45f * kHeight, 0.4f * kHeight}) {
    PathP circle(supplier());
    circle->AddArc({cx, cy}, radius, 0, 360);
    canvas().StrokePath(target.get(), circle.get());
  }

  // The tile is top-down while the frame is bottom-up, so the image check at the end also shows
  // that each keeps its own row order.
  BgrxBuffer tile({2, 2, RowOrder::kTopDown});
  tile.Set(0, 0, {0, 0, 255, 0});
  tile.Set(1, 0, {0, 255, 0, 0});
  tile.Set(0, 1, {255, 0, 0, 0});
  tile.Set(1, 1, {255, 255, 255, 0});
  // No owner is passed, so the tile's memory must outlast the image; being declared earlier, it is
  // destroyed later.
  moxui::inkwell::ImageP image(supplier().NewBufferImage(2, 2, tile.RowBytes(), 7, tile.FirstRow(), nullptr));
  // Each tile cell becomes 30 units wide. Pixel (30, 30), checked at the end, is at about x = 27.3
  // in canvas units, inside the first cell.
  canvas().DrawImage(image.get(), {20, 20, 80, 80});

  canvas().DrawText("Strobane 8", {cx, kHeight - 30.0f}, 28, {1, 0.8f, 0.2f, 1}, moxui::inkwell::TextAlign::kCenter,
                    true);
  // The cast drops the fraction: 655 * 0.075 is about 49.1, so s is 49 and the mark's radius 24.5.
  const float s = static_cast<float>(static_cast<int32_t>(kDrawingWidth * 0.075f));
  PathP mark(supplier());
  mark->AddArc({kDrawingWidth - 1.5f * s, 1.5f * s}, 0.5f * s, 0, 360);
  PenP markPen(supplier(), {240 / 255.0f, 240 / 255.0f, 240 / 255.0f, 1}, 8);
  canvas().StrokePath(markPen.get(), mark.get());

  const std::string file = (OutputDirectory() / "inkwell_composite.png").string();
  ASSERT_TRUE(WriteBgrxPng(file.c_str(), buffer().FirstRow(), kWidth, kHeight, buffer().RowBytes()));

  // The outer circle is round in canvas units, so 1.1 times wider in pixels.
  const auto ringPixel = [&](double degrees, double radius) {
    // Turns canvas units into pixels by dividing x alone by the aspect: 30 degrees on the outer
    // circle gives pixel (568, 352).
    const double a = degrees * std::numbers::pi / 180;
    return buffer().At(static_cast<int32_t>((cx + radius * std::cos(a)) / kAspect),
                       static_cast<int32_t>(cy + radius * std::sin(a)));
  };
  const double outer = 0.45 * kHeight;
  for (double degrees : {30.0, 150.0, 210.0, 330.0}) {
    EXPECT_EQ(ringPixel(degrees, outer).red, 240) << "on the ring at " << degrees;
    // The stroke reaches only 2 units beyond its radius, so 6 units further out is clear of it.
    EXPECT_NE(ringPixel(degrees, outer + 6).red, 240) << "beyond the ring at " << degrees;
  }
  // The wedge covers the right half; the left half keeps the background.
  EXPECT_EQ(buffer().At(600, 150).red, 140);
  // Colours are stored as the nearest of 255 levels: 0.25 gives 63.75, stored as 64, and the
  // wedge's 0.55 gives 140.25, stored as 140.
  EXPECT_EQ(buffer().At(120, 150).red, 64);
  // The image's top-left cell is red, in the picture's top-left corner.
  EXPECT_EQ(buffer().At(30, 30), (Bgrx{0, 0, 255, 0}));
}

}  // namespace
}  // namespace inkwell_test
