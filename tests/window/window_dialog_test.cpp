// The window backend over the module's own setup dialog, in this process:
// placement against the layout engine, the screenshot beside the painted
// picture, keyboard focus and keys, and the colour chooser.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "abi/host_records.h"
#include "abi/leader_settings.h"
#include "abi/selectors.h"
#include "entry/selector_table.h"
#include "support/test_host.h"
#include "toolkit/dialog_painter.h"
#include "toolkit_gtk/colour_chooser.h"
#include "toolkit_gtk/window_driver.h"
#include "window/x_session.h"

using namespace strobane;

namespace window_test {
namespace {

using moxui::gtkwindow::DialogWindow;
using moxui::gtkwindow::Placement;

// Applies to each edge of a control by itself, in pixels.
constexpr float kPlacementTolerance = 2;
// What the selector returns for a cancelled dialog; an accepted one returns 0.
constexpr int32_t kCancelled = 300;
// The controls in the order in which Tab must reach them. The list also decides which widgets
// FocusedIdentifier can name, and the key cases count their Tabs along it, so it has to follow the
// dialog's script.
const std::vector<std::string> kFocusOrder = {"wipeSwatch",    "backgroundSwatch", "lineSwatch", "targetSwatch",
                                              "numeralSwatch", "cuebliponout",     "cueblipon2", "cueblipall",
                                              "okButton",      "cancelButton"};

unsigned long XidOf(DialogWindow& window) { return window.NativeWindowId(); }

// Lets the window take in what is pending and draw it.
void Pump(DialogWindow& window, int milliseconds = 250) {
  // Events from the X server arrive in their own time, so a single Settle might find nothing yet.
  // Settling again and again until the deadline takes in late ones too, and the steady clock keeps
  // the wait right if the system time is changed.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < until) {
    window.Settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Compares the window's focus widget with the widget of each listed control. A focus anywhere else
// gives "(none)", which matches no expected name and so shows up in a failed comparison.
std::string FocusedIdentifier(DialogWindow& window) {
  GtkWidget* focus = gtk_window_get_focus(window.Window());
  for (const std::string& id : kFocusOrder) {
    if (window.WidgetFor(id) == focus) return id;
  }
  return "(none)";
}

struct Rect {
  int x, y, width, height;
};

// The node must exist, as the result is used without a check. Fractions are cut off, since pixels
// are addressed by whole numbers.
Rect FrameOfNode(DialogWindow& window, const std::string& identifier) {
  const moxui::UI_Rect f = window.Dialog().View().FindNode(identifier, true)->Frame();
  return {static_cast<int>(f.x), static_cast<int>(f.y), static_cast<int>(f.width), static_cast<int>(f.height)};
}

// The layout counts from the window's corner and the pointer from the screen's. The origin is
// asked for on every call because the window may have been moved.
ScreenPoint OnScreen(DialogWindow& window, int x, int y) {
  const ScreenPoint origin = WindowOrigin(XidOf(window));
  return {origin.x + x, origin.y + y};
}

// Aims at the middle of the frame: one at x 20 and 50 wide is clicked at 45, well away from its
// edges.
void ClickNode(DialogWindow& window, const std::string& identifier) {
  const Rect r = FrameOfNode(window, identifier);
  const ScreenPoint at = OnScreen(window, r.x + r.width / 2, r.y + r.height / 2);
  Click(at.x, at.y);
}

// Runs the setup dialog through the module's selector with a real window driver. The run is modal,
// so whatever a test wants to do with the window has to happen in the function it passes in.
class WindowDialog : public strobane::test::HostFixture {
 protected:
  // One driver serves the whole suite and is released after its last test, not after each one.
  static void SetUpTestSuite() { driver_ = moxui::gtkwindow::OpenWindowDriver(); }
  static void TearDownTestSuite() { driver_.reset(); }

  // Selector 38 in a window; 'look' runs once the window is on screen.
  int32_t RunDialog(LeaderSettings& settings, std::function<void(DialogWindow&)> look) {
    // The hook has to be set before the selector is dispatched, because that call returns only
    // when the dialog has closed.
    driver_->SetShownHook(std::move(look));
    const moxui::ScopedDialogDriver installed(driver_);
    // The record carries a pointer to the caller's settings, so changes made in the dialog show up
    // there directly.
    SettingsDialogRecord record{};
    record.settings = &settings;
    const int32_t result = DispatchSelector(selSetupDialog, tpixHostStdParams(), 0, &record);
    // The hook refers to local variables of the test, and the driver outlives them; emptying it
    // keeps a later run from calling into a test that has ended.
    driver_->SetShownHook({});
    return result;
  }

  static LeaderSettings Defaults() {
    LeaderSettings settings;
    FillDefaultSettings(settings);
    return settings;
  }

  static std::shared_ptr<moxui::gtkwindow::WindowDialogDriver> driver_;
};

std::shared_ptr<moxui::gtkwindow::WindowDialogDriver> WindowDialog::driver_;

TEST_F(WindowDialog, EveryControlSitsWithinTwoPixelsOfItsLayoutFrame) {
  LeaderSettings settings = Defaults();
  std::vector<Placement> placements;
  moxui::DialogPicture screenshot;
  moxui::DialogPicture painted;
  std::string title;
  // The window exists only during the run, so everything to be checked is copied out here and
  // compared afterwards.
  const int32_t result = RunDialog(settings, [&](DialogWindow& window) {
    // The controls need time to be placed and drawn before they are measured.
    Pump(window);
    placements = window.Placements();
    screenshot = window.Screenshot();
    const std::unique_ptr<moxui::inkwell::SupplierInterface> supplier(moxui::inkwell::NewOSSupplier());
    painted = moxui::PaintDialog(window.Dialog().View(), *supplier);
    title = gtk_window_get_title(window.Window());
    // Ends the modal run as the close box would, which explains the cancelled result below.
    window.CloseRequested();
  });
  EXPECT_EQ(result, kCancelled);
  EXPECT_EQ(title, "Strobane Setup");

  std::set<std::string> kinds;
  std::set<std::string> identifiers;
  for (const Placement& p : placements) {
    kinds.insert(p.kind);
    if (!p.identifier.empty()) identifiers.insert(p.identifier);
    const std::string what = p.kind + " '" + p.identifier + "'";
    EXPECT_LE(std::abs(p.window.x - p.layout.x), kPlacementTolerance) << what;
    EXPECT_LE(std::abs(p.window.y - p.layout.y), kPlacementTolerance) << what;
    // The right and bottom edges are checked as well as the position, because errors add up: a
    // control 2 too far right and 2 too wide passes on its left edge but is 4 off on its right.
    EXPECT_LE(std::abs((p.window.x + p.window.width) - (p.layout.x + p.layout.width)), kPlacementTolerance) << what;
    EXPECT_LE(std::abs((p.window.y + p.window.height) - (p.layout.y + p.layout.height)), kPlacementTolerance) << what;
  }
  // The sets must be equal, so a missing kind fails as much as one that was not expected.
  EXPECT_EQ(kinds, (std::set<std::string>{"mox_groupbox", "mox_static_text", "mox_swatch", "mox_checkbox",
                                          "mox_static_image", "mox_button"}));
  for (const std::string& id : kFocusOrder) EXPECT_TRUE(identifiers.count(id)) << id;
  EXPECT_TRUE(identifiers.count("previewimage"));

  ASSERT_GT(screenshot.width, 0);
  // Both pictures are written before any pixel is compared, so they are there to look at when a
  // comparison fails.
  ASSERT_TRUE(moxui::WriteDialogPng(screenshot, strobane::test::OutputPath("setup-dialog-window.png")));
  ASSERT_TRUE(moxui::WriteDialogPng(painted, strobane::test::OutputPath("setup-dialog-painted.png")));
  // The window is the view without the painted title bar.
  EXPECT_EQ(screenshot.width, painted.width);
  // The painted picture is taller by the title bar, so a row y of the window is the row y +
  // kTitleBarHeight of the painting. The preview comparison below uses the same shift.
  EXPECT_EQ(screenshot.height + static_cast<int32_t>(moxui::kTitleBarHeight), painted.height);

  // On the display: each swatch shows its colour in its frame, and the
  // preview's pixels are the painted picture's, pixel for pixel.
  std::map<std::string, Rect> frames;
  // Nodes without an identifier all land on the empty key and replace one another; only named ones
  // are looked up.
  for (const Placement& p : placements) {
    frames[p.identifier] = {static_cast<int>(p.layout.x), static_cast<int>(p.layout.y),
                            static_cast<int>(p.layout.width), static_cast<int>(p.layout.height)};
  }
  const std::pair<const char*, uint32_t> swatches[] = {{"wipeSwatch", 0xA0A0A0},
                                                       {"backgroundSwatch", 0xDADADA},
                                                       {"lineSwatch", 0x000000},
                                                       {"targetSwatch", 0xF0F0F0},
                                                       {"numeralSwatch", 0x000000}};
  for (const auto& [id, colour] : swatches) {
    const Rect& r = frames[id];
    // The samples lie near two opposite corners and in the middle. In a swatch 50 wide they are at
    // 5, 25 and 44, which leaves 5 pixels to the edge on either side, clear of a border.
    for (const auto& [dx, dy] :
         {std::pair{5, 5}, std::pair{r.width / 2, r.height / 2}, std::pair{r.width - 6, r.height - 6}}) {
      EXPECT_EQ(screenshot.PixelAt(r.x + dx, r.y + dy), colour) << id << " at +" << dx << ",+" << dy;
    }
  }
  const Rect& preview = frames["previewimage"];
  int differing = 0;
  // The outermost ring of pixels is left out, so a frame drawn around the preview does not count
  // as a difference.
  for (int y = preview.y + 1; y < preview.y + preview.height - 1; ++y) {
    for (int x = preview.x + 1; x < preview.x + preview.width - 1; ++x) {
      // Each comparison adds 0 or 1, so the total is the number of pixels that differ.
      differing += screenshot.PixelAt(x, y) != painted.PixelAt(x, y + static_cast<int>(moxui::kTitleBarHeight));
    }
  }
  EXPECT_EQ(differing, 0) << "preview pixels unlike the painted picture's";
}

TEST_F(WindowDialog, TabAndShiftTabFollowTheScriptsOrder) {
  LeaderSettings settings = Defaults();
  std::vector<std::string> visited;
  std::vector<std::string> chain;
  // The order is taken twice: from the window's own focus list, and from where the focus really
  // goes when keys are pressed.
  RunDialog(settings, [&](DialogWindow& window) {
    for (GtkWidget* widget : window.FocusOrder()) {
      for (const std::string& id : kFocusOrder) {
        // Widgets that belong to no listed control are skipped, so the chain holds only names from
        // kFocusOrder.
        if (window.WidgetFor(id) == widget) chain.push_back(id);
      }
    }
    // Keys go to the window that has the X focus, so the dialog must get it before the first one
    // is sent.
    Focus(XidOf(window));
    visited.push_back(FocusedIdentifier(window));
    // As many Tabs as there are controls, so the last one must wrap round to the first swatch.
    for (size_t i = 0; i < kFocusOrder.size(); ++i) {
      Keys({"Tab"});
      Pump(window, 60);
      visited.push_back(FocusedIdentifier(window));
    }
    // Stepping back from the first control wraps the other way, to the Cancel button and then to
    // OK.
    for (int i = 0; i < 2; ++i) {
      Keys({"shift+Tab"});
      Pump(window, 60);
      visited.push_back(FocusedIdentifier(window));
    }
    window.CloseRequested();
  });
  EXPECT_EQ(chain, kFocusOrder);
  std::vector<std::string> expected{kFocusOrder.front()};
  // With ten controls i runs to 10, and 10 % 10 gives the first one again. With the start and the
  // two steps back, thirteen names are expected.
  for (size_t i = 1; i <= kFocusOrder.size(); ++i) expected.push_back(kFocusOrder[i % kFocusOrder.size()]);
  expected.push_back(kFocusOrder.back());
  expected.push_back(kFocusOrder[kFocusOrder.size() - 2]);
  EXPECT_EQ(visited, expected);
}

struct KeyCase {
  const char* name;
  std::vector<std::string> keys;  // empty: the close box
  int32_t result;
  // Checked after cancelled runs too, since the dialog changes the caller's record while it is
  // still open.
  uint8_t cueBlipAll;  // the flag after the run
};

// Lets the test framework print a case by its name instead of dumping its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second test base
// class beside the one that the fixture already has.
class WindowKeys : public WindowDialog, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(WindowKeys, EndTheDialogAsANativeDialogDoes) {
  const KeyCase& c = GetParam();
  LeaderSettings settings = Defaults();
  // Nothing here closes the window directly: the keys or the close request have to end the run,
  // otherwise RunDialog does not return.
  const int32_t result = RunDialog(settings, [&](DialogWindow& window) {
    Focus(XidOf(window));
    if (c.keys.empty()) {
      SendCloseRequest(XidOf(window));
    } else {
      Keys(c.keys);
    }
  });
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(settings.cueBlipAtAllSeconds, c.cueBlipAll);
}

// Seven Tabs reach "Cue Blip at all Second Starts" from the first swatch.
const std::vector<std::string> kToCueBlipAll(7, "Tab");

// The keys are taken by value, so the shared run of Tabs is copied and stays as it was for the
// next case.
std::vector<std::string> Then(std::vector<std::string> keys, std::initializer_list<std::string> more) {
  keys.insert(keys.end(), more);
  return keys;
}

// Space switches the flag and the last key ends the dialog. Escape gives the cancelled result
// although the flag stays at 1, because the switch has already reached the record and cancelling
// does not undo it. One shift+Tab from the first swatch lands on Cancel and two on OK, so the last
// Enter cases show that Enter presses the focused button rather than always accepting.
INSTANTIATE_TEST_SUITE_P(
    Keys, WindowKeys,
    ::testing::Values(KeyCase{"SpaceTogglesEnterAccepts", Then(kToCueBlipAll, {"space", "Return"}), 0, 1},
                      KeyCase{"SpaceTwiceTogglesBack", Then(kToCueBlipAll, {"space", "space", "Return"}), 0, 0},
                      KeyCase{"KeypadEnterAccepts", Then(kToCueBlipAll, {"space", "KP_Enter"}), 0, 1},
                      KeyCase{"EscapeCancels", Then(kToCueBlipAll, {"space", "Escape"}), kCancelled, 1},
                      KeyCase{"EnterOnTheFocusedCancelButtonCancels", {"shift+Tab", "Return"}, kCancelled, 0},
                      KeyCase{"EnterOnTheFocusedOkButtonAccepts", {"shift+Tab", "shift+Tab", "Return"}, 0, 0},
                      KeyCase{"CloseBoxCancels", {}, kCancelled, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// One use of the colour chooser. Both colours are words as the settings record holds them, while
// the typed text is in the usual #RRGGBB form.
struct PickCase {
  const char* name;
  uint32_t startWipe;
  std::vector<std::string> chooserKeys;
  std::string typed;  // typed into the chooser's field before the keys
  uint32_t recordAfter;
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class WindowPicker : public WindowDialog, public ::testing::WithParamInterface<PickCase> {};

// Colour words hold red in byte 0; the screen shows 0xRRGGBB.
uint32_t OnScreenColour(uint32_t word) { return (word & 0xFF) << 16 | (word & 0xFF00) | (word >> 16 & 0xFF); }

TEST_P(WindowPicker, TheChooserSetsSwatchAndPreviewOnlyWhenAccepted) {
  const PickCase& c = GetParam();
  LeaderSettings settings = Defaults();
  settings.wipeColour = c.startWipe;
  // Written by the second thread, hence atomic.
  std::atomic<bool> chooserSeen{false};
  uint32_t swatchShown = 0;
  uint32_t previewShown = 0;
  const int32_t result = RunDialog(settings, [&](DialogWindow& window) {
    // The chooser is modal inside the click's handling; a second hand
    // operates it meanwhile.
    std::atomic<bool> userDone{false};
    // The thread has to run before the click is handled, because the chooser blocks the main
    // thread from then on and nobody else could answer it.
    std::thread user([&] {
      const unsigned long chooser = WaitForWindow("Select a Wipe Color:");
      chooserSeen = chooser != 0;
      if (chooser != 0) Focus(chooser);
      if (chooser != 0 && !c.typed.empty()) {
        // Selects the colour already in the field, so that the typed one replaces it instead of
        // being added to it.
        Keys({"ctrl+a"});
        Type(c.typed);
      }
      Keys(chooser != 0 ? c.chooserKeys : std::vector<std::string>{"Escape"});
      WaitForNoWindow("Select a Wipe Color:");
      // Set only after the chooser's window has gone, so the loop on the main thread keeps
      // handling events until it has closed.
      userDone = true;
    });
    ClickNode(window, "wipeSwatch");
    // The click opens the chooser inside this; it returns once it closed.
    while (!userDone) {
      window.Settle();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The thread uses variables of this function, and destroying a thread that was not joined
    // would end the program.
    user.join();
    // The swatch and the preview must be redrawn with the new colour before the picture is taken.
    Pump(window);
    const moxui::DialogPicture shot = window.Screenshot();
    const Rect swatch = FrameOfNode(window, "wipeSwatch");
    swatchShown = shot.PixelAt(swatch.x + swatch.width / 2, swatch.y + swatch.height / 2);
    // Right of the centre and above it, outside the circles: wiped at 7.6 s.
    const Rect preview = FrameOfNode(window, "previewimage");
    // Multiplying before dividing keeps the whole-number arithmetic exact enough: in a preview 200
    // wide and 100 high the point is 170 across and 25 down.
    previewShown = shot.PixelAt(preview.x + preview.width * 85 / 100, preview.y + preview.height / 4);
    Focus(XidOf(window));
    // Accepts the dialog whatever became of the chooser, so even the cancelled pick expects a
    // result of 0.
    Keys({"Return"});
  });
  EXPECT_TRUE(chooserSeen) << "no chooser titled with the wipe swatch's prompt";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(settings.wipeColour, c.recordAfter);
  // The record, the swatch and the preview must agree, the last two after reordering: the word
  // 0xCC6633 is shown as 0x3366CC.
  EXPECT_EQ(swatchShown, OnScreenColour(c.recordAfter));
  EXPECT_EQ(previewShown, OnScreenColour(c.recordAfter));
}

// Typing #3366CC gives red 33, green 66 and blue CC, and with red in the lowest byte that is the
// word 0xCC6633. The start colour 0x563412 has three different channels, so a swap of red and blue
// on the way through the chooser would show, which a grey could not reveal.
INSTANTIATE_TEST_SUITE_P(Picks, WindowPicker,
                         ::testing::Values(PickCase{"TypedColourAccepted", 0xA0A0A0, {"Return"}, "#3366CC", 0xCC6633},
                                           PickCase{
                                               "SeededColourAcceptedUnchanged", 0x563412, {"Return"}, "", 0x563412},
                                           PickCase{"TypedColourCancelled", 0xA0A0A0, {"Escape"}, "#3366CC", 0xA0A0A0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The chooser's colours and the dialog's words: red in byte 0, byte 3 left
// out one way and 0 the other, each channel to the nearest byte.
TEST(ChooserColours, WordsAndChannelsConvertBothWays) {
  using moxui::gtkwindow::RgbaToWord;
  using moxui::gtkwindow::WordToRgba;
  // The lowest byte, 12, becomes red. The FF in byte 3 is dropped, and alpha is 1 whatever that
  // byte held.
  const GdkRGBA seeded = WordToRgba(0xFF563412);
  EXPECT_DOUBLE_EQ(seeded.red, 0x12 / 255.0);
  EXPECT_DOUBLE_EQ(seeded.green, 0x34 / 255.0);
  EXPECT_DOUBLE_EQ(seeded.blue, 0x56 / 255.0);
  EXPECT_DOUBLE_EQ(seeded.alpha, 1.0);
  // These words have 0 in byte 3, as the way back always leaves it, so they must return unchanged.
  for (const uint32_t word : {0x000000u, 0xFFFFFFu, 0x563412u, 0x0000FFu, 0xA0A0A0u}) {
    EXPECT_EQ(RgbaToWord(WordToRgba(word)), word) << std::hex << word;
  }
  struct Case {
    GdkRGBA rgba;
    uint32_t word;
  };
  // Traced by channel: 1.49 rounds to 1, 1.51 to 2 and 254.6 to 255, giving 0xFF0201. In the last
  // case -0.5 becomes 0 and 1.5 becomes FF, while 0.5 is 127.5 and rounds up to 80.
  const Case cases[] = {
      {{0.2, 0.4, 0.8, 1.0}, 0xCC6633},                        // #3366CC
      {{1.49 / 255, 1.51 / 255, 254.6 / 255, 0.0}, 0xFF0201},  // nearest byte; alpha ignored
      {{-0.5, 1.5, 0.5, 1.0}, 0x80FF00},                       // out of range clamps
  };
  for (const Case& c : cases) EXPECT_EQ(RgbaToWord(c.rgba), c.word) << std::hex << c.word;
}

}  // namespace
}  // namespace window_test
