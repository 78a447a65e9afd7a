// The module's layout script: every control the bindings look up, with its
// kind, text and layout parameters; scripts with controls of the wrong kind
// or without some controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/throw_error.h"
#include "dialog/run_leader_setup_dialog.h"
#include "setup_dialog_support.h"
#include "toolkit/loom_builder.h"
#include "toolkit/loom_script.h"

using namespace strobane;

// Loads the module's LeaderSetup script, parses it and builds its view tree, which the first tests
// check as raw text, control by control and as a complete outline. The later tests put a short
// script in its place through LayoutScriptOverride and then run the dialog with scripted actions,
// to see what wrong kinds, absent controls and an absent button row do. The override has to exist
// before the dialog runs. One test goes through xImportEntry instead, where a failure must arrive
// as a result code.
extern "C" int32_t xImportEntry(int32_t selector, const HostStdParams* hostParams, intptr_t index, void* record);

namespace {

using dialog_test::DefaultSettings;
using dialog_test::LayoutScriptOverride;
using dialog_test::RunWithActions;
using moxui::HorizontalAlign;
using moxui::ScriptedAction;

std::string ModuleScript() {
  const std::vector<uint8_t> bytes = LoadLayoutScript(ThisModule().GetNativeModule(), u"LeaderSetup");
  // Built from the byte range, not as a C string, so a zero byte anywhere in the script, even at
  // its end, stays in the text for the terminator check to find.
  return std::string(bytes.begin(), bytes.end());
}

TEST(LeaderSetupScript, IsCrLfTextWithoutATerminator) {
  const std::string script = ModuleScript();
  ASSERT_FALSE(script.empty());
  EXPECT_EQ(script.find('\0'), std::string::npos);
  size_t lines = 0;
  // Each search starts one past the last line feed, so every line feed is visited once and the
  // character before it must be a carriage return.
  for (size_t at = script.find('\n'); at != std::string::npos; at = script.find('\n', at + 1)) {
    ++lines;
    EXPECT_EQ(script[at - 1], '\r') << "line " << lines;
  }
  // Without this count, a script with no line feeds would pass the loop above unchecked.
  EXPECT_GT(lines, 100u);
  EXPECT_EQ(LoadLayoutScript(ThisModule().GetNativeModule(), u"leadersetup"),
            LoadLayoutScript(ThisModule().GetNativeModule(), u"LEADERSETUP"))
      << "names without regard to case";
  // An unknown name gives an empty result, not an exception.
  EXPECT_TRUE(LoadLayoutScript(ThisModule().GetNativeModule(), u"NoSuchLayout").empty());
}

// Rows of the table below fill these fields by position, so a field added in the middle shifts
// every row. For wipeSwatch, 0, 50, 20, 30 means no minimum width, at most 50 wide, at least 20
// high and 30 of space above.
struct ControlCase {
  const char* id;
  const char* kind;
  const char* text;  // what the user sees
  float minWidth, maxWidth, minHeight, topSpace;
  HorizontalAlign horizontal;
};

TEST(LeaderSetupScript, HoldsEveryControlTheDialogBinds) {
  const auto document = moxloom::ParseLoomText(ModuleScript());
  // Fatal on purpose: the lines below index layouts[0].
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
    // Ends the test for a missing control, since node is dereferenced from here on.
    ASSERT_TRUE(node) << c.id;
    EXPECT_STREQ(node->KindName(), c.kind) << c.id;
    // Stays empty for kinds other than check boxes and buttons, which matches the empty text given
    // for swatches and the image.
    std::string text;
    // DisplayText leaves what the user sees: the raw text ends in \"CueBlipOn2=Cue Blip on 2\" and
    // the part after the equals sign is compared.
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
  // A std::function, captured by reference, because the lambda has to call itself. Nodes are
  // visited parent first and children in order, so both lists come out in the tree's order.
  std::function<void(const moxui::UI_Node&)> walk = [&](const moxui::UI_Node& node) {
    if (auto* text = dynamic_cast<const moxui::UI_StaticText*>(&node))
      labels.push_back(moxui::DisplayText(text->GetText()));
    if (auto* group = dynamic_cast<const moxui::UI_GroupBox*>(&node)) {
      groups.push_back(moxui::DisplayText(group->GetName()));
      EXPECT_EQ(group->GetHeaderType(), "static_text");
      EXPECT_EQ(group->Layout().verticalSpacing, 10);
      EXPECT_EQ(group->Layout().horizontalSpacing, 10);
    }
    for (const auto& child : node.Children()) walk(*child);
  };
  walk(*view);
  // The colour labels stand in the first column of the Video group and \"Preview\" in the second,
  // so the order here also fixes the order of the columns.
  EXPECT_EQ(labels, (std::vector<std::string>{"Wipe Color:", "Background Color:", "Line Color:", "Target Color:",
                                              "Numeral Color:", "Preview"}));
  EXPECT_EQ(groups, (std::vector<std::string>{"Video", "Audio"}));
  EXPECT_EQ(moxui::DisplayText(view->GetTitle()), "Strobane Setup");
}

// One line per node, indented by depth: kind, identifier, text, and every
// layout parameter that differs from the engine's default.
std::string FormatNumber(float value) {
  // std::to_string gives six decimals: 15 becomes \"15.000000\", loses its zeros to become
  // \"15.\", then loses the point. The zeros are stripped only as far as the point, so 10 stays
  // \"10\" and does not shrink to \"1\".
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// Appends a node's own line before those of its children, with two spaces per level, so the flat
// list still determines the whole tree.
void OutlineNode(const moxui::UI_Node& node, int depth, std::vector<std::string>& lines) {
  std::string line(2 * static_cast<size_t>(depth), ' ');
  line += node.KindName();
  if (!node.GetIdentifier().empty()) line += " id=" + node.GetIdentifier();
  if (auto* view = dynamic_cast<const moxui::UI_Dialog*>(&node)) {
    line += " title=" + view->GetTitle() + " spacing=" + FormatNumber(view->GetSpacing());
    line += std::string(" canResize=") + (view->CanResize() ? "true" : "false");
    line += std::string(" resizeChildren=") + (view->ResizeChildren() ? "true" : "false");
  }
  if (auto* text = dynamic_cast<const moxui::UI_StaticText*>(&node)) {
    // Indexed by the enumerator's integer value, as is the horizontal table further down. Names
    // must keep the enumerators' order, and a new enumerator needs an entry or the read goes past
    // the end.
    const char* alignments[] = {"left", "center", "right"};
    // Texts are written raw, with their keys, so a changed key fails the outline even where the
    // visible words stay the same.
    line += " text=" + text->GetText();
    line += std::string(" textAlignment=") + alignments[static_cast<int>(text->GetTextAlignment())];
  }
  if (auto* box = dynamic_cast<const moxui::UI_Checkbox*>(&node)) line += " text=" + box->GetText();
  if (auto* button = dynamic_cast<const moxui::UI_Button*>(&node)) line += " text=" + button->GetTitle();
  if (auto* group = dynamic_cast<const moxui::UI_GroupBox*>(&node)) {
    line += " name=" + group->GetName() + " headerType=" + group->GetHeaderType();
  }
  const moxui::LayoutParams& p = node.Layout();
  // A default-made set of parameters to compare with. Since only differences are printed, a line
  // without a parameter states that it has its default: cancelButton's line claims that for all of
  // them.
  const moxui::LayoutParams d;
  if (p.minWidth != d.minWidth) line += " minWidth=" + FormatNumber(p.minWidth);
  if (p.minHeight != d.minHeight) line += " minHeight=" + FormatNumber(p.minHeight);
  if (p.maxWidth != d.maxWidth) line += " maxWidth=" + FormatNumber(p.maxWidth);
  if (p.maxHeight != d.maxHeight) line += " maxHeight=" + FormatNumber(p.maxHeight);
  if (p.topSpace != d.topSpace) line += " topSpace=" + FormatNumber(p.topSpace);
  if (p.horizontalSpacing != d.horizontalSpacing) line += " horizontalSpacing=" + FormatNumber(p.horizontalSpacing);
  if (p.verticalSpacing != d.verticalSpacing) line += " verticalSpacing=" + FormatNumber(p.verticalSpacing);
  const char* horizontal[] = {"", "align_left", "align_center", "align_right", "align_fill"};
  if (p.horizontal != d.horizontal) line += std::string(" horizontal=") + horizontal[static_cast<int>(p.horizontal)];
  // Printed as a number, and no expected line has it, so any vertical alignment added to the
  // script shows up as a mismatch.
  if (p.vertical != d.vertical) line += " vertical=" + std::to_string(static_cast<int>(p.vertical));
  lines.push_back(line);
  for (const auto& child : node.Children()) OutlineNode(*child, depth + 1, lines);
}

TEST(LeaderSetupScript, BuildsTheDialogsWholeOutline) {
  const auto view = moxloom::BuildLoomView(moxloom::ParseLoomText(ModuleScript()).layouts[0].view);
  std::vector<std::string> lines;
  OutlineNode(*view, 0, lines);
  // These shared pieces must keep the order in which OutlineNode appends parameters: minWidth
  // before topSpace, and minHeight before maxWidth. A reordering there breaks the strings here.
  const std::string k = "$$$/CorvaneUI/LeaderSetupDialog/";
  const std::string label = " textAlignment=right minWidth=60";
  const std::string swatch = " minHeight=20 maxWidth=50";
  const std::vector<std::string> expected = {
      "mox_dialog id=LeaderSetup title=" + k +
          "kResCorvaneUILeaderSetupDialogTitle=Strobane Setup spacing=15"
          " canResize=false resizeChildren=true verticalSpacing=15",
      "  column horizontalSpacing=10 verticalSpacing=10 horizontal=align_fill",
      "    row horizontalSpacing=6 verticalSpacing=6 horizontal=align_fill",
      "      mox_groupbox name=" + k + "Video=Video headerType=static_text horizontalSpacing=10 verticalSpacing=10",
      "        row horizontalSpacing=6 verticalSpacing=6 horizontal=align_fill",
      "          column horizontalSpacing=10 verticalSpacing=10 horizontal=align_fill",
      "            row horizontal=align_right",
      "              mox_static_text text=" + k + "WipeColor=Wipe Color:" + label +
          " topSpace=30 horizontal=align_right",
      "              mox_swatch id=wipeSwatch" + swatch + " topSpace=30 horizontal=align_right",
      "            row horizontal=align_right",
      "              mox_static_text text=" + k + "BackGroundColor=Background Color:" + label +
          " topSpace=10 horizontal=align_right",
      "              mox_swatch id=backgroundSwatch" + swatch + " topSpace=10 horizontal=align_right",
      "            row horizontal=align_right",
      "              mox_static_text text=" + k + "LineColor=Line Color:" + label +
          " topSpace=10 horizontal=align_right",
      "              mox_swatch id=lineSwatch" + swatch + " topSpace=10 horizontal=align_right",
      "            row horizontal=align_right",
      "              mox_static_text text=" + k + "TargetColor=Target Color:" + label +
          " topSpace=10 horizontal=align_right",
      "              mox_swatch id=targetSwatch" + swatch + " topSpace=10 horizontal=align_right",
      "            row horizontal=align_right",
      "              mox_static_text text=" + k + "NumeralColor=Numeral Color:" + label +
          " topSpace=10 horizontal=align_right",
      "              mox_swatch id=numeralSwatch" + swatch + " topSpace=10 horizontal=align_right",
      "            row horizontal=align_left",
      "              mox_checkbox id=cuebliponout text=" + k + "CueBlipOnOut=Cue Blip on out topSpace=10",
      "          column horizontalSpacing=10 verticalSpacing=10 horizontal=align_fill",
      "            row horizontal=align_fill",
      "              mox_static_text text=" + k +
          "Preview=Preview textAlignment=center minWidth=60"
          " horizontal=align_center",
      "            row horizontal=align_fill",
      "              mox_static_image id=previewimage minWidth=330 minHeight=228 horizontal=align_center",
      "    mox_groupbox name=" + k +
          "Audio=Audio headerType=static_text horizontalSpacing=10 verticalSpacing=10"
          " horizontal=align_fill",
      "      row horizontal=align_left",
      "        mox_checkbox id=cueblipon2 text=" + k + "CueBlipOn2=Cue Blip on 2",
      "      row horizontal=align_left",
      "        mox_checkbox id=cueblipall text=" + k + "CueBlipAtAll=Cue Blip at all Second Starts",
      // The standard row and its two buttons, as the toolkit makes them.
      "  mox_ok_cancel_row horizontalSpacing=10",
      "    mox_button id=okButton text=$$$/moxui/Dialog/OK=OK",
      "    mox_button id=cancelButton text=$$$/moxui/Dialog/Cancel=Cancel",
  };
  // Fatal, so the loop below never reads past the shorter list.
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i;
}

// Used by the tests that run the dialog or call the entry function; the script tests above need
// only the module and the toolkit.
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
    // Declared ahead of the run and alive to the end of the pass, so the dialog is built from this
    // case's script.
    LayoutScriptOverride script(c.script);
    LeaderSettings settings = DefaultSettings();
    try {
      // The action is not expected to matter, as the third script has no such button: the error
      // has to be raised for the mismatched control.
      RunWithActions(&settings, {ScriptedAction::Operate("okButton")});
      // ADD_FAILURE records the failure without throwing, so the remaining cases still run.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const moxcore::config::ToolkitError& error) {
      EXPECT_EQ(error.Level(), 1) << c.what;
      EXPECT_EQ(error.Key(), "$$$/moxcore/utility/Error/InvalidTypeConversion=Invalid type conversion.") << c.what;
      EXPECT_EQ(error.Area(), 105) << c.what;
      EXPECT_EQ(error.Code(), 21) << c.what;
      EXPECT_TRUE(error.ReportToUser()) << c.what;
      // No replacement value may carry text; an empty list satisfies this too.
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
  // Value-initialised, so that only the settings pointer is given by the test.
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
  // The colour pick comes directly after the swatch is operated, as it answers that operation.
  // Only controls present in the short script are used.
  const auto run =
      RunWithActions(&settings, {ScriptedAction::Operate("wipeSwatch"), ScriptedAction::PickColour(0x00FF00),
                                 ScriptedAction::Operate("cueblipon2"), ScriptedAction::Operate("cancelButton")});
  EXPECT_EQ(run.result, resultCancelled);
  // The run was cancelled, yet the picked colour is in the settings: edits go straight into the
  // record and cancelling changes just the result. A caller that wants the old values back must
  // keep its own copy.
  EXPECT_EQ(settings.wipeColour, 0x00FF00u);
  // A single operation leaves 0, so the box starts out checked with the default settings.
  EXPECT_EQ(settings.cueBlipOn2, 0);
  EXPECT_EQ(settings.lineColour, kDefaultLineColour);
}

TEST_F(DialogScripts, WithoutTheStandardRowTheWindowsCloseDecides) {
  LayoutScriptOverride script("layout L { view mox_dialog { mox_checkbox { id = \"cueblipall\" } } }");
  // With no buttons, the response given on closing is the whole decision: 0 cancels and 1 accepts.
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
  // The same response 0 cancels a mox_dialog in the test above; with mox_basic_dialog the result
  // stays OK.
  EXPECT_EQ(RunWithActions(&settings, {ScriptedAction::Close(0)}).result, resultOK)
      << "response 0 reaches nothing without the post-closed function";
  // The Cancel button does not depend on that function, so it still cancels here.
  EXPECT_EQ(RunWithActions(&settings, {ScriptedAction::Operate("cancelButton")}).result, resultCancelled);
}

}  // namespace
