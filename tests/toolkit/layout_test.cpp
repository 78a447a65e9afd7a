// Layout: sizes and places of every node, with fixed text metrics
// (7 units a character, 16-unit lines) so that each number follows by hand.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/layout.h"
#include "toolkit/loom_builder.h"
#include "toolkit/loom_script.h"

namespace {

using moxui::CountedRef;
using moxui::UI_Dialog;
using moxui::UI_Rect;

CountedRef<UI_Dialog> Build(const char* script) {
  return moxloom::BuildLoomView(moxloom::ParseLoomText(script).layouts.at(0).view);
}

const moxloom::FixedTextMetrics kMetrics(7, 16);

constexpr const char* kMixedScript = R"(
layout L { view mox_basic_dialog { spacing = 10 resizeChildren = true
  column { verticalSpacing = 5
    row { horizontalSpacing = 4 horizontal = align_right
      mox_static_text { id = "label" text = "Abc" minWidth = 30 }
      mox_swatch { id = "swatch" topSpace = 6 maxWidth = 40 minHeight = 20 }
    }
    mox_static_text { id = "mid" text = "Mid" minWidth = 40 horizontal = align_center }
    mox_static_image { id = "image" minWidth = 200 minHeight = 50 maxHeight = 60 }
    mox_groupbox { id = "group" name = "G" horizontal = align_fill
      mox_checkbox { id = "box" text = "Box" }
    }
  }
  mox_ok_cancel_row { }
} })";

struct Expected {
  const char* id;
  UI_Rect frame;
};

TEST(Layout, PlacesRowsColumnsGroupsAndTheButtonRow) {
  auto view = Build(kMixedScript);
  const moxui::UI_Size size = moxloom::ComputeLayout(*view, kMetrics);
  // Width: the image's 200 and a spacing of 10 each side. Height: row 26
  // (swatch 20 below its topSpace 6), text 16, image 50, group 48 (header 22,
  // box 16, padding 10), spacings 3 × 5, then 10, the button row 24, margins.
  EXPECT_EQ(size.width, 220);
  EXPECT_EQ(size.height, 209);
  const Expected expected[] = {
      {"label", {136, 15, 30, 16}},     // minWidth over its 21; centred in the row's 26
      {"swatch", {170, 16, 40, 20}},    // maxWidth under its 50; below its topSpace
      {"mid", {90, 41, 40, 16}},        // centred in the column's 200
      {"image", {10, 62, 200, 50}},     // minimum sizes
      {"group", {10, 117, 200, 48}},    // filled to the column's width
      {"box", {20, 139, 41, 16}},       // inside the padding, under the header
      {"okButton", {56, 175, 72, 24}},  // packed right in the row that fills the view
      {"cancelButton", {138, 175, 72, 24}},
  };
  for (const Expected& e : expected) {
    const auto node = view->FindNode(e.id, true);
    ASSERT_TRUE(node) << e.id;
    UI_Rect bounds;
    node->GetBounds(&bounds);
    EXPECT_EQ(bounds.x, e.frame.x) << e.id;
    EXPECT_EQ(bounds.y, e.frame.y) << e.id;
    EXPECT_EQ(bounds.width, e.frame.width) << e.id;
    EXPECT_EQ(bounds.height, e.frame.height) << e.id;
  }
}

TEST(Layout, SpareWidthOfARowGoesToItsFillersUpToTheirMaximum) {
  auto view = Build(R"(
layout L { view mox_basic_dialog {
  row { minWidth = 130 horizontalSpacing = 0
    mox_swatch { id = "a" horizontal = align_fill }
    mox_swatch { id = "b" horizontal = align_fill maxWidth = 55 vertical = align_fill }
    mox_static_text { id = "t" text = "x" minHeight = 30 }
  } } })");
  moxloom::ComputeLayout(*view, kMetrics);
  // Natural 50 + 50 + 7 = 107; 23 spare in halves: 61.5 and 55 (capped).
  UI_Rect a, b, t;
  view->FindNode("a", true)->GetBounds(&a);
  view->FindNode("b", true)->GetBounds(&b);
  view->FindNode("t", true)->GetBounds(&t);
  EXPECT_EQ(a.width, 61.5f);
  EXPECT_EQ(b.x, 61.5f);
  EXPECT_EQ(b.width, 55);
  EXPECT_EQ(t.x, 116.5f);
  EXPECT_EQ(a.y, 6);        // 18 high, centred in the row's 30
  EXPECT_EQ(b.height, 30);  // filled across
}

TEST(Layout, LookupIsDeepOrAmongDirectChildren) {
  auto view = Build(kMixedScript);
  EXPECT_TRUE(view->FindNode("box", true));
  EXPECT_FALSE(view->FindNode("box", false));
  EXPECT_FALSE(view->FindNode("nothing", true));
  EXPECT_FALSE(view->FindNode("", true));
  auto group = view->FindNode("group", true);
  ASSERT_TRUE(group);
  EXPECT_TRUE(group->FindNode("box", false));
}

}  // namespace
