// What the swatches and check boxes do to the settings record.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "abi/leader_settings.h"
#include "inkwell/inkwell.h"
#include "toolkit/controls.h"
#include "toolkit/messages.h"

namespace strobane {

// One colour word of the record. The record is byte-packed, so the word is
// reached through the record and the field rather than a plain reference.
struct ColourWordRef {
  LeaderSettings* record;
  uint32_t LeaderSettings::*field;
  uint32_t Get() const { return record->*field; }
  void Set(uint32_t word) const { record->*field = word; }
};

// Red, green and blue of bytes 0, 1 and 2 as (byte × 257) / 65535 in single
// precision; alpha 1; byte 3 ignored.
moxui::inkwell::ColorRGBA SwatchColourFromWord(uint32_t word);

// A swatch's colour object for the word.
moxui::UI_Swatch::ColorRef SwatchColour(uint32_t word);

// Opens the colour picker on the word; an accepted colour is stored whole,
// shown on the swatch and drawn into the preview (refreshPreview).
// Cancelled: nothing changes.
void OnSwatchChanged(moxui::UI_ControlChangedMessage* message, ColourWordRef colour, const std::string& promptKey,
                     moxui::CountedRef<moxui::UI_Swatch>& swatch, const std::function<void()>& refreshPreview);

// Stores 1 when the box is checked and 0 for every other state.
void OnCheckboxChanged(moxui::UI_ControlChangedMessage* message, moxui::CountedRef<moxui::UI_Checkbox>& box,
                       uint8_t& flag);

}  // namespace strobane
