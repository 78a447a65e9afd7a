/*
 * Lays out a node tree in two passes. MeasureNode works from the leaves up and returns natural
 * sizes without storing them; Arrange works from the root down, stores each frame in view
 * coordinates and hands the content area to the column or row routine, which measures the children
 * again, places them and calls Arrange on each. Sizes are never cached, so a change to a node
 * takes effect only when ComputeLayout runs again.
 */
#include "toolkit/layout.h"

#include <algorithm>
#include <vector>

namespace moxloom {

namespace {

using moxui::Flow;
using moxui::HorizontalAlign;
using moxui::UI_Node;
using moxui::UI_Rect;
using moxui::UI_Size;
using moxui::VerticalAlign;

float Clamp(float value, float low, float high) { return std::max(low, std::min(value, high)); }

// The minimum wins over a smaller maximum: limits of 100 and 80 give 100.
UI_Size ClampToLimits(const UI_Node& node, UI_Size size) {
  const auto& p = node.Layout();
  return {Clamp(size.width, p.minWidth, std::max(p.minWidth, p.maxWidth)),
          Clamp(size.height, p.minHeight, std::max(p.minHeight, p.maxHeight))};
}

HorizontalAlign AlignOf(const UI_Node& child, const UI_Node& parent) {
  const HorizontalAlign own = child.Layout().horizontal;
  return own != HorizontalAlign::kDefault ? own : parent.DefaultChildAlign();
}

// A width for the child within 'available', by its alignment.
float WidthWithin(const UI_Node& child, float natural, float available, HorizontalAlign align) {
  // A child that does not fill shrinks to the space there is, but not below its minimum: natural
  // 200, available 150 and minimum 180 give 180.
  if (align != HorizontalAlign::kFill) return std::min(natural, std::max(available, child.Layout().minWidth));
  // A filling child grows up to its maximum and never drops below its natural width: natural 120,
  // available 200 and maximum 160 give 160.
  return Clamp(available, natural, std::max(natural, child.Layout().maxWidth));
}

// The offset turns negative when the content is wider than the space: 120 centred in 100 starts at
// -10. Left and fill start at 0.
float OffsetFor(HorizontalAlign align, float width, float available) {
  switch (align) {
    case HorizontalAlign::kCenter: return (available - width) / 2;
    case HorizontalAlign::kRight: return available - width;
    default: return 0;
  }
}

void Arrange(UI_Node& node, const UI_Rect& frame, const moxui::TextMetrics& metrics);

// Children keep their natural heights and content.height is not consulted, so a column that is too
// tall runs on past the bottom. From y 10 with spacing 6, a child 20 high is followed by one with
// topSpace 4 at 10 + 20 + 6 + 4 = 40.
void ArrangeColumn(UI_Node& node, const UI_Rect& content, const moxui::TextMetrics& metrics) {
  float y = content.y;
  bool first = true;
  for (const auto& child : node.Children()) {
    if (!first) y += node.Layout().verticalSpacing;
    first = false;
    y += child->Layout().topSpace;
    const UI_Size natural = MeasureNode(*child, metrics);
    const HorizontalAlign align = AlignOf(*child, node);
    const float width = WidthWithin(*child, natural.width, content.width, align);
    Arrange(*child, {content.x + OffsetFor(align, width, content.width), y, width, natural.height}, metrics);
    y += natural.height;
  }
}

void ArrangeRow(UI_Node& node, const UI_Rect& content, const moxui::TextMetrics& metrics) {
  const auto& children = node.Children();
  std::vector<UI_Size> natural;
  float used = 0;
  size_t fillers = 0;
  for (const auto& child : children) {
    natural.push_back(MeasureNode(*child, metrics));
    used += natural.back().width;
    // Only a child's own fill setting counts here; the parent's default alignment, which columns
    // use, plays no part in rows.
    if (child->Layout().horizontal == HorizontalAlign::kFill) ++fillers;
  }
  if (!children.empty()) used += node.Layout().horizontalSpacing * static_cast<float>(children.size() - 1);
  const float spare = std::max(0.0f, content.width - used);
  std::vector<float> widths;
  float total = used;
  for (size_t i = 0; i < children.size(); ++i) {
    float width = natural[i].width;
    if (children[i]->Layout().horizontal == HorizontalAlign::kFill && fillers > 0) {
      // Spare width is shared equally. In a content width of 300, children of 80 and 100 with
      // spacing 10 use 190; if only the first fills, it takes all 110 and becomes 190 wide. What a
      // maximum cuts off is not given to the other fillers.
      width =
          Clamp(width + spare / static_cast<float>(fillers), width, std::max(width, children[i]->Layout().maxWidth));
    }
    total += width - natural[i].width;
    widths.push_back(width);
  }
  // Width left over after filling moves the whole row as one block, by the container's pack
  // alignment.
  float x = content.x + OffsetFor(node.PackAlign(), total, content.width);
  for (size_t i = 0; i < children.size(); ++i) {
    UI_Node& child = *children[i];
    const float top = content.y + child.Layout().topSpace;
    const float room = std::max(0.0f, content.height - child.Layout().topSpace);
    float height = natural[i].height;
    float y = top;
    // Heights are settled within the room below topSpace. Fill never goes under the natural
    // height, and any value not named here centres the child: 16 high in a room of 40 starts 12
    // down.
    switch (child.Layout().vertical) {
      case VerticalAlign::kTop: break;
      case VerticalAlign::kBottom: y = top + room - height; break;
      case VerticalAlign::kFill: height = Clamp(room, height, std::max(height, child.Layout().maxHeight)); break;
      default: y = top + (room - height) / 2; break;
    }
    Arrange(child, {x, y, widths[i], height}, metrics);
    x += widths[i] + node.Layout().horizontalSpacing;
  }
}

void Arrange(UI_Node& node, const UI_Rect& frame, const moxui::TextMetrics& metrics) {
  node.SetFrame(frame);
  const moxui::UI_Insets insets = node.Insets(metrics);
  // Insets larger than the frame leave an empty content area, never a negative one.
  const UI_Rect content{frame.x + insets.left, frame.y + insets.top,
                        std::max(0.0f, frame.width - insets.left - insets.right),
                        std::max(0.0f, frame.height - insets.top - insets.bottom)};
  if (node.GetFlow() == Flow::kColumn) ArrangeColumn(node, content, metrics);
  if (node.GetFlow() == Flow::kRow) ArrangeRow(node, content, metrics);
}

}  // namespace

// Sums sizes along the flow and takes the largest across it, counting each child's topSpace as
// height. A row with spacing 10 holding 80 x 20 and 100 x 16 with topSpace 6 measures 190 x 22
// before insets.
UI_Size MeasureNode(const UI_Node& node, const moxui::TextMetrics& metrics) {
  if (node.GetFlow() == Flow::kNone) return ClampToLimits(node, node.ContentSize(metrics));
  float along = 0;
  float across = 0;
  const bool row = node.GetFlow() == Flow::kRow;
  const auto& children = node.Children();
  for (const auto& child : children) {
    const UI_Size size = MeasureNode(*child, metrics);
    const float space = child->Layout().topSpace;
    if (row) {
      along += size.width;
      across = std::max(across, size.height + space);
    } else {
      along += size.height + space;
      across = std::max(across, size.width);
    }
  }
  // The guard is needed because size() - 1 would wrap round to a huge unsigned number for an empty
  // container.
  if (!children.empty()) {
    along += (row ? node.Layout().horizontalSpacing : node.Layout().verticalSpacing) *
             static_cast<float>(children.size() - 1);
  }
  const moxui::UI_Insets insets = node.Insets(metrics);
  const UI_Size content = row ? UI_Size{along, across} : UI_Size{across, along};
  // Limits are applied after the insets, so minimum and maximum describe the outer size.
  return ClampToLimits(node, {content.width + insets.left + insets.right, content.height + insets.top + insets.bottom});
}

UI_Size ComputeLayout(UI_Node& view, const moxui::TextMetrics& metrics) {
  const UI_Size size = MeasureNode(view, metrics);
  Arrange(view, {0, 0, size.width, size.height}, metrics);
  return size;
}

float FixedTextMetrics::Width(const std::string& utf8, bool) const {
  size_t characters = 0;
  // Counts code points by skipping UTF-8 continuation bytes, whose top bits are 10: a two-byte "é"
  // adds one advance. Bold makes no difference.
  for (const char c : utf8) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return advance_ * static_cast<float>(characters);
}

}  // namespace moxloom
