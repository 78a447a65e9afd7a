// moxui dialog views and the container that runs one modally.
#pragma once
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

#include "toolkit/controls.h"
#include "toolkit/ui_node.h"

namespace moxui {

class UI_Dialog;

// Runs a dialog view's modal loop through the host's dialog driver, and is
// what a driver operates the dialog through.
class UI_DialogViewContainer {
 public:
  // How the dialog was closed.
  using Response = int32_t;
  static constexpr Response kResponseCancelled = 0;
  static constexpr Response kResponseAccepted = 1;
  static constexpr Response kResponseDismissed = 2;  // closed without either button

  explicit UI_DialogViewContainer(CountedRef<UI_Dialog> view);
  UI_DialogViewContainer(const UI_DialogViewContainer&) = delete;
  UI_DialogViewContainer& operator=(const UI_DialogViewContainer&) = delete;
  ~UI_DialogViewContainer();

  // Until the view closes; then the view's post-closed handling runs with
  // the response, which is returned. A driver that returns with the view
  // still open has it accepted, so that no host waits for ever.
  Response RunModal();

  UI_Dialog& View() const { return *view_; }
  bool IsClosed() const;

  // ---- what a driver does ----
  // The control with that identifier, as a user would; std::invalid_argument
  // when there is no such control.
  void Operate(const std::string& identifier);
  void OperateCheckbox(const std::string& identifier, CheckboxValue value);
  // Closes as the window's own means would (close box, keyboard).
  void CloseWithResponse(Response response);
  // Presses the accept button, or closes as accepted when there is none.
  void Accept();
  // The deepest control whose frame holds the point (view coordinates), or null.
  UI_ControlView* ControlAt(float x, float y) const;

 private:
  CountedRef<UI_Dialog> view_;
};

// A dialog view: the root of a dialog's nodes, a column inside its spacing.
class UI_Dialog : public UI_Node {
 public:
  static CountedRef<UI_Dialog> Create();
  const char* KindName() const override { return "mox_basic_dialog"; }

  const std::string& GetTitle() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }
  float GetSpacing() const { return spacing_; }
  void SetSpacing(float spacing) { spacing_ = spacing; }
  bool CanResize() const { return canResize_; }
  void SetCanResize(bool canResize) { canResize_ = canResize; }
  bool ResizeChildren() const { return resizeChildren_; }
  void SetResizeChildren(bool resize) { resizeChildren_ = resize; }

  // Ends the modal loop with the response the last accept or cancel button
  // recorded (kResponseDismissed when none did). Later calls do nothing.
  virtual void Close();
  bool IsClosed() const { return closed_; }
  UI_DialogViewContainer::Response GetResponse() const { return response_; }
  void SetPendingResponse(UI_DialogViewContainer::Response response) { pending_ = response; }
  void CloseWithResponse(UI_DialogViewContainer::Response response);

  // Called once after the modal loop with how it closed; true when the
  // dialog's own handling accepted the close.
  virtual bool HandlePostClosed(const UI_DialogViewContainer::Response& response);

  Flow GetFlow() const override { return Flow::kColumn; }
  UI_Insets Insets(const TextMetrics&) const override { return {spacing_, spacing_, spacing_, spacing_}; }
  HorizontalAlign DefaultChildAlign() const override {
    return resizeChildren_ ? HorizontalAlign::kFill : HorizontalAlign::kLeft;
  }

 protected:
  UI_Dialog() = default;

 private:
  std::string title_;
  float spacing_ = 0;
  bool canResize_ = true;
  bool resizeChildren_ = false;
  bool closed_ = false;
  UI_DialogViewContainer::Response pending_ = UI_DialogViewContainer::kResponseDismissed;
  UI_DialogViewContainer::Response response_ = UI_DialogViewContainer::kResponseDismissed;
};

using PostClosedFunction = boost::function<bool(const UI_DialogViewContainer::Response&)>;
using PostClosedFunctionPtr = boost::shared_ptr<PostClosedFunction>;

// The view a layout script's "mox_dialog" builds: a dialog that can call a
// function once it has closed.
class UI_LoomDialog : public UI_Dialog {
 public:
  static CountedRef<UI_LoomDialog> Create();
  const char* KindName() const override { return "mox_dialog"; }
  void SetOnHandlePostClosedFnx(PostClosedFunctionPtr function) { postClosed_ = std::move(function); }
  bool HandlePostClosed(const UI_DialogViewContainer::Response& response) override;

 private:
  UI_LoomDialog() = default;
  PostClosedFunctionPtr postClosed_;
};

}  // namespace moxui
