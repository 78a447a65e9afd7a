// What a dialog run owns and when it lets go: the run's drawing supplier,
// the preview's picture before the memory under it, and the result byte as
// the buttons and the window's closes leave it.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/memory_recycler.h"
#include "dialog/leader_setup_dialog.h"
#include "dialog/show_leader_setup_dialog.h"
#include "setup_dialog_support.h"

using namespace strobane;

namespace {

using strobane::test::TestServices;

using dialog_test::DefaultSettings;
using dialog_test::LayoutScriptOverride;
using moxcore::utility::MemoryRecycler;
using moxui::ScriptedAction;
using moxui::UI_DialogViewContainer;
namespace inkwell = moxui::inkwell;

// The count runs for the whole process, so the tests here compare two readings and do not rely on
// a fixed value.
int64_t Recycles() { return MemoryRecycler::GetCounters().recycles; }

// What the recording supplier saw; outlives the supplier.
struct SupplierLog {
  bool supplierAlive = false;
  // The first six members are filled by brace initialisation in the order they are declared; the
  // two with defaults describe the release and stay as they are until the image goes.
  struct Image {
    int32_t width, height, rowBytes, pixelFormat;
    const void* firstRow;
    bool withOwner;
    bool released = false;
    int64_t recyclesAtRelease = -1;  // the recycler's count when the image went
  };
  // Entries are only appended, so an index stays valid while the vector grows, whereas a pointer
  // to an entry could dangle after a push_back. That is why NotingImage keeps an index.
  std::vector<Image> images;
};

// An image that notes in the log when its last reference goes.
class NotingImage final : public inkwell::ImageInterface, public moxcore::utility::RefCountedObject {
 public:
  // The image shares the log with the supplier, so it can still write its entry if its last
  // reference goes after the supplier has been destroyed.
  NotingImage(inkwell::ImageInterface* inner, std::shared_ptr<SupplierLog> log, size_t index)
      : inner_(inner), log_(std::move(log)), index_(index) {}
  int32_t Width() const override { return inner_->Width(); }
  int32_t Height() const override { return inner_->Height(); }
  int32_t RowBytes() const override { return inner_->RowBytes(); }
  int32_t PixelFormat() const override { return inner_->PixelFormat(); }
  const void* FirstRow() const override { return inner_->FirstRow(); }

 private:
  // The body runs before inner_ is destroyed, so the recycler's count is read while the wrapped
  // image still exists. If the memory under the picture had been returned first, the noted count
  // would already include that return.
  ~NotingImage() override {
    log_->images[index_].released = true;
    log_->images[index_].recyclesAtRelease = Recycles();
  }
  inkwell::ImageP inner_;
  std::shared_ptr<SupplierLog> log_;
  size_t index_;
};

// The drawing library's own supplier, noting its life and its images.
class RecordingSupplier final : public inkwell::SupplierInterface {
 public:
  explicit RecordingSupplier(std::shared_ptr<SupplierLog> log)
      : inner_(inkwell::NewOSSupplier()), log_(std::move(log)) {
    // The parameter has been moved from by now, so the body has to go through the member log_.
    log_->supplierAlive = true;
  }
  ~RecordingSupplier() override { log_->supplierAlive = false; }

  // Canvases, pens, brushes and paths pass straight through to the inner supplier; just images are
  // wrapped and logged.
  inkwell::CanvasInterface* NewBufferCanvas(int32_t width, int32_t height, int32_t rowBytes, int32_t pixelFormat,
                                            void* firstRow) override {
    return inner_->NewBufferCanvas(width, height, rowBytes, pixelFormat, firstRow);
  }
  inkwell::PenInterface* NewPen(const inkwell::ColorRGBA& colour, float width) override {
    return inner_->NewPen(colour, width);
  }
  inkwell::BrushInterface* NewBrush(const inkwell::ColorRGBA& colour) override { return inner_->NewBrush(colour); }
  inkwell::ImageInterface* NewBufferImage(int32_t width, int32_t height, int32_t rowBytes, int32_t pixelFormat,
                                          const void* firstRow, inkwell::RefCountedInterface* owner) override {
    inkwell::ImageInterface* inner = inner_->NewBufferImage(width, height, rowBytes, pixelFormat, firstRow, owner);
    // A failed creation returns before the log is touched, so the entries match the images handed
    // out one for one.
    if (inner == nullptr) return nullptr;
    // The entry goes in before the wrapper is made, because the wrapper takes size() - 1 as its
    // index: the first image gets 0, the second 1.
    log_->images.push_back({width, height, rowBytes, pixelFormat, firstRow, owner != nullptr});
    return new NotingImage(inner, log_, log_->images.size() - 1);
  }
  inkwell::PathInterface* NewPath() override { return inner_->NewPath(); }

 private:
  std::unique_ptr<inkwell::SupplierInterface> inner_;
  std::shared_ptr<SupplierLog> log_;
};

struct RecordedRun {
  // The value -1 stands until the dialog has returned, so a run that has not finished differs from
  // one that gave a result.
  int32_t result = -1;
  std::shared_ptr<SupplierLog> log = std::make_shared<SupplierLog>();
  std::shared_ptr<moxui::ScriptedDialogDriver> driver;
};

// Runs the dialog with a recording supplier and a scripted user; the
// actions are made once the log exists, so that they can look at it.
template <class MakeActions>
RecordedRun RunRecorded(LeaderSettings& settings, MakeActions makeActions) {
  // The log is on the heap, so the reference given to makeActions stays good when the run is
  // returned by value. Actions may therefore keep that reference inside their lambdas.
  RecordedRun run;
  run.driver = std::make_shared<moxui::ScriptedDialogDriver>(makeActions(*run.log));
  moxui::ScopedDialogDriver installed(run.driver);
  // The supplier is handed over as a temporary and the test keeps no pointer to it. What the log
  // says after this statement thus shows whether the dialog's side has let go; a copy kept here
  // would hide that.
  run.result = ShowLeaderSetupDialog(TestServices(), &settings, std::make_unique<RecordingSupplier>(run.log));
  return run;
}

class DialogLifetime : public strobane::test::HostFixture {
 protected:
  // The balance is checked before the host is torn down, so it covers what the dialog run itself
  // gave back.
  void TearDown() override {
    EXPECT_EQ(MemoryRecycler::GetCounters().outstanding, outstandingAtStart_) << "preview memory not returned";
    HostFixture::TearDown();
  }
  // Read when the fixture object is constructed, which googletest does anew for each test and
  // before SetUp. Blocks already outstanding from elsewhere therefore do not upset the comparison
  // in TearDown.
  int64_t outstandingAtStart_ = MemoryRecycler::GetCounters().outstanding;
};

TEST_F(DialogLifetime, TheRunsSupplierLivesThroughTheRunAndIsReleasedAfterIt) {
  struct Case {
    const char* what;
    const char* script;  // null: the module's own layout
    ScriptedAction last;
    int32_t result;
  };
  const Case cases[] = {
      {"OK", nullptr, ScriptedAction::Operate("okButton"), resultOK},
      {"Cancel", nullptr, ScriptedAction::Operate("cancelButton"), resultCancelled},
      {"closed by the window", nullptr, ScriptedAction::Close(0), resultCancelled},
      {"a layout without the preview", "layout L { view mox_dialog { mox_ok_cancel_row { } } }",
       ScriptedAction::Operate("okButton"), resultOK},
  };
  for (const Case& c : cases) {
    // The override is optional and lives for one turn of the loop, so a case with its own script
    // does not carry it into the next turn.
    std::unique_ptr<LayoutScriptOverride> script;
    if (c.script != nullptr) script = std::make_unique<LayoutScriptOverride>(c.script);
    LeaderSettings settings = DefaultSettings();
    // Starts as false so that a run in which the Inspect action is never reached fails the check
    // below.
    bool aliveDuringRun = false;
    const RecordedRun run = RunRecorded(settings, [&](const SupplierLog& log) {
      return std::vector<ScriptedAction>{
          ScriptedAction::Inspect([&](UI_DialogViewContainer&) { aliveDuringRun = log.supplierAlive; }), c.last};
    });
    EXPECT_EQ(run.result, c.result) << c.what;
    // No action may be left over: otherwise the run ended before c.last was used, and the result
    // would not come from the button or close being tested.
    EXPECT_EQ(run.driver->RemainingActions(), 0u) << c.what;
    EXPECT_TRUE(aliveDuringRun) << c.what;
    EXPECT_FALSE(run.log->supplierAlive) << c.what << ": supplier not released";
  }
}

TEST_F(DialogLifetime, TheSupplierIsReleasedWhenTheRunEndsInAnError) {
  // The id wipeSwatch is given to a check box here. The run is expected to throw on this layout,
  // while the earlier layout that lacks the swatches altogether is accepted.
  LayoutScriptOverride script("layout L { view mox_dialog { mox_checkbox { id = \"wipeSwatch\" } } }");
  LeaderSettings settings = DefaultSettings();
  // RunRecorded is not used because an exception would leave it before it could return its log.
  // The test holds its own reference, which survives the throw.
  auto log = std::make_shared<SupplierLog>();
  moxui::ScopedDialogDriver installed(std::make_shared<moxui::ScriptedDialogDriver>(std::vector<ScriptedAction>{}));
  EXPECT_THROW(ShowLeaderSetupDialog(TestServices(), &settings, std::make_unique<RecordingSupplier>(log)),
               moxcore::config::ToolkitError);
  EXPECT_FALSE(log->supplierAlive);
}

TEST_F(DialogLifetime, WithoutALayoutTheSupplierIsReleasedAndNothingIsDrawn) {
  LayoutScriptOverride missing(nullptr);
  LeaderSettings settings = DefaultSettings();
  const RecordedRun run = RunRecorded(settings, [](const SupplierLog&) { return std::vector<ScriptedAction>{}; });
  EXPECT_EQ(run.result, resultOK);
  // Zero modal runs tells this resultOK apart from one given by the OK button.
  EXPECT_EQ(run.driver->ModalRuns(), 0);
  EXPECT_TRUE(run.log->images.empty());
  EXPECT_FALSE(run.log->supplierAlive);
}

// The picture is made over the dialog's memory, with no owner, and goes
// before that memory does: when a larger picture replaces the memory, and
// when the dialog is destroyed.
TEST_F(DialogLifetime, ThePictureGoesBeforeTheMemoryUnderIt) {
  LeaderSettings settings = DefaultSettings();
  int64_t recyclesBeforeLarger = 0, recyclesAfterLarger = 0;
  size_t imagesBeforeLarger = 0;
  const RecordedRun run = RunRecorded(settings, [&](const SupplierLog& log) {
    return std::vector<ScriptedAction>{
        ScriptedAction::Inspect([&](UI_DialogViewContainer& dialog) {
          auto& preview = dialog_test::ControlIn<moxui::UI_StaticImage>(dialog, "previewimage");
          moxui::UI_Rect frame;
          preview.GetBounds(&frame);
          preview.SetFrame({frame.x, frame.y, 400, 300});
          imagesBeforeLarger = log.images.size();
          recyclesBeforeLarger = Recycles();
        }),
        ScriptedAction::Operate("wipeSwatch"), ScriptedAction::KeepColour(),
        ScriptedAction::Inspect([&](UI_DialogViewContainer&) { recyclesAfterLarger = Recycles(); }),
        ScriptedAction::Operate("okButton")};
  });
  ASSERT_EQ(run.result, resultOK);
  const std::vector<SupplierLog::Image>& images = run.log->images;
  ASSERT_EQ(imagesBeforeLarger, 1u) << "one picture when the controls are bound";
  ASSERT_EQ(images.size(), 2u);
  // Row bytes are width times four: 330 * 4 = 1320 and 400 * 4 = 1600. The null firstRow is a
  // filler that is not compared; the loop asks for a non-null address instead.
  const SupplierLog::Image expected[] = {{330, 228, 1320, inkwell::kPixelFormatBGRX, nullptr, false},
                                         {400, 300, 1600, inkwell::kPixelFormatBGRX, nullptr, false}};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(images[i].width, expected[i].width) << i;
    EXPECT_EQ(images[i].height, expected[i].height) << i;
    EXPECT_EQ(images[i].rowBytes, expected[i].rowBytes) << i;
    EXPECT_EQ(images[i].pixelFormat, expected[i].pixelFormat) << i;
    EXPECT_NE(images[i].firstRow, nullptr) << i;
    EXPECT_FALSE(images[i].withOwner) << i;
    EXPECT_TRUE(images[i].released) << i;
  }
  EXPECT_NE(images[1].firstRow, images[0].firstRow) << "the larger picture has new memory";
  EXPECT_EQ(recyclesAfterLarger, recyclesBeforeLarger + 1) << "the smaller memory was returned";
  // With N recycles before the refresh, the first picture must note N and the return of its memory
  // makes N + 1. Had the memory gone first, the picture would have noted N + 1.
  EXPECT_EQ(images[0].recyclesAtRelease, recyclesBeforeLarger) << "the picture outlived its memory";
  EXPECT_EQ(Recycles(), recyclesAfterLarger + 1) << "the dialog returned its memory";
  // The same order at the end of the run: the second picture notes N + 1, then the return of the
  // larger memory makes N + 2.
  EXPECT_EQ(images[1].recyclesAtRelease, recyclesAfterLarger) << "the picture outlived its memory at the end";
}

// The members that decide the result byte, called as the toolkit calls them.
TEST(DialogResultByte, ButtonsAndPostClosedResponsesSetTheByte) {
  using Response = UI_DialogViewContainer::Response;
  struct Case {
    const char* what;
    uint8_t before;
    int call;  // 0: OK button, 1: Cancel button, 2: post-closed with the response
    // Used just by the post-closed calls; the button cases leave it at 0, and their accepted value
    // is not looked at either.
    Response response;
    uint8_t after;
    bool accepted;  // what the post-closed function answers
  };
  // A byte of 1 means cancelled and 0 means accepted. Response 0 writes 1, response 1 writes 0 and
  // is the one answered with true, and the other responses leave the byte alone: 2 after Cancel
  // keeps 1, 7 after OK keeps 0. Both starting values are tried so that a write can be told from
  // no write.
  const Case cases[] = {
      {"OK, byte clear", 0, 0, 0, 0, false},
      {"OK, byte set", 1, 0, 0, 0, false},
      {"Cancel, byte clear", 0, 1, 0, 1, false},
      {"Cancel, byte set", 1, 1, 0, 1, false},
      {"closed as 0 after OK", 0, 2, 0, 1, false},
      {"closed as 0 after Cancel", 1, 2, 0, 1, false},
      {"closed as 1 after OK", 0, 2, 1, 0, true},
      {"closed as 1 after Cancel", 1, 2, 1, 0, true},
      {"closed as 2 after OK", 0, 2, 2, 0, false},
      {"closed as 2 after Cancel", 1, 2, 2, 1, false},
      {"closed as -1 after Cancel", 1, 2, -1, 1, false},
      {"closed as 7 after OK", 0, 2, 7, 0, false},
  };
  for (const Case& c : cases) {
    LeaderSettings settings = DefaultSettings();
    // Declared before the dialog, which gets its address, so the byte outlives the dialog.
    uint8_t cancelled = c.before;
    LeaderSetupDialog dialog(FrameServices{}, u"LeaderSetup", nullptr, nullptr, &settings, &cancelled);
    switch (c.call) {
      case 0: dialog.OnOkButton(nullptr); break;
      case 1: dialog.OnCancelButton(nullptr); break;
      default: EXPECT_EQ(dialog.OnPostClosed(c.response), c.accepted) << c.what; break;
    }
    EXPECT_EQ(cancelled, c.after) << c.what;
  }
}

}  // namespace
