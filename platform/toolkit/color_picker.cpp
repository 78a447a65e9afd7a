/*
 * Passes the prompt and the current colour to the installed dialog driver and turns its optional
 * answer into a status.
 */
#include "toolkit/color_picker.h"

#include "toolkit/dialog_driver.h"

int32_t trColorPicker(const std::string& prompt, const uint32_t* initial, uint32_t* result) {
  const auto driver = moxui::GetDialogDriver();
  if (!driver || initial == nullptr || result == nullptr) return 0;
  const std::optional<uint32_t> chosen = driver->PickColour(prompt, *initial);
  if (!chosen) return 0;
  *result = *chosen;
  return 1;
}
