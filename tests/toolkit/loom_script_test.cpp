// Layout scripts: the parser and the builder, and where they report faults.
#include <gtest/gtest.h>

#include "toolkit/controls.h"
#include "toolkit/loom_builder.h"
#include "toolkit/loom_script.h"

namespace {

using moxloom::kMaxLoomNesting;
using moxloom::LoomElement;
using moxloom::LoomScriptError;
using moxloom::ParseLoomText;

// The script mixes a comment, CR LF line ends, two layouts, nested elements and the value forms,
// so one parse covers the ordinary grammar. Only the parser runs here; nothing is built.
TEST(LoomScript, ParsesLayoutsElementsPropertiesAndValues) {
  const auto document = ParseLoomText(
      "# comment\r\n"
      "layout First {\r\n"
      "  view mox_dialog { id = \"v\" spacing = 15 canResize = false\r\n"
      "    row { mox_static_text { text = \"a \\\"b\\\" \\\\\" minWidth = 2.5 } }\r\n"
      "  }\r\n"
      "}\r\n"
      "layout Second { view mox_basic_dialog { } }\r\n");
  ASSERT_EQ(document.layouts.size(), 2u);
  const auto& view = document.layouts[0].view;
  EXPECT_EQ(document.layouts[0].name, "First");
  EXPECT_EQ(view.kind, "mox_dialog");
  ASSERT_EQ(view.properties.size(), 3u);
  // Properties keep the script's order: id is at 0, spacing at 1 and canResize at 2.
  EXPECT_EQ(view.properties[1].value.kind, moxloom::LoomValue::Kind::kNumber);
  EXPECT_EQ(view.properties[1].value.number, 15);
  // A bare word stays a word in the parsed document. Whether it is a proper flag is decided by the
  // builder, which knows what the property takes.
  EXPECT_EQ(view.properties[2].value.kind, moxloom::LoomValue::Kind::kWord);
  EXPECT_EQ(view.properties[2].value.text, "false");
  const auto& text = view.children.at(0).children.at(0);
  // After the C++ escapes the script reads "a \"b\" \\"; the parser resolves its escapes in turn
  // and leaves two plain quotes and one backslash.
  EXPECT_EQ(text.properties[0].value.text, "a \"b\" \\");
  EXPECT_EQ(text.properties[1].value.number, 2.5);
  // Positions count columns from 1 and ignore the CR of CR LF.
  EXPECT_EQ(text.at.line, 4);
  // The element starts after four spaces and "row { ", which fill columns 1 to 10. The position is
  // that of its kind name, not of its brace.
  EXPECT_EQ(text.at.column, 11);
}

// One faulty script and the place where its error must point. The message is matched as a
// substring, so the wording around it may change freely.
struct FaultCase {
  const char* what;
  const char* script;
  int line;
  int column;
  const char* message;  // a part of the message
};

class LoomFaults : public ::testing::TestWithParam<FaultCase> {};

// Syntax faults come from the parser, the others from the builder; both at
// the token where the fault was found.
TEST_P(LoomFaults, ReportsLineAndColumn) {
  const FaultCase& c = GetParam();
  try {
    // Parsing and building share one try block because a case may fail in either step; the handler
    // does not ask which of them threw.
    const auto document = ParseLoomText(c.script);
    moxloom::BuildLoomView(document.layouts.front().view);
    // Reached only when neither step threw. FAIL returns from the test without throwing, so the
    // handler below does not run.
    FAIL() << c.what << ": no error";
  } catch (const LoomScriptError& error) {
    EXPECT_EQ(error.Line(), c.line) << c.what << ": " << error.what();
    EXPECT_EQ(error.Column(), c.column) << c.what << ": " << error.what();
    EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.what << ": " << error.what();
    // Searching backwards from position 0 can match only at the very start, so this requires the
    // message to begin with its own line and column.
    EXPECT_EQ(std::string(error.what()).rfind("line " + std::to_string(c.line) + ", column ", 0), 0u);
  }
}

// Columns point at the token at fault: an unclosed string at its opening quote, a bad escape at
// its backslash, a duplicate identifier at the second value. A tab counts as one column, which
// puts the stray semicolon at 14. A script that ends too early is reported at its end, just after
// the last line break. The clash with the standard row is reported at the mox_ok_cancel_row
// element, since the script holds no token for the identifier that the row brings along.
INSTANTIATE_TEST_SUITE_P(
    Scripts, LoomFaults,
    ::testing::Values(
        FaultCase{"empty script", "  \n# nothing\n", 3, 1, "no layout"},
        FaultCase{"missing brace", "layout A\n  view mox_dialog { }\n}", 2, 3, "expected '{'"},
        FaultCase{"no view keyword", "layout A {\n  mox_dialog { } }", 2, 3, "expected 'view'"},
        FaultCase{"two views", "layout A { view mox_dialog { } view mox_dialog { } }", 1, 32, "one view"},
        FaultCase{"unclosed string", "layout A {\n view mox_dialog {\n  title = \"abc\n } }", 3, 11, "not closed"},
        FaultCase{"value missing", "layout A { view mox_dialog {\n  spacing = }\n}", 2, 13, "a value"},
        FaultCase{"stray character", "layout A { view mox_dialog {\n\tspacing = 15;\n} }", 2, 14,
                  "unexpected character"},
        FaultCase{"name without = or {", "layout A { view mox_dialog {\n  spacing 15 } }", 2, 11,
                  "expected '=' or '{'"},
        FaultCase{"unterminated element", "layout A { view mox_dialog {\n  row {\n", 3, 1, "end of the script"},
        FaultCase{"bad escape", "layout A { view mox_dialog { title = \"a\\n\" } }", 1, 40, "unknown escape"},
        FaultCase{"unknown kind", "layout A { view mox_dialog {\n  row {\n    mox_slider { } } } }", 3, 5,
                  "unknown element kind 'mox_slider'"},
        FaultCase{"view not a dialog", "layout A {\n  view row { } }", 2, 8, "a view is a mox_dialog"},
        FaultCase{"unknown property", "layout A { view mox_dialog {\n  row { colour = 3 } } }", 2, 9,
                  "unknown property 'colour'"},
        FaultCase{"number wanted", "layout A { view mox_dialog {\n  row { minWidth = \"wide\" } } }", 2, 20,
                  "takes a number"},
        FaultCase{"bad alignment", "layout A { view mox_dialog {\n  row { horizontal = align_middle } } }", 2, 22,
                  "align_center"},
        FaultCase{"flag wanted", "layout A { view mox_dialog { canResize = 1 } }", 1, 42, "true or false"},
        FaultCase{"property of another kind", "layout A { view mox_dialog {\n  mox_swatch { title = \"t\" } } }", 2, 16,
                  "does not apply to mox_swatch"},
        FaultCase{"leaf with children", "layout A { view mox_dialog {\n  mox_swatch {\n   row { } } } }", 3, 4,
                  "holds no elements"},
        FaultCase{"identifier twice",
                  "layout A { view mox_dialog {\n  mox_swatch { id = \"s\" }\n  mox_checkbox { id = \"s\" } } }", 3, 23,
                  "used twice"},
        FaultCase{"identifier of the standard row",
                  "layout A { view mox_dialog {\n  mox_button { id = \"okButton\" }\n  mox_ok_cancel_row { } } }", 3, 3,
                  "\"okButton\" is used twice"},
        FaultCase{"property twice", "layout A { view mox_dialog { spacing = 1 spacing = 2 } }", 1, 42, "given twice"}));

// The view and 'rows' rows inside one another, each row on a line of its own.
std::string NestedRows(int rows) {
  // The opening takes exactly one line, so row number n stands on line n + 1 at column 1; the
  // checks on error positions depend on this.
  std::string script = "layout A { view mox_dialog {\n";
  for (int i = 0; i < rows; ++i) script += "row {\n";
  for (int i = 0; i < rows; ++i) script += "}";
  // The two last braces close the view and the layout, which makes the script well formed at any
  // depth and leaves nesting as its only possible fault.
  return script + "} }\n";
}

TEST(LoomScript, NestingIsLimitedWithTheLineAndColumnOfTheElementTooDeep) {
  // The view is the first level: rows at levels 2 .. kMaxLoomNesting are read.
  const auto document = ParseLoomText(NestedRows(kMaxLoomNesting - 1));
  // Each element of this script has at most one child, so following the first child down to the
  // end visits every level.
  const LoomElement* element = &document.layouts.front().view;
  int levels = 1;
  while (!element->children.empty()) {
    element = &element->children.front();
    ++levels;
  }
  // The view counts as one level and the rows as kMaxLoomNesting - 1, so the deepest script
  // allowed comes out complete, with no level dropped.
  EXPECT_EQ(levels, kMaxLoomNesting);

  // One row too many and thousands too many must give the same position: the first element beyond
  // the limit, not the deepest one.
  for (const int rows : {kMaxLoomNesting, 10000}) {
    try {
      ParseLoomText(NestedRows(rows));
      FAIL() << rows << " rows: no error";
    } catch (const LoomScriptError& error) {
      // Row number kMaxLoomNesting sits on line kMaxLoomNesting + 1.
      EXPECT_EQ(error.Line(), kMaxLoomNesting + 1) << error.what();
      EXPECT_EQ(error.Column(), 1) << error.what();
      // The message spells out the limit as 100, so a change to kMaxLoomNesting needs a change to
      // this text as well.
      EXPECT_NE(std::string(error.what()).find("nested deeper than 100 levels"), std::string::npos) << error.what();
    }
  }
}

// The whole chain from script text to typed nodes is followed here, with properties that land on
// the view, on a control and in the layout parameters.
TEST(LoomBuilder, BuildsTheNodesWithTheirParameters) {
  const auto document = ParseLoomText(
      "layout A { view mox_dialog { id = \"A\" title = \"T\" spacing = 12 resizeChildren = true\n"
      "  mox_groupbox { name = \"G\" verticalSpacing = 4\n"
      "    mox_checkbox { id = \"box\" text = \"Box\" topSpace = 3 }\n"
      "    mox_static_text { text = \"x\" textAlignment = right horizontal = align_right maxWidth = 9 } }\n"
      "  mox_ok_cancel_row { } } }");
  const auto view = moxloom::BuildLoomView(document.layouts[0].view);
  // A mox_dialog must become this very class; the mox_basic_dialog kind is the one that has no
  // function called after closing.
  ASSERT_NE(dynamic_cast<moxui::UI_LoomDialog*>(view.get()), nullptr);
  EXPECT_EQ(view->GetIdentifier(), "A");
  EXPECT_EQ(view->GetTitle(), "T");
  EXPECT_EQ(view->GetSpacing(), 12);
  EXPECT_TRUE(view->ResizeChildren());
  // The group box and the button row are the view's direct children; the check box and the text
  // belong to the group.
  ASSERT_EQ(view->Children().size(), 2u);
  // The cast gives null for any other class, and the assertion after it stops the test before the
  // pointer is used.
  auto* group = dynamic_cast<moxui::UI_GroupBox*>(view->Children()[0].get());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetName(), "G");
  EXPECT_EQ(group->Layout().verticalSpacing, 4);
  auto* box = dynamic_cast<moxui::UI_Checkbox*>(group->Children()[0].get());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetText(), "Box");
  EXPECT_EQ(box->Layout().topSpace, 3);
  auto* text = dynamic_cast<moxui::UI_StaticText*>(group->Children()[1].get());
  ASSERT_NE(text, nullptr);
  // textAlignment places the text within the control and horizontal places the control within its
  // parent, so the two are stored apart.
  EXPECT_EQ(text->GetTextAlignment(), moxui::TextAlignment::kRight);
  EXPECT_EQ(text->Layout().horizontal, moxui::HorizontalAlign::kRight);
  EXPECT_EQ(text->Layout().maxWidth, 9);
  // The builder must set the link upwards as well as the list of children, and it must name the
  // direct parent, not the view.
  EXPECT_EQ(text->GetParent(), group);
  // The standard row supplies both buttons with their roles.
  auto ok = view->FindNode("okButton", true);
  auto cancel = view->FindNode("cancelButton", true);
  ASSERT_TRUE(ok && cancel);
  // Casting to a reference throws std::bad_cast if the node is not a button, so no null check is
  // needed.
  EXPECT_EQ(dynamic_cast<moxui::UI_Button&>(*ok).GetRole(), moxui::ButtonRole::kAccept);
  EXPECT_EQ(dynamic_cast<moxui::UI_Button&>(*cancel).GetRole(), moxui::ButtonRole::kCancel);
}

}  // namespace
