// moxui controls: the nodes a user operates or looks at.
#pragma once
#include <string>
#include <vector>

#include "inkwell/colour.h"
#include "inkwell/inkwell.h"
#include "toolkit/messages.h"
#include "toolkit/ui_node.h"

namespace moxui {

class UI_Dialog;

// Standard text sizes of the toolkit, in layout units.
constexpr float kTextPixelSize = 12.0f;

// A node the user can operate; each operation sends a change message to
// every function bound with NotifyWhenChanged, in the order they were bound.
class UI_ControlView : public UI_Node {
 public:
  void NotifyWhenChanged(ChangeFunctionPtr function);
  size_t ChangeFunctionCount() const { return changeFunctions_.size(); }
  // What a click of the user does.
  virtual void Operate() = 0;

 protected:
  void SendChanged();

 private:
  std::vector<ChangeFunctionPtr> changeFunctions_;
};

// The nearest dialog view above a node, or null.
UI_Dialog* OwningDialog(UI_Node* node);

enum class ButtonRole { kPlain, kAccept, kCancel };

class UI_Button : public UI_ControlView {
 public:
  static CountedRef<UI_Button> Create(std::string title, ButtonRole role = ButtonRole::kPlain);
  const char* KindName() const override { return "mox_button"; }
  const std::string& GetTitle() const { return title_; }  // a localisation key or plain text
  void SetTitle(std::string title) { title_ = std::move(title); }
  ButtonRole GetRole() const { return role_; }
  UI_Size ContentSize(const TextMetrics& metrics) const override;
  // An accept or cancel button records its response on the dialog, tells its
  // functions, and closes the dialog if none of them did.
  void Operate() override;

 private:
  UI_Button(std::string title, ButtonRole role) : title_(std::move(title)), role_(role) {}
  std::string title_;
  ButtonRole role_;
};

class UI_Swatch : public UI_ControlView {
 public:
  using ColorRef = CountedRef<inkwell::AbstractColor>;
  static CountedRef<UI_Swatch> Create();
  const char* KindName() const override { return "mox_swatch"; }
  // Shows the colour; sends no change message.
  void SetValue(ColorRef colour) { colour_ = std::move(colour); }
  const ColorRef& GetValue() const { return colour_; }
  // The shown colour as red, green, blue and alpha; black when none.
  inkwell::ColorRGBA ShownRGBA() const;
  UI_Size ContentSize(const TextMetrics&) const override;
  // A click asks the bound functions to choose a new colour.
  void Operate() override { SendChanged(); }

 private:
  UI_Swatch() = default;
  ColorRef colour_;
};

enum CheckboxValue : int32_t { kCheckboxUnchecked = 0, kCheckboxChecked = 1, kCheckboxMixed = 2 };

class UI_Checkbox : public UI_ControlView {
 public:
  static CountedRef<UI_Checkbox> Create(std::string text);
  const char* KindName() const override { return "mox_checkbox"; }
  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // Sends no change message.
  void SetValue(CheckboxValue value) { value_ = value; }
  CheckboxValue GetValue() const { return value_; }
  UI_Size ContentSize(const TextMetrics& metrics) const override;
  // A click checks an unchecked or mixed box and clears a checked one.
  void Operate() override;
  // The user puts the box into a given state (a mixed state included).
  void OperateTo(CheckboxValue value);

 private:
  explicit UI_Checkbox(std::string text) : text_(std::move(text)) {}
  std::string text_;
  CheckboxValue value_ = kCheckboxUnchecked;
};

// A picture that the control asks for through its supply function whenever
// it needs it.
class UI_StaticImage : public UI_Node {
 public:
  static CountedRef<UI_StaticImage> Create();
  const char* KindName() const override { return "mox_static_image"; }
  void SetImageSupplyFunction(PictureFunctionPtr function) { supply_ = std::move(function); }
  bool HasImageSupplyFunction() const { return static_cast<bool>(supply_); }
  // The picture to show now: empty without a supply function or an image.
  inkwell::ImageP RequestImage() const;

 private:
  UI_StaticImage() = default;
  PictureFunctionPtr supply_;
};

class UI_StaticText : public UI_Node {
 public:
  static CountedRef<UI_StaticText> Create(std::string text);
  const char* KindName() const override { return "mox_static_text"; }
  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  TextAlignment GetTextAlignment() const { return alignment_; }
  void SetTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
  UI_Size ContentSize(const TextMetrics& metrics) const override;

 private:
  explicit UI_StaticText(std::string text) : text_(std::move(text)) {}
  std::string text_;
  TextAlignment alignment_ = TextAlignment::kLeft;
};

// A framed column of nodes under a header.
class UI_GroupBox : public UI_Node {
 public:
  static CountedRef<UI_GroupBox> Create(std::string name);
  const char* KindName() const override { return "mox_groupbox"; }
  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& GetHeaderType() const { return headerType_; }
  void SetHeaderType(std::string type) { headerType_ = std::move(type); }
  Flow GetFlow() const override { return Flow::kColumn; }
  UI_Insets Insets(const TextMetrics& metrics) const override;

 private:
  explicit UI_GroupBox(std::string name) : name_(std::move(name)) {}
  std::string name_;
  std::string headerType_ = "static_text";
};

// The standard row of an OK and a Cancel button ("okButton", "cancelButton"),
// at the right of the space it is given.
class UI_OkCancelRow : public UI_Node {
 public:
  static CountedRef<UI_OkCancelRow> Create();
  const char* KindName() const override { return "mox_ok_cancel_row"; }
  Flow GetFlow() const override { return Flow::kRow; }
  HorizontalAlign PackAlign() const override { return HorizontalAlign::kRight; }

 private:
  UI_OkCancelRow() = default;
};

// The localised form of a control's text, as UTF-8.
std::string DisplayText(const std::string& keyOrText);

}  // namespace moxui
