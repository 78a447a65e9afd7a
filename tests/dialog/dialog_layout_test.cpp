// The module's layout script: every control the bindings look up, with its
// kind, text and layout parameters; scripts with controls of the wrong kind
// or without some controls.
#include <gtest/gtest.h>

#include <string>

#include "core/throw_error.h"
#include "dialog/run_leader_setup_dialog.h"
#include "setup_dialog_support.h"
#include "toolkit/loom_builder.h"
#include "toolkit/loom_script.h"

extern "C" int32_t xImportEntry(int32_t selector, const HostStdParams* hostParams, intptr_t index,
                                void* record);

namespace {

using dialog_test::DefaultSettings;
using dialog_test::LayoutScriptOverride;
using dialog_test::RunWithActions;
using moxui::HorizontalAlign;
using moxui::ScriptedAction;

std::string ModuleScript() {
  const std::vector<uint8_t> bytes = LoadLayoutScript(u"LeaderSetup");
  return std::string(bytes.begin(), bytes.end());
}

TEST(LeaderSetupScript, IsCrLfTextWithoutATerminator) {
  const std::string script = ModuleScript();
  ASSERT_FALSE(script.empty());
  EXPECT_EQ(script.find('\0'), std::string::npos);
  size_t lines = 0;
  for (size_t at = script.find('\n'); at != std::string::npos; at = script.find('\n', at + 1)) {
    ++lines;
    EXPECT_EQ(script[at - 1], '\r') << "line " << lines;
  }
  EXPECT_GT(lines, 100u);
  EXPECT_EQ(LoadLayoutScript(u"leadersetup"), LoadLayoutScript(u"LEADERSETUP")) << "names without regard to case";
  EXPECT_TRUE(LoadLayoutScript(u"NoSuchLayout").empty());
}

struct ControlCase {
  const char* id;
  const char* kind;
  const char* text;  // what the user sees
  float minWidth, maxWidth, minHeight, topSpace;
  HorizontalAlign horizontal;
};

TEST(LeaderSetupScript, HoldsEveryControlTheDialogBinds) {
  const auto document = moxloom::ParseLoomText(ModuleScript());
  ASSERT_EQ(document.layouts.size(), 1u);
  EXPECT_EQ(document.layouts[0].name, "LeaderSetupDialog");
  const auto view = moxloom::BuildLoomView(document.layouts[0].view);
  EXPECT_EQ(view->GetIdentifier(), "LeaderSetup");
  EXPECT_EQ(view->GetSpacing(), 15);
  EXPECT_FALSE(view->CanResize());
  EXPECT_TRUE(view->ResizeChildren());
  const float none = moxui::kUnbounded;
  const ControlCase cases[] = {
      {"wipeSwatch", "mox_swatch", "", 0, 50, 20, 30, HorizontalAlign::kRight},
      {"backgroundSwatch", "mox_swatch", "", 0, 50, 20, 10, HorizontalAlign::kRight},
      {"lineSwatch", "mox_swatch", "", 0, 50, 20, 10, HorizontalAlign::kRight},
      {"targetSwatch", "mox_swatch", "", 0, 50, 20, 10, HorizontalAlign::kRight},
      {"numeralSwatch", "mox_swatch", "", 0, 50, 20, 10, HorizontalAlign::kRight},
      {"cuebliponout", "mox_checkbox", "Cue Blip on out", 0, none, 0, 10, HorizontalAlign::kDefault},
      {"cueblipon2", "mox_checkbox", "Cue Blip on 2", 0, none, 0, 0, HorizontalAlign::kDefault},
      {"cueblipall", "mox_checkbox", "Cue Blip at all Second Starts", 0, none, 0, 0, HorizontalAlign::kDefault},
      {"previewimage", "mox_static_image", "", 330, none, 228, 0, HorizontalAlign::kCenter},
      {"okButton", "mox_button", "OK", 0, none, 0, 0, HorizontalAlign::kDefault},
      {"cancelButton", "mox_button", "Cancel", 0, none, 0, 0, HorizontalAlign::kDefault},
  };
  for (const ControlCase& c : cases) {
    const auto node = view->FindNode(c.id, true);
    ASSERT_TRUE(node) << c.id;
    EXPECT_STREQ(node->KindName(), c.kind) << c.id;
    std::string text;
    if (auto* box = dynamic_cast<moxui::UI_Checkbox*>(node.get())) text = moxui::DisplayText(box->GetText());
    if (auto* button = dynamic_cast<moxui::UI_Button*>(node.get())) text = moxui::DisplayText(button->GetTitle());
    EXPECT_EQ(text, c.text) << c.id;
    const moxui::LayoutParams& p = node->Layout();
    EXPECT_EQ(p.minWidth, c.minWidth) << c.id;
    EXPECT_EQ(p.maxWidth, c.maxWidth) << c.id;
    EXPECT_EQ(p.minHeight, c.minHeight) << c.id;
    EXPECT_EQ(p.topSpace, c.topSpace) << c.id;
    EXPECT_EQ(p.horizontal, c.horizontal) << c.id;
  }
}

TEST(LeaderSetupScript, LabelsAndGroupsCarryTheirTexts) {
  const auto view = moxloom::BuildLoomView(moxloom::ParseLoomText(ModuleScript()).layouts[0].view);
  std::vector<std::string> labels;
  std::vector<std::string> groups;
  std::function<void(const moxui::UI_Node&)> walk = [&](const moxui::UI_Node& node) {
    if (auto* text = dynamic_cast<const moxui::UI_StaticText*>(&node)) labels.push_back(moxui::DisplayText(text->GetText()));
    if (auto* group = dynamic_cast<const moxui::UI_GroupBox*>(&node)) {
      groups.push_back(moxui::DisplayText(group->GetName()));
      EXPECT_EQ(group->GetHeaderType(), "static_text");
      EXPECT_EQ(group->Layout().verticalSpacing, 10);
      EXPECT_EQ(group->Layout().horizontalSpacing, 10);
    }
    for (const auto& child : node.Children()) walk(*child);
  };
  walk(*view);
  EXPECT_EQ(labels, (std::vector<std::string>{"Wipe Color:", "Background Color:", "Line Color:", "Target Color:",
                                              "Numeral Color:", "Preview"}));
  EXPECT_EQ(groups, (std::vector<std::string>{"Video", "Audio"}));
  EXPECT_EQ(moxui::DisplayText(view->GetTitle()), "Strobane Setup");
}

class DialogScripts : public strobane::test::HostFixture {};

TEST_F(DialogScripts, AControlOfTheWrongKindRaisesTheToolkitError) {
  struct Case {
    const char* what;
    const char* script;
  };
  const Case cases[] = {
      {"check box as a swatch",
       "layout L { view mox_dialog { mox_checkbox { id = \"wipeSwatch\" } mox_ok_cancel_row { } } }"},
      {"swatch as the preview",
       "layout L { view mox_dialog { mox_swatch { id = \"previewimage\" } mox_ok_cancel_row { } } }"},
      {"button as a check box", "layout L { view mox_dialog { mox_button { id = \"cueblipon2\" } } }"},
  };
  for (const Case& c : cases) {
    LayoutScriptOverride script(c.script);
    LeaderSettings settings = DefaultSettings();
    try {
      RunWithActions(&settings, {ScriptedAction::Operate("okButton")});
      ADD_FAILURE() << c.what << ": no error";
    } catch (const moxcore::config::ToolkitError& error) {
      EXPECT_EQ(error.Level(), 1) << c.what;
      EXPECT_EQ(error.Key(), "$$$/moxcore/utility/Error/InvalidTypeConversion=Invalid type conversion.") << c.what;
      EXPECT_EQ(error.Area(), 105) << c.what;
      EXPECT_EQ(error.Code(), 21) << c.what;
      EXPECT_TRUE(error.ReportToUser()) << c.what;
      for (const auto& value : error.Replacements()) EXPECT_TRUE(value.IsEmpty()) << c.what;
    }
  }
}

// At the entry function the same error becomes a result code: nothing
// unwinds into the host.
TEST_F(DialogScripts, TheEntryFunctionAnswersAToolkitErrorWithACode) {
  LayoutScriptOverride script(
      "layout L { view mox_dialog { mox_checkbox { id = \"wipeSwatch\" } mox_ok_cancel_row { } } }");
  LeaderSettings settings = DefaultSettings();
  SettingsDialogRecord record{};
  record.settings = &settings;
  EXPECT_EQ(xImportEntry(selSetupDialog, tpixHostStdParams(), 0, &record), resultInternalError);
}

TEST_F(DialogScripts, ALayoutWithoutSomeControlsStillRunsWithTheOthersBound) {
  // No line swatch, no preview, no "at all seconds" box.
  LayoutScriptOverride script(
      "layout L { view mox_dialog {\n"
      "  mox_swatch { id = \"wipeSwatch\" }\n"
      "  mox_checkbox { id = \"cueblipon2\" }\n"
      "  mox_ok_cancel_row { } } }\n");
  LeaderSettings settings = DefaultSettings();
  const auto run = RunWithActions(&settings, {ScriptedAction::Operate("wipeSwatch"), ScriptedAction::PickColour(0x00FF00),
                                              ScriptedAction::Operate("cueblipon2"),
                                              ScriptedAction::Operate("cancelButton")});
  EXPECT_EQ(run.result, resultCancelled);
  EXPECT_EQ(settings.wipeColour, 0x00FF00u);
  EXPECT_EQ(settings.cueBlipOn2, 0);
  EXPECT_EQ(settings.lineColour, kDefaultLineColour);
}

TEST_F(DialogScripts, WithoutTheStandardRowTheWindowsCloseDecides) {
  LayoutScriptOverride script("layout L { view mox_dialog { mox_checkbox { id = \"cueblipall\" } } }");
  for (const auto& [response, result] : {std::pair{0, resultCancelled}, std::pair{1, resultOK}}) {
    LeaderSettings settings = DefaultSettings();
    EXPECT_EQ(RunWithActions(&settings, {ScriptedAction::Close(response)}).result, result);
  }
  LeaderSettings settings = DefaultSettings();
  EXPECT_EQ(RunWithActions(&settings, {}).result, resultOK) << "a driver that stops accepts";
}

TEST_F(DialogScripts, ABasicViewHasNoPostClosedFunctionAndTheButtonsDecide) {
  LayoutScriptOverride script("layout L { view mox_basic_dialog { mox_ok_cancel_row { } } }");
  LeaderSettings settings = DefaultSettings();
  EXPECT_EQ(RunWithActions(&settings, {ScriptedAction::Close(0)}).result, resultOK)
      << "response 0 reaches nothing without the post-closed function";
  EXPECT_EQ(RunWithActions(&settings, {ScriptedAction::Operate("cancelButton")}).result, resultCancelled);
}

}  // namespace
