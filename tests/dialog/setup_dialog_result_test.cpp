// The settings selector's dialog: how OK, Cancel and the window's closes
// decide the result, what the record holds afterwards, and a module without
// its layout script.
#include <gtest/gtest.h>

#include <cstring>

#include "setup_dialog_support.h"
#include "toolkit/application.h"

namespace {

using dialog_test::Actions;
using dialog_test::DefaultSettings;
using dialog_test::RunWithActions;
using moxui::ScriptedAction;

class SetupDialogResult : public strobane::test::HostFixture {};

struct ResultCase {
  const char* what;
  Actions actions;
  int32_t result;
};

TEST_F(SetupDialogResult, ButtonsAndClosesDecideTheResult) {
  // The run starts out as accepted, and only Cancel or a close as response 0 turns that round. A
  // close as 2 or 9 leaves it alone and so gives resultOK, as does an empty script.
  const ResultCase cases[] = {
      {"OK", {ScriptedAction::Operate("okButton")}, resultOK},
      {"Cancel", {ScriptedAction::Operate("cancelButton")}, resultCancelled},
      {"closed as response 0", {ScriptedAction::Close(0)}, resultCancelled},
      {"closed as response 1", {ScriptedAction::Close(1)}, resultOK},
      {"closed as another response", {ScriptedAction::Close(2)}, resultOK},
      {"check box, then closed as another response",
       {ScriptedAction::Operate("cueblipall"), ScriptedAction::Close(9)},
       resultOK},
      {"user does nothing more: accepted", {}, resultOK},
  };
  for (const ResultCase& c : cases) {
    LeaderSettings settings = DefaultSettings();
    const auto run = RunWithActions(&settings, c.actions);
    EXPECT_EQ(run.result, c.result) << c.what;
    // One modal run shows that the dialog really opened, since a run without a layout also gives
    // resultOK.
    EXPECT_EQ(run.driver->ModalRuns(), 1) << c.what;
    EXPECT_EQ(run.driver->RemainingActions(), 0u) << c.what;
  }
}

TEST_F(SetupDialogResult, ACancelledRunKeepsTheEditsMadeBeforeCancel) {
  LeaderSettings settings = DefaultSettings();
  const auto run =
      RunWithActions(&settings, {ScriptedAction::Operate("targetSwatch"), ScriptedAction::PickColour(0x0000FF),
                                 ScriptedAction::Operate("cancelButton")});
  EXPECT_EQ(run.result, resultCancelled);
  // Edits go into the caller's record as they are made and Cancel does not take them back. A
  // caller that wants the old values must keep its own copy.
  EXPECT_EQ(settings.targetColour, 0x0000FFu);
}

TEST_F(SetupDialogResult, OkUntouchedLeavesTheRecordAsHandedOver) {
  struct Case {
    const char* what;
    uint8_t fill;
    uint8_t initialised;
  };
  // The memcpy below takes sizeof(before) bytes from this array, so it has to grow along with the
  // record.
  const uint8_t kDefaultBytes[24] = {0xA0, 0xA0, 0xA0, 0, 0xDA, 0xDA, 0xDA, 0, 0, 0, 0, 0,
                                     0xF0, 0xF0, 0xF0, 0, 0,    0,    0,    0, 1, 1, 1, 0};
  for (const Case& c : {Case{"filled record", 0x5A, 3}, Case{"uninitialised record", 0x5A, 0}}) {
    LeaderSettings settings;
    std::memset(&settings, c.fill, sizeof(settings));
    // Set after the memset, which would overwrite it. With 3 the record counts as filled and must
    // come back byte for byte; with 0 the defaults are expected to replace the whole 0x5A filling.
    settings.initialised = c.initialised;
    LeaderSettings before = settings;
    if (c.initialised == 0) std::memcpy(&before, kDefaultBytes, sizeof(before));
    const auto run = RunWithActions(&settings, {ScriptedAction::Operate("okButton")});
    EXPECT_EQ(run.result, resultOK) << c.what;
    EXPECT_EQ(0, std::memcmp(&settings, &before, sizeof(settings))) << c.what;
  }
}

TEST_F(SetupDialogResult, WithoutALayoutScriptNoDialogIsShown) {
  for (const char* script : {static_cast<const char*>(nullptr), ""}) {
    dialog_test::LayoutScriptOverride missing(script);
    LeaderSettings settings{};
    // The Cancel action is there to stay unused: had a dialog opened, it would have been consumed
    // and the result would be resultCancelled.
    const auto run = RunWithActions(&settings, {ScriptedAction::Operate("cancelButton")});
    EXPECT_EQ(run.result, resultOK);
    EXPECT_EQ(run.driver->ModalRuns(), 0);
    EXPECT_EQ(run.driver->RemainingActions(), 1u);
    // The zeroed record has initialised at 0, so the defaults are filled in even though no dialog
    // is shown.
    EXPECT_EQ(settings.wipeColour, kDefaultWipeColour) << "only the defaults were written";
  }
}

TEST_F(SetupDialogResult, TheDialogOpensOverTheHostFrameWithItsTitle) {
  LeaderSettings settings = DefaultSettings();
  const moxui::UI_Node* hostNode = Brindle::Application::Instance().GetMainFrame()->GetDialogParentNode().get();
  // The expectations inside the lambda prove nothing if the action is never reached; this flag
  // makes such a run fail.
  bool looked = false;
  RunWithActions(
      &settings,
      {ScriptedAction::Inspect([&](moxui::UI_DialogViewContainer& dialog) {
         looked = true;
         EXPECT_EQ(dialog.View().GetParent(), hostNode);
         EXPECT_EQ(dialog.View().GetIdentifier(), "LeaderSetup");
         EXPECT_EQ(moxui::DisplayText(dialog.View().GetTitle()), "Strobane Setup");
         EXPECT_NE(dynamic_cast<moxui::UI_LoomDialog*>(&dialog.View()), nullptr);
         // Each of the ten operable controls is bound once, the preview has its supplier.
         for (const char* id : {"okButton", "cancelButton", "wipeSwatch", "backgroundSwatch", "lineSwatch",
                                "targetSwatch", "numeralSwatch", "cuebliponout", "cueblipon2", "cueblipall"}) {
           // A count of 1 rules out both a control left unbound and one bound twice, which would
           // handle a single click two times.
           EXPECT_EQ(dialog_test::ControlIn<moxui::UI_ControlView>(dialog, id).ChangeFunctionCount(), 1u) << id;
         }
         EXPECT_TRUE(dialog_test::ControlIn<moxui::UI_StaticImage>(dialog, "previewimage").HasImageSupplyFunction());
       }),
       ScriptedAction::Operate("okButton")});
  EXPECT_TRUE(looked);
}

}  // namespace
