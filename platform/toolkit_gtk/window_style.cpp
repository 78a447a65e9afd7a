#include "toolkit_gtk/window_style.h"

namespace moxui::gtkwindow {

namespace {

// The box is 14 pixels with its border, as the layout engine counts it.
// 12 px DejaVu Sans is the face the layout engine measures text with.
constexpr const char* kDialogCss = R"css(
.strobane-dialog, .strobane-dialog * {
  font-family: "DejaVu Sans";
  font-size: 12px;
}
.strobane-dialog button {
  min-height: 0;
  min-width: 0;
  padding: 1px 4px;
}
.strobane-dialog button.swatch {
  padding: 2px;
}
.strobane-dialog checkbutton {
  padding: 0;
  min-height: 0;
}
.strobane-dialog checkbutton check {
  margin: 0 6px 0 0;
  min-width: 12px;
  min-height: 12px;
}
.strobane-dialog checkbutton label {
  padding: 0;
}
.strobane-dialog frame > label {
  font-weight: bold;
}
)css";

}  // namespace

void InstallDialogStyle(GdkScreen* screen) {
  static GdkScreen* installedOn = nullptr;
  if (screen == nullptr || screen == installedOn) return;
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, kDialogCss, -1, nullptr);
  gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
  installedOn = screen;
}

void UseLayoutTextMetrics(GtkWidget* label) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  gtk_widget_set_font_options(label, options);
  cairo_font_options_destroy(options);
}

}  // namespace moxui::gtkwindow
