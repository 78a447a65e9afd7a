// Who operates a modal dialog: a driver behind one small interface, so the
// same dialog runs under a test, a batch host or an interactive window.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace moxui {

class UI_DialogViewContainer;

class DialogDriver {
 public:
  virtual ~DialogDriver() = default;
  // The modal loop: operates the dialog until it is closed. A window
  // backend paints the view, maps input to controls (ControlAt, Operate)
  // and returns once the view reports IsClosed.
  virtual void RunModal(UI_DialogViewContainer& dialog) = 0;
  // The colour picker, modal inside RunModal. Colour words hold red in
  // byte 0, green in 1, blue in 2. Empty when the user cancels.
  virtual std::optional<uint32_t> PickColour(const std::string& prompt, uint32_t initial) = 0;
};

// The host's driver, process-wide; null uninstalls it. Without a driver (and
// without a window) a dialog closes at once as if OK were pressed and the
// colour picker answers "cancelled".
void SetDialogDriver(std::shared_ptr<DialogDriver> driver);
std::shared_ptr<DialogDriver> GetDialogDriver();

// Installs a driver for one scope and puts back the one before it.
class ScopedDialogDriver {
 public:
  explicit ScopedDialogDriver(std::shared_ptr<DialogDriver> driver) : previous_(GetDialogDriver()) {
    SetDialogDriver(std::move(driver));
  }
  ScopedDialogDriver(const ScopedDialogDriver&) = delete;
  ScopedDialogDriver& operator=(const ScopedDialogDriver&) = delete;
  ~ScopedDialogDriver() { SetDialogDriver(std::move(previous_)); }

 private:
  std::shared_ptr<DialogDriver> previous_;
};

}  // namespace moxui
