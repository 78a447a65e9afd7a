// Colours of the settings as the drawing library takes them.
#pragma once
#include <cstdint>

#include "inkwell/inkwell.h"

namespace strobane {

// Settings colour word (red in byte 0) as drawing colour, each byte / 255.
moxui::inkwell::ColorRGBA CanvasColourFromWord(uint32_t colour);

}  // namespace strobane
