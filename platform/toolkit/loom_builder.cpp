/*
 * Turns the syntax tree of a view into nodes in one recursive walk. View picks the dialog class,
 * then Fill applies the element's properties through the Properties table and builds its children
 * through Node, which finds their kind in Kinds and calls Fill again. The two tables decide what a
 * script may say: a name absent from them is an error. Faults are thrown through FailAt with a
 * script position, so the caller gets a whole tree or none.
 */
#include "toolkit/loom_builder.h"

#include <functional>
#include <map>
#include <set>

namespace moxloom {

namespace {

using moxui::CountedRef;
using moxui::HorizontalAlign;
using moxui::UI_Node;
using moxui::VerticalAlign;

// Being noreturn lets Flag and Choice end in a call to it without returning a value.
[[noreturn]] void FailAt(const SourcePosition& at, const std::string& message) {
  throw LoomScriptError(at.line, at.column, message);
}

// Zero is accepted. The parser lets negative numbers through, so this is where they are refused,
// at the value's position.
float Number(const LoomProperty& p) {
  if (p.value.kind != LoomValue::Kind::kNumber) FailAt(p.value.at, "'" + p.name + "' takes a number");
  if (p.value.number < 0) FailAt(p.value.at, "'" + p.name + "' cannot be negative");
  return static_cast<float>(p.value.number);
}

const std::string& Text(const LoomProperty& p) {
  if (p.value.kind != LoomValue::Kind::kText) FailAt(p.value.at, "'" + p.name + "' takes a string in quotes");
  return p.value.text;
}

bool Flag(const LoomProperty& p) {
  if (p.value.kind == LoomValue::Kind::kWord && (p.value.text == "true" || p.value.text == "false")) {
    return p.value.text == "true";
  }
  FailAt(p.value.at, "'" + p.name + "' takes true or false");
}

// The error lists the accepted words in the map's sorted order, whatever order the table was
// written in: for kTextAlignment it ends "takes one of center, left, right".
template <class Value>
Value Choice(const LoomProperty& p, const std::map<std::string, Value>& choices) {
  if (p.value.kind == LoomValue::Kind::kWord) {
    if (auto it = choices.find(p.value.text); it != choices.end()) return it->second;
  }
  std::string names;
  for (const auto& [name, value] : choices) names += (names.empty() ? "" : ", ") + name;
  FailAt(p.value.at, "'" + p.name + "' takes one of " + names);
}

// Checks at run time that the node is of the class the property belongs to. The error points at
// the property's name, since the value is not what is at fault.
template <class Node>
Node& As(UI_Node& node, const LoomProperty& p) {
  auto* typed = dynamic_cast<Node*>(&node);
  if (typed == nullptr) FailAt(p.at, "'" + p.name + "' does not apply to " + node.KindName());
  return *typed;
}

const std::map<std::string, HorizontalAlign> kHorizontal = {{"align_left", HorizontalAlign::kLeft},
                                                            {"align_center", HorizontalAlign::kCenter},
                                                            {"align_right", HorizontalAlign::kRight},
                                                            {"align_fill", HorizontalAlign::kFill}};
const std::map<std::string, VerticalAlign> kVertical = {{"align_top", VerticalAlign::kTop},
                                                        {"align_center", VerticalAlign::kCenter},
                                                        {"align_bottom", VerticalAlign::kBottom},
                                                        {"align_fill", VerticalAlign::kFill}};
const std::map<std::string, moxui::TextAlignment> kTextAlignment = {{"left", moxui::TextAlignment::kLeft},
                                                                    {"center", moxui::TextAlignment::kCenter},
                                                                    {"right", moxui::TextAlignment::kRight}};

using Apply = std::function<void(UI_Node&, const LoomProperty&)>;

// Maps a property name to the function that checks its value and stores it. Entries that only
// touch Layout() or the identifier work on every node; the others go through As, or a cast of
// their own, and so limit the kinds they apply to. The table is built on the first call and shared
// afterwards.
const std::map<std::string, Apply>& Properties() {
  using namespace moxui;
  static const std::map<std::string, Apply> table = {
      {"id", [](UI_Node& n, const LoomProperty& p) { n.SetIdentifier(Text(p)); }},
      {"minWidth", [](UI_Node& n, const LoomProperty& p) { n.Layout().minWidth = Number(p); }},
      {"minHeight", [](UI_Node& n, const LoomProperty& p) { n.Layout().minHeight = Number(p); }},
      {"maxWidth", [](UI_Node& n, const LoomProperty& p) { n.Layout().maxWidth = Number(p); }},
      {"maxHeight", [](UI_Node& n, const LoomProperty& p) { n.Layout().maxHeight = Number(p); }},
      {"topSpace", [](UI_Node& n, const LoomProperty& p) { n.Layout().topSpace = Number(p); }},
      {"horizontalSpacing", [](UI_Node& n, const LoomProperty& p) { n.Layout().horizontalSpacing = Number(p); }},
      {"verticalSpacing", [](UI_Node& n, const LoomProperty& p) { n.Layout().verticalSpacing = Number(p); }},
      {"horizontal", [](UI_Node& n, const LoomProperty& p) { n.Layout().horizontal = Choice(p, kHorizontal); }},
      {"vertical", [](UI_Node& n, const LoomProperty& p) { n.Layout().vertical = Choice(p, kVertical); }},
      {"title", [](UI_Node& n, const LoomProperty& p) { As<UI_Dialog>(n, p).SetTitle(Text(p)); }},
      {"spacing",
       [](UI_Node& n, const LoomProperty& p) {
         // The margin around the view's content and the gap between its children.
         As<UI_Dialog>(n, p).SetSpacing(Number(p));
         // This is the same field that "verticalSpacing" sets, and the duplicate check sees two
         // different names. The later one in the script wins: spacing = 10 followed by
         // verticalSpacing = 4 leaves a gap of 4, the reverse order leaves 10.
         n.Layout().verticalSpacing = Number(p);
       }},
      {"canResize", [](UI_Node& n, const LoomProperty& p) { As<UI_Dialog>(n, p).SetCanResize(Flag(p)); }},
      {"resizeChildren", [](UI_Node& n, const LoomProperty& p) { As<UI_Dialog>(n, p).SetResizeChildren(Flag(p)); }},
      {"name", [](UI_Node& n, const LoomProperty& p) { As<UI_GroupBox>(n, p).SetName(Text(p)); }},
      {"headerType",
       [](UI_Node& n, const LoomProperty& p) {
         if (Text(p) != "static_text") FailAt(p.value.at, "the only header type is \"static_text\"");
         As<UI_GroupBox>(n, p).SetHeaderType(Text(p));
       }},
      {"textAlignment",
       [](UI_Node& n, const LoomProperty& p) { As<UI_StaticText>(n, p).SetTextAlignment(Choice(p, kTextAlignment)); }},
      {"text",
       [](UI_Node& n, const LoomProperty& p) {
         // Three unrelated setters share this name. The button comes last through As, so a node
         // that is none of the three gets the "does not apply" error.
         if (auto* t = dynamic_cast<UI_StaticText*>(&n)) return t->SetText(Text(p));
         if (auto* c = dynamic_cast<UI_Checkbox*>(&n)) return c->SetText(Text(p));
         As<UI_Button>(n, p).SetTitle(Text(p));
       }},
  };
  return table;
}

struct KindEntry {
  std::function<CountedRef<UI_Node>()> make;
  // Whether a script may nest elements inside this kind. It says nothing about children the node
  // creates itself: mox_ok_cancel_row has some, yet is false here.
  bool holdsChildren;
};

const std::map<std::string, KindEntry>& Kinds() {
  using namespace moxui;
  static const std::map<std::string, KindEntry> table = {
      {"row", {[] { return CountedRef<UI_Node>(UI_Container::Create(Flow::kRow)); }, true}},
      {"column", {[] { return CountedRef<UI_Node>(UI_Container::Create(Flow::kColumn)); }, true}},
      {"mox_groupbox", {[] { return CountedRef<UI_Node>(UI_GroupBox::Create("")); }, true}},
      {"mox_static_text", {[] { return CountedRef<UI_Node>(UI_StaticText::Create("")); }, false}},
      {"mox_swatch", {[] { return CountedRef<UI_Node>(UI_Swatch::Create()); }, false}},
      {"mox_checkbox", {[] { return CountedRef<UI_Node>(UI_Checkbox::Create("")); }, false}},
      {"mox_static_image", {[] { return CountedRef<UI_Node>(UI_StaticImage::Create()); }, false}},
      {"mox_button", {[] { return CountedRef<UI_Node>(UI_Button::Create("")); }, false}},
      {"mox_ok_cancel_row", {[] { return CountedRef<UI_Node>(UI_OkCancelRow::Create()); }, false}},
  };
  return table;
}

// Serves a single view, because identifiers_ gathers the identifiers of the whole tree and is not
// cleared.
class Builder {
 public:
  CountedRef<moxui::UI_Dialog> View(const LoomElement& element) {
    CountedRef<moxui::UI_Dialog> view;
    if (element.kind == "mox_dialog") {
      view = moxui::UI_LoomDialog::Create();
    } else if (element.kind == "mox_basic_dialog") {
      view = moxui::UI_Dialog::Create();
    } else {
      FailAt(element.at, "a view is a mox_dialog or a mox_basic_dialog, not '" + element.kind + "'");
    }
    // Both dialog kinds may hold elements, and they are absent from Kinds, so a dialog cannot be
    // nested in a view.
    Fill(*view, element, true);
    return view;
  }

 private:
  CountedRef<UI_Node> Node(const LoomElement& element) {
    const auto kind = Kinds().find(element.kind);
    if (kind == Kinds().end()) FailAt(element.at, "unknown element kind '" + element.kind + "'");
    CountedRef<UI_Node> node = kind->second.make();
    if (!kind->second.holdsChildren && !element.children.empty()) {
      // Points at the first nested element, not at the parent, because that is the text that has
      // to go.
      FailAt(element.children.front().at, "'" + element.kind + "' holds no elements");
    }
    Fill(*node, element, kind->second.holdsChildren);
    return node;
  }

  // Applies the properties in script order and only then builds the children, so a parent claims
  // its identifier before its descendants do. If both are called "a", the error falls on the
  // descendant.
  void Fill(UI_Node& node, const LoomElement& element, bool holdsChildren) {
    std::set<std::string> seen;
    for (const LoomProperty& property : element.properties) {
      const auto apply = Properties().find(property.name);
      if (apply == Properties().end()) FailAt(property.at, "unknown property '" + property.name + "'");
      // Checked before the value is applied, so a repeated property never overwrites the first
      // one.
      if (!seen.insert(property.name).second) FailAt(property.at, "'" + property.name + "' is given twice");
      apply->second(node, property);
      if (property.name == "id") Claim(node.GetIdentifier(), property.value.at);
    }
    // The standard row brings its own identifiers.
    if (dynamic_cast<moxui::UI_OkCancelRow*>(&node) != nullptr) {
      // The script has no text for these identifiers, so a clash is reported at the row itself.
      // When the row comes first and an element after it reuses one of them, that element's id is
      // reported instead.
      for (const auto& child : node.Children()) Claim(child->GetIdentifier(), element.at);
    }
    if (!holdsChildren) return;
    // Each child is complete, with its own subtree, before it is attached. The recursion goes one
    // level down per nested element, which the parser limits to kMaxLoomNesting.
    for (const LoomElement& child : element.children) node.AddChild(Node(child));
  }

  // Registers an identifier for the whole view, not just among siblings, so that a search through
  // the tree by identifier has one possible match.
  void Claim(const std::string& identifier, const SourcePosition& at) {
    if (identifier.empty()) FailAt(at, "an identifier cannot be empty");
    if (!identifiers_.insert(identifier).second) FailAt(at, "identifier \"" + identifier + "\" is used twice");
  }

  std::set<std::string> identifiers_;
};

}  // namespace

// A fresh Builder for each call means that two views may use the same identifiers.
CountedRef<moxui::UI_Dialog> BuildLoomView(const LoomElement& view) { return Builder().View(view); }

}  // namespace moxloom
