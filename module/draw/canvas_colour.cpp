/*
 * Turns a settings colour word into the drawing library's float colour.
 */
#include "draw/canvas_colour.h"

#include "abi/colour_word.h"

namespace strobane {

namespace {

constexpr float kByteScale = 255.0f;

}  // namespace

moxui::inkwell::ColorRGBA CanvasColourFromWord(uint32_t colour) {
  const ColourBytes bytes = SplitColourWord(colour);
  // Byte 128 becomes about 0.502. Alpha is fixed at 1, so these colours are opaque.
  return {static_cast<float>(bytes.red) / kByteScale, static_cast<float>(bytes.green) / kByteScale,
          static_cast<float>(bytes.blue) / kByteScale, 1.0f};
}

}  // namespace strobane
