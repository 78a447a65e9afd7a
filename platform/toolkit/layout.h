// moxloom layout: sizes every node of a view from its content and layout
// parameters, then places it. Rows and columns stack their children with
// their spacings; a child's topSpace adds room above it; min and max sizes
// clamp; alignment places a child across its container's flow.
#pragma once
#include "toolkit/ui_node.h"

namespace moxloom {

// The size a node asks for, its topSpace left out.
moxui::UI_Size MeasureNode(const moxui::UI_Node& node, const moxui::TextMetrics& metrics);

// Lays the view out at its own measured size with its top-left corner at
// (0, 0); returns that size.
moxui::UI_Size ComputeLayout(moxui::UI_Node& view, const moxui::TextMetrics& metrics);

// Fixed metrics for tests: every character 'advance' wide, lines 'lineHeight' high.
class FixedTextMetrics : public moxui::TextMetrics {
 public:
  FixedTextMetrics(float advance, float lineHeight) : advance_(advance), lineHeight_(lineHeight) {}
  float Width(const std::string& utf8, bool bold) const override;
  float LineHeight() const override { return lineHeight_; }

 private:
  float advance_;
  float lineHeight_;
};

}  // namespace moxloom
