// Painting a laid-out dialog: every control where the layout put it.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "dialog_test_support.h"
#include "inkwell/colour.h"
#include "toolkit/dialog_painter.h"
#include "toolkit/layout.h"
#include "toolkit/loom_builder.h"
#include "toolkit/loom_script.h"

namespace {

using moxui::inkwell::ColorRGBA;

// The folder comes from STROBANE_TEST_OUTPUT, or is /tmp when that variable is unset. It is
// created first, parents included, so a caller can write to the returned path at once; a folder
// that already exists is left as it is.
std::string OutputPath(const std::string& name) {
  const char* folder = std::getenv("STROBANE_TEST_OUTPUT");
  std::string path = folder != nullptr ? folder : "/tmp";
  std::filesystem::create_directories(path);
  return path + "/" + name;
}

// Bounds are in the view's coordinates, without the title bar. The node is used unchecked, so id
// has to name a control that the script builds.
moxui::UI_Rect Bounds(const toolkit_test::SmallDialog& dialog, const char* id) {
  moxui::UI_Rect r;
  dialog.GetUINodePtr(id, true)->GetBounds(&r);
  return r;
}

// Takes a point in view coordinates and moves it down by the title bar, which the painted picture
// has above the view. Fractions are cut off, not rounded. To sample the title bar itself, call
// PixelAt directly.
uint32_t At(const moxui::DialogPicture& picture, float x, float y) {
  return picture.PixelAt(static_cast<int32_t>(x), static_cast<int32_t>(y + moxui::kTitleBarHeight));
}

TEST(DialogPainter, PaintsTitleSwatchCheckBoxAndPicture) {
  // The dialog is handed this raw pointer, so the supplier is declared first and destroyed last.
  std::unique_ptr<moxui::inkwell::SupplierInterface> supplier(moxui::inkwell::NewOSSupplier());
  toolkit_test::SmallDialog dialog(supplier.get(), nullptr);
  dialog.Run(toolkit_test::kSmallDialogScript, true);

  auto swatch = dialog.GetUINodePtr("swatch", true);
  // Casting to a reference makes a control of the wrong type throw std::bad_cast here, before any
  // pixel is compared.
  dynamic_cast<moxui::UI_Swatch&>(*swatch).SetValue(
      moxui::UI_Swatch::ColorRef::Adopt(new moxui::inkwell::UnManagedRGBA(ColorRGBA{1.0f, 0.0f, 0.0f, 1.0f})));
  auto box = dialog.GetUINodePtr("box", true);
  dynamic_cast<moxui::UI_Checkbox&>(*box).SetValue(moxui::kCheckboxChecked);

  // An 80 x 40 picture: left half blue, right half green, top row first.
  const moxui::UI_Rect picture = Bounds(dialog, "picture");
  // The samples further down count on the picture being shown at its own size: x + 10 falls in the
  // blue half and x + 70 in the green one, which starts at 40.
  ASSERT_EQ(picture.width, 80);
  ASSERT_EQ(picture.height, 40);
  std::vector<uint8_t> pixels(80 * 40 * 4, 0);
  for (int y = 0; y < 40; ++y) {
    // Bytes run blue, green, red, unused, so offset 0 is blue and offset 1 green. Pixel (40, 0)
    // sets byte 161.
    for (int x = 0; x < 80; ++x) pixels[(y * 80 + x) * 4 + (x < 40 ? 0 : 1)] = 255;
  }
  // A row is 80 pixels of 4 bytes, hence 320.
  moxui::inkwell::ImageP image(
      supplier->NewBufferImage(80, 40, 320, moxui::inkwell::kPixelFormatBGRX, pixels.data(), nullptr));
  auto control = dialog.GetUINodePtr("picture", true);
  // The function holds image by reference, so image must stay alive for as long as the control may
  // ask for its picture.
  dynamic_cast<moxui::UI_StaticImage&>(*control).SetImageSupplyFunction(
      boost::make_shared<moxui::PictureFunction>(moxui::MessageFunctionAdapter<moxui::UI_PictureSupplyMessage>(
          [&image](moxui::UI_PictureSupplyMessage* m) { m->SetImage(image.get()); })));

  const moxui::DialogPicture painted = moxui::PaintDialog(*dialog.GetView(), *supplier);
  const moxui::UI_Rect& view = dialog.GetView()->Frame();
  EXPECT_EQ(painted.width, static_cast<int32_t>(view.width));
  EXPECT_EQ(painted.height, static_cast<int32_t>(view.height + moxui::kTitleBarHeight));
  ASSERT_TRUE(moxui::WriteDialogPng(painted, OutputPath("toolkit-small-dialog.png")));

  const moxui::UI_Rect s = Bounds(dialog, "swatch");
  EXPECT_EQ(At(painted, s.x + s.width / 2, s.y + s.height / 2), 0xFF0000u);
  EXPECT_EQ(At(painted, picture.x + 10, picture.y + 20), 0x0000FFu);
  EXPECT_EQ(At(painted, picture.x + 70, picture.y + 20), 0x00FF00u);
  EXPECT_EQ(painted.PixelAt(2, 2), 0x3A3F4Au) << "title bar";
  EXPECT_EQ(At(painted, view.width - 2, view.height - 2), 0xECECECu) << "window background";
  // The tick darkens the middle of the box; the box's face is near white.
  const moxui::UI_Rect b = Bounds(dialog, "box");
  // The box is taken to be 14 units high and centred in the control's height: in a control 20 high
  // it starts 3 below the top.
  const float boxTop = b.y + (b.height - 14) / 2;
  // Only the lowest byte, blue, is compared, against a threshold, so the exact shade of the tick
  // doesn't matter. The second point lies beside the tick, on the face.
  EXPECT_LT(At(painted, b.x + 6, boxTop + 10) & 0xFF, 0x80u);
  EXPECT_GT(At(painted, b.x + 11, boxTop + 11) & 0xFF, 0xE0u);
  // The accept button is blue, the cancel button near white.
  const moxui::UI_Rect ok = Bounds(dialog, "okButton");
  const moxui::UI_Rect cancel = Bounds(dialog, "cancelButton");
  EXPECT_EQ(At(painted, ok.x + 3, ok.y + 3), 0x2F6FD0u);
  EXPECT_EQ(At(painted, cancel.x + 3, cancel.y + 3), 0xFCFCFCu);
  EXPECT_LT(ok.x, cancel.x);
}

TEST(DialogPainter, APictureItCannotHoldIsRefusedWithItsSize) {
  struct Case {
    const char* sizes;  // properties of the view
    const char* message;
  };
  // The title bar adds 26 to the height, so 32742 becomes 32768, one more than the limit of 32767.
  // The last width is far beyond what an int32_t can hold, and its message is matched by wording
  // instead of by size.
  const Case cases[] = {
      {"minWidth = 40000", "40000 x 26 pixels"},
      {"minHeight = 32742", "0 x 32768 pixels"},
      {"minWidth = 1000000000000000000000000000000", "cannot be painted"},
  };
  std::unique_ptr<moxui::inkwell::SupplierInterface> supplier(moxui::inkwell::NewOSSupplier());
  for (const Case& c : cases) {
    const std::string script = std::string("layout A { view mox_dialog { ") + c.sizes + " } }";
    const auto document = moxloom::ParseLoomText(script);
    const auto view = moxloom::BuildLoomView(document.layouts.front().view);
    moxloom::ComputeLayout(*view, moxloom::FixedTextMetrics(7, 16));
    try {
      moxui::PaintDialog(*view, *supplier);
      // Reached only if nothing was thrown. It records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << c.sizes << ": painted";
    } catch (const std::length_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.sizes << ": " << error.what();
      EXPECT_NE(std::string(error.what()).find("at most 32767"), std::string::npos) << error.what();
    }
  }
}

}  // namespace
