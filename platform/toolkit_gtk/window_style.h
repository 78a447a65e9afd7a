// The look that makes native widgets take exactly the sizes the layout
// engine gives them: the toolkit's text face and size, and no padding or
// minimum sizes of the theme's own beyond what fits.
#pragma once
#include <gtk/gtk.h>

namespace moxui::gtkwindow {

// The style class every dialog window carries; the rules apply under it only.
inline constexpr const char* kDialogStyleClass = "strobane-dialog";

// Installs the rules once per screen.
void InstallDialogStyle(GdkScreen* screen);

// Text laid out with unhinted advances, as the layout engine measures it,
// so that a label fits the width measured for it.
void UseLayoutTextMetrics(GtkWidget* label);

}  // namespace moxui::gtkwindow
