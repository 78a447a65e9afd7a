/*
 * Turns a user's operation of a control into calls to its bound functions, and measures controls
 * for layout. Operate updates the control's own state or the dialog's pending response first, then
 * SendChanged runs the functions, so they see the new state. Accept and cancel buttons also find
 * their dialog through the parent chain and close it afterwards. Texts are stored as keys or plain
 * text and localised each time they are measured.
 */
#include "toolkit/controls.h"

#include <algorithm>

#include "toolkit/dialog_view.h"
#include "toolkit/localizer.h"

namespace moxui {

namespace {

constexpr float kButtonMinWidth = 72;
constexpr float kButtonPadding = 24;
constexpr float kButtonHeight = 24;
constexpr float kSwatchWidth = 50;
constexpr float kSwatchHeight = 18;
constexpr float kCheckboxBox = 14;
constexpr float kCheckboxGap = 6;
constexpr float kGroupPadding = 10;
constexpr float kGroupHeaderGap = 6;

}  // namespace

std::string DisplayText(const std::string& keyOrText) {
  return moxcore::config::Localizer::Get().GetLocalizedUTF8(keyOrText);
}

void UI_ControlView::NotifyWhenChanged(ChangeFunctionPtr function) {
  if (function) changeFunctions_.push_back(std::move(function));
}

void UI_ControlView::SendChanged() {
  // Keeps this node and the functions alive while they run; a function may bind more.
  const auto self = CountedRef<UI_Node>::Share(this);
  // A function bound during this loop goes into changeFunctions_ only, so it first runs at the
  // next change.
  const std::vector<ChangeFunctionPtr> functions = changeFunctions_;
  UI_ControlChangedMessage message(this);
  for (const auto& function : functions) {
    if (*function) (*function)(&message);
  }
}

UI_Dialog* OwningDialog(UI_Node* node) {
  // Starts at the node itself, so a dialog passed in is its own answer; a null node gives null.
  for (UI_Node* at = node; at != nullptr; at = at->GetParent()) {
    if (auto* dialog = dynamic_cast<UI_Dialog*>(at)) return dialog;
  }
  return nullptr;
}

CountedRef<UI_Button> UI_Button::Create(std::string title, ButtonRole role) {
  return CountedRef<UI_Button>::Adopt(new UI_Button(std::move(title), role));
}

UI_Size UI_Button::ContentSize(const TextMetrics& metrics) const {
  // A text 40 wide needs 64 and is raised to the minimum of 72; one 60 wide gives 84.
  return {std::max(kButtonMinWidth, metrics.Width(DisplayText(title_), false) + kButtonPadding), kButtonHeight};
}

void UI_Button::Operate() {
  UI_Dialog* dialog = OwningDialog(this);
  if (dialog != nullptr && role_ != ButtonRole::kPlain) {
    // Set before the functions run, so the response is already in place if one of them closes the
    // dialog.
    dialog->SetPendingResponse(role_ == ButtonRole::kAccept ? UI_DialogViewContainer::kResponseAccepted
                                                            : UI_DialogViewContainer::kResponseCancelled);
  }
  // A function may close the dialog and drop other references to it, yet IsClosed is still asked
  // after SendChanged.
  const auto keepDialog = CountedRef<UI_Node>::Share(dialog);
  SendChanged();
  if (dialog != nullptr && role_ != ButtonRole::kPlain && !dialog->IsClosed()) dialog->Close();
}

CountedRef<UI_Swatch> UI_Swatch::Create() { return CountedRef<UI_Swatch>::Adopt(new UI_Swatch()); }

inkwell::ColorRGBA UI_Swatch::ShownRGBA() const {
  if (!colour_) return {0, 0, 0, 1};
  return colour_->Convert(inkwell::ColorDestinationProfile());
}

UI_Size UI_Swatch::ContentSize(const TextMetrics&) const { return {kSwatchWidth, kSwatchHeight}; }

CountedRef<UI_Checkbox> UI_Checkbox::Create(std::string text) {
  return CountedRef<UI_Checkbox>::Adopt(new UI_Checkbox(std::move(text)));
}

UI_Size UI_Checkbox::ContentSize(const TextMetrics& metrics) const {
  const float textWidth = metrics.Width(DisplayText(text_), false);
  // Without text the gap goes too, leaving 14; a text 30 wide gives 14 + 6 + 30 = 50.
  return {kCheckboxBox + (textWidth > 0 ? kCheckboxGap + textWidth : 0), std::max(kCheckboxBox, metrics.LineHeight())};
}

void UI_Checkbox::Operate() { OperateTo(value_ == kCheckboxChecked ? kCheckboxUnchecked : kCheckboxChecked); }

void UI_Checkbox::OperateTo(CheckboxValue value) {
  value_ = value;
  SendChanged();
}

CountedRef<UI_StaticImage> UI_StaticImage::Create() { return CountedRef<UI_StaticImage>::Adopt(new UI_StaticImage()); }

inkwell::ImageP UI_StaticImage::RequestImage() const {
  // Two separate cases: no function object was set, or the one set holds nothing callable.
  if (!supply_ || !*supply_) return {};
  // The function answers by putting its image into this message, which lives only for the duration
  // of this request.
  UI_PictureSupplyMessage message(this);
  (*supply_)(&message);
  return message.GetImage();
}

CountedRef<UI_StaticText> UI_StaticText::Create(std::string text) {
  return CountedRef<UI_StaticText>::Adopt(new UI_StaticText(std::move(text)));
}

UI_Size UI_StaticText::ContentSize(const TextMetrics& metrics) const {
  return {metrics.Width(DisplayText(text_), false), metrics.LineHeight()};
}

CountedRef<UI_GroupBox> UI_GroupBox::Create(std::string name) {
  return CountedRef<UI_GroupBox>::Adopt(new UI_GroupBox(std::move(name)));
}

UI_Insets UI_GroupBox::Insets(const TextMetrics& metrics) const {
  // The second inset makes room for the header line: a line height of 15 gives 21, against 10 for
  // the others.
  return {kGroupPadding, metrics.LineHeight() + kGroupHeaderGap, kGroupPadding, kGroupPadding};
}

CountedRef<UI_OkCancelRow> UI_OkCancelRow::Create() {
  auto row = CountedRef<UI_OkCancelRow>::Adopt(new UI_OkCancelRow());
  row->Layout().horizontalSpacing = 10;
  // The title stays a key here; DisplayText resolves it when the button is measured.
  auto ok = UI_Button::Create("$$$/moxui/Dialog/OK=OK", ButtonRole::kAccept);
  ok->SetIdentifier("okButton");
  auto cancel = UI_Button::Create("$$$/moxui/Dialog/Cancel=Cancel", ButtonRole::kCancel);
  cancel->SetIdentifier("cancelButton");
  row->AddChild(std::move(ok));
  row->AddChild(std::move(cancel));
  return row;
}

}  // namespace moxui
