// The preview: the frame at 7.6 s at the control's size, top row first, its
// memory kept across refreshes; and the whole dialog as a picture.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>

#include "core/memory_recycler.h"
#include "requests/frame_request.h"
#include "setup_dialog_support.h"
#include "toolkit/dialog_painter.h"

using namespace strobane;

namespace {

using dialog_test::DefaultSettings;
using dialog_test::RunWithActions;
using moxcore::utility::MemoryRecycler;
using moxui::ScriptedAction;
using moxui::UI_DialogViewContainer;
using strobane::test::NewTestFrame;
using strobane::test::TestServices;

class Preview : public strobane::test::HostFixture {
 protected:
  void TearDown() override {
    // Set back before anything else, since TearDown also runs after a failed ASSERT and a failure
    // armed by one test must not reach the next.
    MemoryRecycler::FailNthAllocation(0);
    EXPECT_EQ(MemoryRecycler::GetCounters().outstanding, outstandingAtStart_) << "preview memory not returned";
    HostFixture::TearDown();
  }
  int64_t outstandingAtStart_ = MemoryRecycler::GetCounters().outstanding;
};

// The reference belongs to the dialog's view tree, so use it inside an action and do not keep it
// beyond the run.
moxui::UI_StaticImage& PreviewControl(UI_DialogViewContainer& dialog) {
  return dialog_test::ControlIn<moxui::UI_StaticImage>(dialog, "previewimage");
}

// What the preview shows at one moment.
struct Shown {
  // The image and memory addresses serve for comparing identity and must not be followed later, as
  // a refresh or the end of the run may have released what they point to. The pixels are copied
  // for that reason.
  const moxui::inkwell::ImageInterface* image = nullptr;
  const void* memory = nullptr;
  int32_t width = 0, height = 0, rowBytes = 0;
  std::vector<uint8_t> pixels;
};

// The action fills the caller's object through a reference when the script reaches it, so that
// object must outlive the run.
ScriptedAction Look(Shown& shown) {
  return ScriptedAction::Inspect([&shown](UI_DialogViewContainer& dialog) {
    // The local reference keeps the image alive while its rows are copied and is dropped when the
    // action ends, so looking does not prolong the picture's life.
    const moxui::inkwell::ImageP image = PreviewControl(dialog).RequestImage();
    // Everything is cleared first, so without a picture the result is a null image and no pixels,
    // not leftovers of an earlier look.
    shown = Shown{};
    if (!image) return;
    shown.image = image.get();
    shown.memory = image->FirstRow();
    shown.width = image->Width();
    shown.height = image->Height();
    shown.rowBytes = image->RowBytes();
    const auto* first = static_cast<const uint8_t*>(image->FirstRow());
    // The copy takes whole rows: 1320 * 228 = 300960 bytes at the minimum size.
    shown.pixels.assign(first, first + static_cast<size_t>(shown.rowBytes) * shown.height);
  });
}

ScriptedAction ResizePreview(float width, float height) {
  // Width and height are captured by value because this function has returned long before the
  // action runs. The new frame shows in the picture only after a refresh, which the tests bring
  // about by operating a swatch.
  return ScriptedAction::Inspect([=](UI_DialogViewContainer& dialog) {
    moxui::UI_Rect frame;
    PreviewControl(dialog).GetBounds(&frame);
    PreviewControl(dialog).SetFrame({frame.x, frame.y, width, height});
  });
}

// The frame at 228/30 s drawn straight through the frame path.
void DrawReference(const LeaderSettings& settings, TPixReference& frame) {
  FrameRequest request{};
  request.destination = frame.get()->pixels;
  request.frame = frame.get();
  // 228 / 30 = 7.6 seconds, the moment the preview shows.
  request.frameTime = 228;
  request.timeScale = 30;
  // A fatal assertion needs a void function and leaves just this helper, so after a failure the
  // calling test goes on with the frame as it is.
  ASSERT_EQ(RequestFrame(TestServices(), &request, &settings), resultOK);
}

TEST_F(Preview, AtTheMinimumSizeItIsTheFrameAt7_6SecondsTopRowFirst) {
  LeaderSettings settings = DefaultSettings();
  Shown shown;
  const auto run = RunWithActions(&settings, {Look(shown), ScriptedAction::Operate("okButton")});
  ASSERT_EQ(run.result, resultOK);
  ASSERT_NE(shown.image, nullptr);
  EXPECT_EQ(shown.width, 330);
  EXPECT_EQ(shown.height, 228);
  EXPECT_EQ(shown.rowBytes, 1320);
  EXPECT_EQ(shown.pixels.size(), 300960u);

  TPixReference reference = NewTestFrame(330, 228);
  DrawReference(settings, reference);
  size_t differing = 0;
  // Counts mismatches against the reference turned upside down, where row 0 is held against row
  // 227.
  size_t flippedDiffering = 0;
  for (int32_t y = 0; y < 228; ++y) {
    for (int32_t x = 0; x < 330; ++x) {
      const uint8_t* p = shown.pixels.data() + y * 1320 + x * 4;
      // The bytes lie as blue, green, red and a fourth that is left out, so bytes 10 20 30 in hex
      // give 0x302010, the form PixelAt is compared in.
      const uint32_t colour = (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
      differing += colour != strobane::test::PixelAt(reference.get(), x, y);
      flippedDiffering += colour != strobane::test::PixelAt(reference.get(), x, 227 - y);
    }
  }
  EXPECT_EQ(differing, 0u);
  // Without this a picture with its rows reversed could pass the check above whenever the frame
  // looks alike both ways up. Over 1000 of the 75240 pixels must differ when flipped.
  EXPECT_GT(flippedDiffering, 1000u) << "the picture is nearly symmetric: the row order test has no teeth";
  EXPECT_TRUE(strobane::test::WriteFramePng(reference.get(), strobane::test::OutputPath("preview-frame.png")));
}

TEST_F(Preview, MemoryIsReusedForASmallerControlAndReplacedForALargerOne) {
  LeaderSettings settings = DefaultSettings();
  Shown first, smaller, larger;
  int64_t allocationsBeforeLarger = 0;
  // Operating a swatch and keeping its colour refreshes the preview without changing the settings,
  // so the size is the one thing that varies.
  const auto keep = [] { return ScriptedAction::KeepColour(); };
  RunWithActions(&settings, {Look(first), ResizePreview(200, 100), ScriptedAction::Operate("wipeSwatch"), keep(),
                             Look(smaller), ScriptedAction::Inspect([&](UI_DialogViewContainer&) {
                               allocationsBeforeLarger = MemoryRecycler::GetCounters().allocations;
                             }),
                             ResizePreview(400, 300), ScriptedAction::Operate("wipeSwatch"), keep(), Look(larger),
                             ScriptedAction::Operate("okButton")});
  // 200 * 100 * 4 = 80000 bytes fit into the 300960 already held, so the address stays. 400 * 300
  // * 4 = 480000 do not, which costs exactly one allocation.
  EXPECT_EQ(smaller.memory, first.memory);
  EXPECT_EQ(smaller.width, 200);
  EXPECT_EQ(smaller.height, 100);
  EXPECT_EQ(smaller.rowBytes, 800);
  EXPECT_NE(larger.memory, first.memory);
  EXPECT_EQ(larger.width, 400);
  EXPECT_EQ(larger.height, 300);
  EXPECT_EQ(MemoryRecycler::GetCounters().allocations - allocationsBeforeLarger, 1);
}

// Pixels of a strong red: the numeral's inside, whatever the blending's rounding.
size_t CountRedPixels(const Shown& shown) {
  size_t count = 0;
  // The bound i + 3 keeps the reads inside whole pixels and makes an empty picture count as 0. Red
  // F0 with green and blue 10 still counts; red EF does not.
  for (size_t i = 0; i + 3 < shown.pixels.size(); i += 4) {
    count += shown.pixels[i + 2] >= 0xF0 && shown.pixels[i + 1] <= 0x10 && shown.pixels[i] <= 0x10;
  }
  return count;
}

TEST_F(Preview, ANewNumeralColourIsDrawnAndAddsOneArtworkCacheEntry) {
  LeaderSettings settings = DefaultSettings();
  Shown before, after, again;
  int32_t entriesBefore = 0, entriesAfter = 0, entriesAgain = 0;
  // The picked 0x0000FF is red because settings colours hold red in the lowest byte, the reverse
  // of the pixel values built in the row order test.
  RunWithActions(
      &settings,
      {Look(before), ScriptedAction::Inspect([&](UI_DialogViewContainer&) { entriesBefore = tpixCacheEntryCount(); }),
       ScriptedAction::Operate("numeralSwatch"), ScriptedAction::PickColour(0x0000FF), Look(after),
       ScriptedAction::Inspect([&](UI_DialogViewContainer&) { entriesAfter = tpixCacheEntryCount(); }),
       ScriptedAction::Operate("numeralSwatch"), ScriptedAction::KeepColour(), Look(again),
       ScriptedAction::Inspect([&](UI_DialogViewContainer&) { entriesAgain = tpixCacheEntryCount(); }),
       ScriptedAction::Operate("okButton")});
  // The cache may hold entries from earlier drawing, so differences are checked: one more for the
  // new colour, none for the second refresh with the same one.
  EXPECT_EQ(entriesAfter, entriesBefore + 1);
  EXPECT_EQ(entriesAgain, entriesAfter) << "the same colour finds its mask";
  EXPECT_EQ(CountRedPixels(before), 0u);
  EXPECT_GT(CountRedPixels(after), 200u) << "the numeral 4 in red";
  EXPECT_EQ(after.pixels, again.pixels);
}

TEST_F(Preview, WithoutAFrameThePreviewStaysAsItWas) {
  LeaderSettings settings = DefaultSettings();
  Shown before, after;
  const auto run = RunWithActions(
      &settings, {Look(before), ScriptedAction::Inspect([](UI_DialogViewContainer&) { tpixFailNthCreation(1); }),
                  ScriptedAction::Operate("backgroundSwatch"), ScriptedAction::PickColour(0x0000FF), Look(after),
                  ScriptedAction::Operate("okButton")});
  EXPECT_EQ(run.result, resultOK);
  EXPECT_EQ(settings.backgroundColour, 0x0000FFu) << "the colour is stored all the same";
  // The same image object is expected, which shows that the old picture was kept and not replaced
  // by an equal one.
  EXPECT_EQ(after.image, before.image);
  EXPECT_EQ(after.pixels, before.pixels);
}

TEST_F(Preview, WithoutMemoryThereIsNoPictureUntilALaterRefreshGetsSome) {
  LeaderSettings settings = DefaultSettings();
  Shown first, later;
  // Purging comes first because a block the recycler still keeps could serve the preview without
  // an allocation, and the armed failure would then not strike.
  MemoryRecycler::Purge();
  MemoryRecycler::FailNthAllocation(1);
  RunWithActions(&settings, {Look(first), ScriptedAction::Operate("lineSwatch"), ScriptedAction::KeepColour(),
                             Look(later), ScriptedAction::Operate("okButton")});
  // The first request fails while the controls are bound, leaving the control without an image but
  // the dialog running. The failure is used up by then, so the swatch's refresh gets its memory.
  EXPECT_EQ(first.image, nullptr);
  EXPECT_NE(later.image, nullptr);
  EXPECT_EQ(later.width, 330);
}

TEST_F(Preview, TheDialogWithDefaultSettingsAsAPicture) {
  LeaderSettings settings = DefaultSettings();
  moxui::DialogPicture picture;
  std::map<std::string, uint32_t> swatchCentres;
  std::map<std::string, moxui::UI_Rect> frames;
  RunWithActions(&settings,
                 {ScriptedAction::Inspect([&](UI_DialogViewContainer& dialog) {
                    std::unique_ptr<moxui::inkwell::SupplierInterface> supplier(moxui::inkwell::NewOSSupplier());
                    picture = moxui::PaintDialog(dialog.View(), *supplier);
                    for (const char* id : {"wipeSwatch", "backgroundSwatch", "lineSwatch", "targetSwatch",
                                           "numeralSwatch", "previewimage", "cuebliponout", "cueblipall"}) {
                      dialog.View().FindNode(id, true)->GetBounds(&frames[id]);
                    }
                  }),
                  ScriptedAction::Operate("okButton")});
  ASSERT_GT(picture.width, 0);
  // Written before the pixel checks, so the picture is there to look at when one of them fails.
  ASSERT_TRUE(moxui::WriteDialogPng(picture, strobane::test::OutputPath("setup-dialog.png")));
  auto at = [&](const moxui::UI_Rect& r, float dx, float dy) {
    // The frames count from the top of the dialog's view, while the picture has the title bar
    // above it, hence the added height.
    return picture.PixelAt(static_cast<int32_t>(r.x + dx), static_cast<int32_t>(r.y + dy + moxui::kTitleBarHeight));
  };
  // The default colours are greys with three equal bytes, so the settings' byte order and the
  // picture's give the same number.
  const std::pair<const char*, uint32_t> swatches[] = {{"wipeSwatch", 0xA0A0A0},
                                                       {"backgroundSwatch", 0xDADADA},
                                                       {"lineSwatch", 0x000000},
                                                       {"targetSwatch", 0xF0F0F0},
                                                       {"numeralSwatch", 0x000000}};
  for (const auto& [id, colour] : swatches) {
    const moxui::UI_Rect& r = frames[id];
    EXPECT_EQ(r.width, 50) << id;
    EXPECT_EQ(r.height, 20) << id;
    // The middle, 25 across and 10 down, keeps the sample clear of the swatch's border.
    EXPECT_EQ(at(r, r.width / 2, r.height / 2), colour) << id;
  }
  // The rows of the left column sit at its right: one right edge for all swatches.
  for (const auto& [id, colour] : swatches) {
    EXPECT_EQ(frames[id].x + frames[id].width, frames["wipeSwatch"].x + 50) << id;
  }
  EXPECT_EQ(frames["backgroundSwatch"].y - (frames["wipeSwatch"].y + 20), 20) << "topSpace 10 and the column's 10";
  const moxui::UI_Rect& preview = frames["previewimage"];
  EXPECT_EQ(preview.width, 330);
  EXPECT_EQ(preview.height, 228);
  EXPECT_EQ(at(preview, 4, 4), 0xDADADAu) << "the frame's background corner";
  // "Cue Blip on out" is checked, "at all Second Starts" is not: the tick
  // darkens the middle of the box.
  EXPECT_LT(at(frames["cuebliponout"], 6, 9) & 0xFF, 0x80u);
  EXPECT_GT(at(frames["cueblipall"], 6, 9) & 0xFF, 0xE0u);
}

}  // namespace
