// A dialog driver that plays a list of user actions: for tests, and for
// hosts that want no window.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/dialog_driver.h"
#include "toolkit/dialog_view.h"

namespace moxui {

class ScriptedAction {
 public:
  enum class Kind { kOperate, kSetCheckbox, kClose, kInspect, kPickColour, kKeepColour, kCancelPicker };

  // Clicks the control with that identifier.
  static ScriptedAction Operate(std::string identifier);
  // The user puts a check box into that state.
  static ScriptedAction SetCheckbox(std::string identifier, CheckboxValue value);
  // Closes the dialog as the window would, with that response.
  static ScriptedAction Close(UI_DialogViewContainer::Response response);
  // Looks at the open dialog (tests, pictures); changes nothing by itself.
  static ScriptedAction Inspect(std::function<void(UI_DialogViewContainer&)> look);
  // Answers to the colour picker that the action before opened.
  static ScriptedAction PickColour(uint32_t colour);
  static ScriptedAction KeepColour();  // accepts the initial colour unchanged
  static ScriptedAction CancelPicker();

  Kind GetKind() const { return kind_; }
  const std::string& Identifier() const { return identifier_; }
  bool IsPickerAnswer() const {
    return kind_ == Kind::kPickColour || kind_ == Kind::kKeepColour || kind_ == Kind::kCancelPicker;
  }

 private:
  friend class ScriptedDialogDriver;
  explicit ScriptedAction(Kind kind) : kind_(kind) {}
  Kind kind_;
  std::string identifier_;
  CheckboxValue checkbox_ = kCheckboxUnchecked;
  UI_DialogViewContainer::Response response_ = UI_DialogViewContainer::kResponseDismissed;
  uint32_t colour_ = 0;
  std::function<void(UI_DialogViewContainer&)> look_;
};

// Each modal loop takes actions from the front of the list until the dialog
// closes; a list that runs out with the dialog open accepts it. The picker
// takes the next action, which must be a picker answer (std::logic_error
// otherwise). Unknown identifiers raise std::invalid_argument.
class ScriptedDialogDriver : public DialogDriver {
 public:
  explicit ScriptedDialogDriver(std::vector<ScriptedAction> actions);

  void RunModal(UI_DialogViewContainer& dialog) override;
  std::optional<uint32_t> PickColour(const std::string& prompt, uint32_t initial) override;

  size_t RemainingActions() const { return actions_.size(); }
  int32_t ModalRuns() const { return modalRuns_; }
  // The prompts the picker was opened with, in order.
  const std::vector<std::string>& PickerPrompts() const { return prompts_; }

 private:
  std::deque<ScriptedAction> actions_;
  int32_t modalRuns_ = 0;
  std::vector<std::string> prompts_;
};

}  // namespace moxui
