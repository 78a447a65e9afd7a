#include "toolkit_gtk/colour_chooser.h"

#include <algorithm>
#include <cmath>

namespace moxui::gtkwindow {

namespace {

uint32_t ChannelByte(double value) { return static_cast<uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0)); }

// Enter in the chooser's text field takes the typed colour and selects it,
// as Enter does everywhere else in a dialog.
void EntriesActivateDefault(GtkWidget* widget) {
  if (GTK_IS_ENTRY(widget)) gtk_entry_set_activates_default(GTK_ENTRY(widget), TRUE);
  if (GTK_IS_CONTAINER(widget)) {
    gtk_container_forall(
        GTK_CONTAINER(widget), +[](GtkWidget* child, gpointer) { EntriesActivateDefault(child); }, nullptr);
  }
}

}  // namespace

GdkRGBA WordToRgba(uint32_t word) {
  return {(word & 0xFF) / 255.0, (word >> 8 & 0xFF) / 255.0, (word >> 16 & 0xFF) / 255.0, 1.0};
}

uint32_t RgbaToWord(const GdkRGBA& rgba) {
  return ChannelByte(rgba.red) | ChannelByte(rgba.green) << 8 | ChannelByte(rgba.blue) << 16;
}

std::optional<uint32_t> ChooseColour(GtkWindow* parent, const std::string& prompt, uint32_t initial) {
  GtkWidget* chooser = gtk_color_chooser_dialog_new(prompt.c_str(), parent);
  gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(chooser), FALSE);
  const GdkRGBA seed = WordToRgba(initial);
  gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(chooser), &seed);
  // The editor shows the seeded colour at once, with its hexadecimal field.
  g_object_set(chooser, "show-editor", TRUE, nullptr);
  gtk_window_set_modal(GTK_WINDOW(chooser), TRUE);
  gtk_dialog_set_default_response(GTK_DIALOG(chooser), GTK_RESPONSE_OK);
  EntriesActivateDefault(chooser);
  const gint response = gtk_dialog_run(GTK_DIALOG(chooser));
  std::optional<uint32_t> chosen;
  if (response == GTK_RESPONSE_OK) {
    GdkRGBA rgba;
    gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(chooser), &rgba);
    chosen = RgbaToWord(rgba);
  }
  gtk_widget_destroy(chooser);
  return chosen;
}

}  // namespace moxui::gtkwindow
