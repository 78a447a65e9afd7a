/*
 * Plays a queue of prepared actions against a dialog in place of a user. Each factory function
 * fills just the fields its kind needs. RunModal takes actions from the front and carries them
 * out, and PickColour takes its answer from the same queue, so the list must follow the order in
 * which the dialog asks.
 */
#include "toolkit/scripted_dialog_driver.h"

#include <stdexcept>

namespace moxui {

ScriptedAction ScriptedAction::Operate(std::string identifier) {
  ScriptedAction action(Kind::kOperate);
  action.identifier_ = std::move(identifier);
  return action;
}

ScriptedAction ScriptedAction::SetCheckbox(std::string identifier, CheckboxValue value) {
  ScriptedAction action(Kind::kSetCheckbox);
  action.identifier_ = std::move(identifier);
  action.checkbox_ = value;
  return action;
}

ScriptedAction ScriptedAction::Close(UI_DialogViewContainer::Response response) {
  ScriptedAction action(Kind::kClose);
  action.response_ = response;
  return action;
}

ScriptedAction ScriptedAction::Inspect(std::function<void(UI_DialogViewContainer&)> look) {
  ScriptedAction action(Kind::kInspect);
  action.look_ = std::move(look);
  return action;
}

ScriptedAction ScriptedAction::PickColour(uint32_t colour) {
  ScriptedAction action(Kind::kPickColour);
  action.colour_ = colour;
  return action;
}

ScriptedAction ScriptedAction::KeepColour() { return ScriptedAction(Kind::kKeepColour); }

ScriptedAction ScriptedAction::CancelPicker() { return ScriptedAction(Kind::kCancelPicker); }

ScriptedDialogDriver::ScriptedDialogDriver(std::vector<ScriptedAction> actions)
    : actions_(actions.begin(), actions.end()) {}

void ScriptedDialogDriver::RunModal(UI_DialogViewContainer& dialog) {
  ++modalRuns_;
  while (!dialog.IsClosed() && !actions_.empty()) {
    // Taken off the queue before it is played: an action that opens a picker, or another modal
    // loop, must find its successor at the front, not itself.
    const ScriptedAction action = std::move(actions_.front());
    actions_.pop_front();
    switch (action.kind_) {
      case ScriptedAction::Kind::kOperate: dialog.Operate(action.identifier_); break;
      case ScriptedAction::Kind::kSetCheckbox: dialog.OperateCheckbox(action.identifier_, action.checkbox_); break;
      case ScriptedAction::Kind::kClose: dialog.CloseWithResponse(action.response_); break;
      case ScriptedAction::Kind::kInspect: action.look_(dialog); break;
      // PickColour would have consumed an answer meant for it, so one that surfaces here has no
      // picker to go to.
      default: throw std::logic_error("scripted dialog: a picker answer with no picker open");
    }
  }
}

std::optional<uint32_t> ScriptedDialogDriver::PickColour(const std::string& prompt, uint32_t initial) {
  // Recorded before the check, so the prompt is listed even when the call throws.
  prompts_.push_back(prompt);
  if (actions_.empty() || !actions_.front().IsPickerAnswer()) {
    throw std::logic_error("scripted dialog: the colour picker \"" + prompt + "\" opened without an answer");
  }
  const ScriptedAction answer = std::move(actions_.front());
  actions_.pop_front();
  switch (answer.kind_) {
    case ScriptedAction::Kind::kPickColour: return answer.colour_;
    case ScriptedAction::Kind::kKeepColour: return initial;
    // Only kCancelPicker gets here, as the check above admits picker answers alone.
    default: return std::nullopt;
  }
}

}  // namespace moxui
