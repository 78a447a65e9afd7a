// moxui: the node tree of the dialog toolkit. Every view, container and
// control is a counted node; a parent holds its children, a child knows its
// parent by a plain pointer.
#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/ref_counted.h"

namespace moxui {

using moxcore::utility::CountedRef;

// Position inside the dialog view and size, in layout units (pixels).
struct UI_Rect {
  float x;
  float y;
  float width;
  float height;
};

struct UI_Size {
  float width;
  float height;
};

struct UI_Insets {
  float left;
  float top;
  float right;
  float bottom;
};

enum class HorizontalAlign { kDefault, kLeft, kCenter, kRight, kFill };
enum class VerticalAlign { kDefault, kTop, kCenter, kBottom, kFill };
enum class TextAlignment { kLeft, kCenter, kRight };
enum class Flow { kNone, kRow, kColumn };

constexpr float kUnbounded = std::numeric_limits<float>::infinity();

// What a layout script sets on a node.
struct LayoutParams {
  float minWidth = 0;
  float minHeight = 0;
  float maxWidth = kUnbounded;
  float maxHeight = kUnbounded;
  float topSpace = 0;           // extra space above the node in its container
  float horizontalSpacing = 4;  // between the children of a row
  float verticalSpacing = 4;    // between the children of a column
  HorizontalAlign horizontal = HorizontalAlign::kDefault;
  VerticalAlign vertical = VerticalAlign::kDefault;
};

// Text sizes for the layout; the engine measures with the drawing library,
// tests may use fixed metrics.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  virtual float Width(const std::string& utf8, bool bold) const = 0;
  virtual float LineHeight() const = 0;
};

class UI_Node : public moxcore::utility::RefCountedObject {
 public:
  UI_Node(const UI_Node&) = delete;
  UI_Node& operator=(const UI_Node&) = delete;

  // The kind's name in a layout script ("mox_swatch", "row", ...).
  virtual const char* KindName() const = 0;

  const std::string& GetIdentifier() const { return identifier_; }
  void SetIdentifier(std::string identifier) { identifier_ = std::move(identifier); }

  UI_Node* GetParent() const { return parent_; }
  // For a view: the host node it opens over (not owned, not a child link).
  void SetParentNode(UI_Node* parent) { parent_ = parent; }
  void AddChild(CountedRef<UI_Node> child);
  const std::vector<CountedRef<UI_Node>>& Children() const { return children_; }

  // This node or, with 'deep', any node below it; otherwise only this node
  // and its direct children. Null when none carries the identifier.
  CountedRef<UI_Node> FindNode(const std::string& identifier, bool deep);

  LayoutParams& Layout() { return layout_; }
  const LayoutParams& Layout() const { return layout_; }

  // Bounds query: x and y inside the dialog view, then width and height.
  void GetBounds(UI_Rect* out) const { *out = frame_; }
  const UI_Rect& Frame() const { return frame_; }
  void SetFrame(const UI_Rect& frame) { frame_ = frame; }

  // Layout hooks. A container lays its children out in its flow inside its
  // insets; a leaf reports the size of its content.
  virtual Flow GetFlow() const { return Flow::kNone; }
  virtual UI_Insets Insets(const TextMetrics&) const { return {0, 0, 0, 0}; }
  virtual UI_Size ContentSize(const TextMetrics&) const { return {0, 0}; }
  // How a child without an alignment of its own is placed across the flow.
  virtual HorizontalAlign DefaultChildAlign() const { return HorizontalAlign::kLeft; }
  // Where a row puts its children when they leave width over.
  virtual HorizontalAlign PackAlign() const { return HorizontalAlign::kLeft; }

 protected:
  UI_Node() = default;
  ~UI_Node() override;

 private:
  std::string identifier_;
  UI_Node* parent_ = nullptr;
  std::vector<CountedRef<UI_Node>> children_;
  LayoutParams layout_;
  UI_Rect frame_{0, 0, 0, 0};
};

// A row or a column of other nodes.
class UI_Container : public UI_Node {
 public:
  static CountedRef<UI_Container> Create(Flow flow);
  const char* KindName() const override { return flow_ == Flow::kRow ? "row" : "column"; }
  Flow GetFlow() const override { return flow_; }

 private:
  explicit UI_Container(Flow flow) : flow_(flow) {}
  Flow flow_;
};

}  // namespace moxui
