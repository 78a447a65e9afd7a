/*
 * Keeps a tree of counted nodes and searches it depth first by identifier.
 */
#include "toolkit/ui_node.h"

namespace moxui {

UI_Node::~UI_Node() {
  for (auto& child : children_) {
    // A child can outlive its parent through another reference, so its pointer back is cleared;
    // the check spares a child that has since been added under another node.
    if (child && child->parent_ == this) child->parent_ = nullptr;
  }
}

void UI_Node::AddChild(CountedRef<UI_Node> child) {
  if (!child) return;
  child->parent_ = this;
  children_.push_back(std::move(child));
}

CountedRef<UI_Node> UI_Node::FindNode(const std::string& identifier, bool deep) {
  if (identifier.empty()) return {};
  if (identifier_ == identifier) return CountedRef<UI_Node>::Share(this);
  for (auto& child : children_) {
    if (deep) {
      if (auto found = child->FindNode(identifier, true)) return found;
    } else if (child->identifier_ == identifier) {
      return child;
    }
  }
  return {};
}

CountedRef<UI_Container> UI_Container::Create(Flow flow) {
  return CountedRef<UI_Container>::Adopt(new UI_Container(flow));
}

}  // namespace moxui
