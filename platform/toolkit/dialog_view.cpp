/*
 * Runs a dialog from its modal loop to its final response. The container hands itself to the
 * installed driver, which operates controls by identifier or by point; the view holds the closed
 * flag and the response. Once the loop is over, the container makes sure the view is closed, reads
 * the response and passes it to the post-closed hook.
 */
#include "toolkit/dialog_view.h"

#include <stdexcept>

#include "toolkit/dialog_driver.h"

namespace moxui {

namespace {

// Without a driver or a window: the dialog is accepted at once, so that a
// batch host gets the defaults and never waits.
class AcceptAtOnceDriver : public DialogDriver {
 public:
  void RunModal(UI_DialogViewContainer& dialog) override { dialog.Accept(); }
  std::optional<uint32_t> PickColour(const std::string&, uint32_t) override { return std::nullopt; }
};

template <class Wanted>
Wanted* FindControl(UI_Dialog& view, const std::string& identifier) {
  const CountedRef<UI_Node> node = view.FindNode(identifier, true);
  auto* control = dynamic_cast<Wanted*>(node.get());
  if (control == nullptr) {
    // The message tells two cases apart: "no operable control" when the node exists but is not of
    // the wanted kind, "no control" when nothing has that identifier.
    throw std::invalid_argument("no " + std::string(node ? "operable " : "") + "control '" + identifier +
                                "' in the dialog");
  }
  return control;
}

// Children are tried first and whatever the parent's frame says, so a child reaching outside its
// parent is still found. Where siblings overlap, the earlier one wins. Right and bottom edges are
// excluded: x 10 with width 20 holds 10 up to just under 30, so touching controls never both
// match.
UI_ControlView* DeepestControlAt(UI_Node& node, float x, float y) {
  for (const auto& child : node.Children()) {
    if (UI_ControlView* found = DeepestControlAt(*child, x, y)) return found;
  }
  const UI_Rect& f = node.Frame();
  const bool inside = x >= f.x && y >= f.y && x < f.x + f.width && y < f.y + f.height;
  return inside ? dynamic_cast<UI_ControlView*>(&node) : nullptr;
}

UI_Button* AcceptButton(UI_Node& node) {
  if (auto* button = dynamic_cast<UI_Button*>(&node); button && button->GetRole() == ButtonRole::kAccept) {
    return button;
  }
  for (const auto& child : node.Children()) {
    if (UI_Button* found = AcceptButton(*child)) return found;
  }
  return nullptr;
}

}  // namespace

UI_DialogViewContainer::UI_DialogViewContainer(CountedRef<UI_Dialog> view) : view_(std::move(view)) {}

UI_DialogViewContainer::~UI_DialogViewContainer() = default;

bool UI_DialogViewContainer::IsClosed() const { return view_->IsClosed(); }

UI_DialogViewContainer::Response UI_DialogViewContainer::RunModal() {
  // This local reference keeps the driver alive through the loop, even if another is installed
  // meanwhile.
  std::shared_ptr<DialogDriver> driver = GetDialogDriver();
  if (!driver) driver = std::make_shared<AcceptAtOnceDriver>();
  if (!view_->IsClosed()) driver->RunModal(*this);
  if (!view_->IsClosed()) Accept();
  const Response response = view_->GetResponse();
  view_->HandlePostClosed(response);
  return response;
}

void UI_DialogViewContainer::Operate(const std::string& identifier) {
  FindControl<UI_ControlView>(*view_, identifier)->Operate();
}

void UI_DialogViewContainer::OperateCheckbox(const std::string& identifier, CheckboxValue value) {
  FindControl<UI_Checkbox>(*view_, identifier)->OperateTo(value);
}

void UI_DialogViewContainer::CloseWithResponse(Response response) { view_->CloseWithResponse(response); }

void UI_DialogViewContainer::Accept() {
  if (UI_Button* ok = AcceptButton(*view_)) ok->Operate();
  // Pressing the button need not have closed the view, so this closes it and RunModal can rely on
  // a closed view after Accept.
  if (!view_->IsClosed()) view_->CloseWithResponse(kResponseAccepted);
}

UI_ControlView* UI_DialogViewContainer::ControlAt(float x, float y) const { return DeepestControlAt(*view_, x, y); }

CountedRef<UI_Dialog> UI_Dialog::Create() { return CountedRef<UI_Dialog>::Adopt(new UI_Dialog()); }

void UI_Dialog::Close() { CloseWithResponse(pending_); }

// The first response stands: closing as cancelled (0) and then as accepted (1) leaves 0.
void UI_Dialog::CloseWithResponse(UI_DialogViewContainer::Response response) {
  if (closed_) return;
  closed_ = true;
  response_ = response;
}

bool UI_Dialog::HandlePostClosed(const UI_DialogViewContainer::Response&) { return false; }

CountedRef<UI_LoomDialog> UI_LoomDialog::Create() { return CountedRef<UI_LoomDialog>::Adopt(new UI_LoomDialog()); }

bool UI_LoomDialog::HandlePostClosed(const UI_DialogViewContainer::Response& response) {
  // Both the shared pointer and the function inside may be empty, and calling an empty
  // boost::function throws.
  if (!postClosed_ || !*postClosed_) return false;
  return (*postClosed_)(response);
}

}  // namespace moxui
