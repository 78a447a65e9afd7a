// Running a dialog modally under the scripted driver, and without a driver.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <stdexcept>
#include <string>

#include "dialog_test_support.h"
#include "toolkit/application.h"
#include "toolkit/scripted_dialog_driver.h"

namespace {

using moxui::ScopedDialogDriver;
using moxui::ScriptedAction;
using moxui::ScriptedDialogDriver;
using toolkit_test::kSmallDialogScript;
using toolkit_test::SmallDialog;
using Strings = std::vector<std::string>;

// One script of actions and the events that the dialog must record for it.
struct RunCase {
  const char* what;
  std::vector<ScriptedAction> actions;
  Strings events;  // after "bind" and "install"
};

class ScriptedRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(ScriptedRuns, ButtonsAndClosesDecideTheResponse) {
  const RunCase& c = GetParam();
  // The test keeps its own share of the driver so that the counters can still be read once the run
  // is over.
  auto driver = std::make_shared<ScriptedDialogDriver>(c.actions);
  // The driver has to be in place before Run, which looks for it when the dialog turns modal.
  ScopedDialogDriver installed(driver);
  SmallDialog dialog(nullptr, nullptr);
  dialog.Run(kSmallDialogScript);
  Strings expected{"bind", "install"};
  expected.insert(expected.end(), c.events.begin(), c.events.end());
  EXPECT_EQ(dialog.events, expected) << c.what;
  EXPECT_EQ(driver->ModalRuns(), 1) << c.what;
  // Nothing may be left over; otherwise the dialog closed earlier than its script intended.
  EXPECT_EQ(driver->RemainingActions(), 0u) << c.what;
  EXPECT_TRUE(dialog.GetView()->IsClosed()) << c.what;
}

// The number after "closed" is the response: 1 for OK, 0 for Cancel, and any other value as it was
// passed to Close. When the actions run out the driver presses OK itself, so the case with only
// "box" still ends in "okButton", "closed 1". An answer for the colour picker follows the click
// that opens it, and the event "swatch 1" or "swatch 0" tells whether a colour was accepted.
INSTANTIATE_TEST_SUITE_P(
    Actions, ScriptedRuns,
    ::testing::Values(
        RunCase{"OK", {ScriptedAction::Operate("okButton")}, {"okButton", "closed 1"}},
        RunCase{"Cancel", {ScriptedAction::Operate("cancelButton")}, {"cancelButton", "closed 0"}},
        RunCase{"close as cancelled", {ScriptedAction::Close(0)}, {"closed 0"}},
        RunCase{"close as accepted", {ScriptedAction::Close(1)}, {"closed 1"}},
        RunCase{"close otherwise", {ScriptedAction::Close(7)}, {"closed 7"}},
        RunCase{"script runs out: accepted", {ScriptedAction::Operate("box")}, {"box", "okButton", "closed 1"}},
        RunCase{"picker accepted",
                {ScriptedAction::Operate("swatch"), ScriptedAction::PickColour(0xABCDEF), ScriptedAction::Close(2)},
                {"swatch 1", "closed 2"}},
        RunCase{"picker cancelled",
                {ScriptedAction::Operate("swatch"), ScriptedAction::CancelPicker(), ScriptedAction::Close(2)},
                {"swatch 0", "closed 2"}}),
    [](const ::testing::TestParamInfo<RunCase>& info) {
      std::string name;
      // Test names may hold only letters, digits and underscores, so "picker accepted" becomes
      // "picker_accepted". The cast is needed because isalnum is undefined for negative char
      // values.
      for (const char* c = info.param.what; *c != '\0'; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

TEST(ScriptedDriver, PickerAnswersReachTheColourAndPromptsAreKept) {
  // The swatch is clicked three times and each click is followed by its own answer: a new colour,
  // the colour it was given, and a cancel.
  auto driver = std::make_shared<ScriptedDialogDriver>(std::vector<ScriptedAction>{
      ScriptedAction::Operate("swatch"), ScriptedAction::PickColour(0x00ABCDEF), ScriptedAction::Operate("swatch"),
      ScriptedAction::KeepColour(), ScriptedAction::Operate("swatch"), ScriptedAction::CancelPicker(),
      ScriptedAction::Inspect([](moxui::UI_DialogViewContainer& d) { EXPECT_FALSE(d.IsClosed()); }),
      ScriptedAction::Operate("okButton"), ScriptedAction::Operate("box")});
  ScopedDialogDriver installed(driver);
  SmallDialog dialog(nullptr, nullptr);
  dialog.Run(kSmallDialogScript);
  // Neither keeping nor cancelling may disturb the colour that the first answer set.
  EXPECT_EQ(dialog.colour, 0x00ABCDEFu);
  EXPECT_EQ(driver->PickerPrompts(), (Strings{"Pick", "Pick", "Pick"}));
  // OK ends the run, so the driver must not play the action that follows it on a closed dialog.
  EXPECT_EQ(driver->RemainingActions(), 1u) << "the click after OK stays unplayed";
}

TEST(ScriptedDriver, FaultyScriptsAreReported) {
  struct Case {
    const char* what;
    std::vector<ScriptedAction> actions;
    // std::invalid_argument is itself a std::logic_error, so the cases that name a wrong control
    // need the narrower check to be told apart from those with actions out of step.
    bool invalidArgument;  // else logic_error
  };
  const Case cases[] = {
      {"unknown control", {ScriptedAction::Operate("nothing")}, true},
      {"not a control", {ScriptedAction::Operate("picture")}, true},
      {"check box state for a swatch", {ScriptedAction::SetCheckbox("swatch", moxui::kCheckboxChecked)}, true},
      {"picker without an answer", {ScriptedAction::Operate("swatch"), ScriptedAction::Close(0)}, false},
      {"answer without a picker", {ScriptedAction::PickColour(1)}, false},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh driver and dialog, and both are gone at the end of the pass, so a run
    // broken off by an exception leaves nothing for the next.
    ScopedDialogDriver installed(std::make_shared<ScriptedDialogDriver>(c.actions));
    SmallDialog dialog(nullptr, nullptr);
    if (c.invalidArgument) {
      EXPECT_THROW(dialog.Run(kSmallDialogScript), std::invalid_argument) << c.what;
    } else {
      EXPECT_THROW(dialog.Run(kSmallDialogScript), std::logic_error) << c.what;
    }
  }
}

TEST(ModalRun, WithoutADriverTheDialogIsAcceptedAtOnceAndThePickerCancels) {
  // This holds only if the earlier tests took their drivers away again, which is why they install
  // them through a scoped object.
  ASSERT_FALSE(moxui::GetDialogDriver());
  SmallDialog dialog(nullptr, nullptr);
  dialog.Run(kSmallDialogScript);
  // The events are the same as for a scripted OK, so code behind the dialog cannot tell the two
  // apart.
  EXPECT_EQ(dialog.events, (Strings{"bind", "install", "okButton", "closed 1"}));

  uint32_t colour = 0x111111;
  // The same variable serves as the start colour and the result; a cancelled picker returns 0 and
  // must leave it untouched.
  EXPECT_EQ(trColorPicker("Pick", &colour, &colour), 0);
  EXPECT_EQ(colour, 0x111111u);
}

TEST(ModalRun, BuildOnlyBindsWithoutRunningAndKeepsParentAndSupplier) {
  auto driver = std::make_shared<ScriptedDialogDriver>(std::vector<ScriptedAction>{});
  ScopedDialogDriver installed(driver);
  Brindle::MainFrame* frame = Brindle::Application::Instance().GetMainFrame();
  ASSERT_NE(frame, nullptr);
  const auto parent = frame->GetDialogParentNode();
  ASSERT_TRUE(parent);
  // The dialog is handed plain pointers to the supplier and the parent. Both are declared before
  // it and so outlive it.
  std::unique_ptr<moxui::inkwell::SupplierInterface> supplier(moxui::inkwell::NewOSSupplier());
  SmallDialog dialog(supplier.get(), parent.get());
  // The second argument asks for building only: controls are bound and functions installed, but
  // the driver is not called and the view stays open.
  dialog.Run(kSmallDialogScript, true);
  EXPECT_EQ(dialog.events, (Strings{"bind", "install"}));
  EXPECT_EQ(driver->ModalRuns(), 0);
  EXPECT_FALSE(dialog.GetView()->IsClosed());
  EXPECT_EQ(dialog.GetView()->GetParent(), parent.get());
  EXPECT_EQ(dialog.GetDrawSupplier(), supplier.get());
  EXPECT_EQ(dialog.GetBaseName(), u"Small");
  // A window backend finds controls by position.
  moxui::UI_DialogViewContainer container(dialog.GetView());
  moxui::UI_Rect bounds;
  dialog.GetUINodePtr("box", true)->GetBounds(&bounds);
  // One unit inside the top left corner is enough to hit the check box, while a point outside the
  // view finds nothing.
  EXPECT_EQ(container.ControlAt(bounds.x + 1, bounds.y + 1), dialog.GetUINodePtr("box", true).get());
  EXPECT_EQ(container.ControlAt(-1, -1), nullptr);
}

TEST(ModalRun, ABasicDialogHasNoPostClosedFunction) {
  const std::string script =
      "layout B { view mox_basic_dialog { mox_checkbox { id = \"box\" } mox_ok_cancel_row { } } }";
  ScopedDialogDriver installed(std::make_shared<ScriptedDialogDriver>(std::vector<ScriptedAction>{
      ScriptedAction::SetCheckbox("box", moxui::kCheckboxMixed), ScriptedAction::Operate("cancelButton")}));
  SmallDialog dialog(nullptr, nullptr);
  dialog.Run(script);
  // The list ends with the button: no "closed 0" follows, unlike the same click in a mox_dialog.
  // The "box" event shows that a state set by the script is reported like a user's click.
  EXPECT_EQ(dialog.events, (Strings{"bind", "install", "box", "cancelButton"}));
  // With no function called after closing, the response has to be read from the view.
  EXPECT_EQ(dialog.GetView()->GetResponse(), moxui::UI_DialogViewContainer::kResponseCancelled);
  auto box = dialog.GetUINodePtr("box", true);
  EXPECT_EQ(dynamic_cast<moxui::UI_Checkbox&>(*box).GetValue(), moxui::kCheckboxMixed);
}

}  // namespace
