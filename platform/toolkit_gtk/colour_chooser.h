// The colour picker in a window: GTK's colour chooser, modal over the dialog.
#pragma once
#include <gtk/gtk.h>

#include <cstdint>
#include <optional>
#include <string>

namespace moxui::gtkwindow {

// Colour words hold red in byte 0, green in 1, blue in 2. The chooser opens
// titled with 'prompt', in its editor, showing 'initial'. The chosen word has
// 0 in byte 3; empty when the user cancels or closes the chooser.
std::optional<uint32_t> ChooseColour(GtkWindow* parent, const std::string& prompt, uint32_t initial);

// The conversions between colour words and GTK's colours (byte 3 ignored).
GdkRGBA WordToRgba(uint32_t word);
uint32_t RgbaToWord(const GdkRGBA& rgba);

}  // namespace moxui::gtkwindow
