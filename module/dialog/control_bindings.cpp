/*
 * Carries picked colours and check box states from the dialog's controls into the settings record.
 * The colour handler lets the picker edit a local copy, so cancelling leaves the record alone. On
 * acceptance it stores the word before it updates the swatch and calls refreshPreview, so a
 * preview drawn from the record sees the new colour.
 */
#include "dialog/control_bindings.h"

#include "abi/colour_word.h"
#include "core/text_conversion.h"
#include "inkwell/colour.h"
#include "toolkit/color_picker.h"
#include "toolkit/localizer.h"

namespace strobane {

namespace {

constexpr float kSixteenBitMaximum = 65535.0f;
constexpr uint32_t kByteToSixteenBits = 257;

// 255 x 257 is 65535, so a full byte gives exactly 1.0; 128 gives 32896 / 65535, about 0.502.
float SwatchChannel(uint32_t byte) { return static_cast<float>(byte * kByteToSixteenBits) / kSixteenBitMaximum; }

}  // namespace

moxui::inkwell::ColorRGBA SwatchColourFromWord(uint32_t word) {
  const ColourBytes bytes = SplitColourWord(word);
  return {SwatchChannel(bytes.red), SwatchChannel(bytes.green), SwatchChannel(bytes.blue), 1.0f};
}

moxui::UI_Swatch::ColorRef SwatchColour(uint32_t word) {
  return moxui::UI_Swatch::ColorRef::Adopt(new moxui::inkwell::UnManagedRGBA(SwatchColourFromWord(word)));
}

void OnSwatchChanged(moxui::UI_ControlChangedMessage*, ColourWordRef colour, const std::string& promptKey,
                     moxui::CountedRef<moxui::UI_Swatch>& swatch, const std::function<void()>& refreshPreview) {
  uint32_t working = colour.Get();
  const std::string prompt =
      Orrin::MakeStdString(moxcore::config::Localizer::Get().GetLocalizedString(promptKey.c_str()));
  if (trColorPicker(prompt, &working, &working) == 0) return;
  colour.Set(working);
  if (swatch) swatch->SetValue(SwatchColour(working));
  refreshPreview();
}

void OnCheckboxChanged(moxui::UI_ControlChangedMessage*, moxui::CountedRef<moxui::UI_Checkbox>& box, uint8_t& flag) {
  if (!box) return;
  flag = box->GetValue() == moxui::kCheckboxChecked ? 1 : 0;
}

}  // namespace strobane
