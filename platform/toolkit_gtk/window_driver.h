// The dialog driver of an interactive host: each modal dialog runs as a
// native window, the colour picker as GTK's colour chooser over it.
#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/dialog_driver.h"
#include "toolkit_gtk/dialog_window.h"

namespace moxui::gtkwindow {

// No display to open windows on; the message is one line and names DISPLAY.
class NoDisplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class WindowDialogDriver : public DialogDriver {
 public:
  WindowDialogDriver() = default;

  void RunModal(UI_DialogViewContainer& dialog) override;
  std::optional<uint32_t> PickColour(const std::string& prompt, uint32_t initial) override;

  // Called once each window is on screen and drawn, inside its modal loop
  // (pictures, placement checks, measurements); it may close the dialog.
  void SetShownHook(std::function<void(DialogWindow&)> hook) { shownHook_ = std::move(hook); }

 private:
  std::vector<DialogWindow*> open_;  // innermost last
  std::function<void(DialogWindow&)> shownHook_;
};

// Connects to the display the environment names (once per process) and
// returns a driver; throws NoDisplayError when there is none.
std::shared_ptr<WindowDialogDriver> OpenWindowDriver();

}  // namespace moxui::gtkwindow

// For hosts that load this library at run time: a new driver as a counted
// pointer into '*driver', or false with a one-line message in 'message'.
extern "C" __attribute__((visibility("default"))) bool StrobaneOpenWindowDriver(
    std::shared_ptr<moxui::DialogDriver>* driver, std::string* message);
