// Paints a drawing-library image (bgrx rows) into a GTK drawing context.
#pragma once
#include <cairo.h>

#include "inkwell/inkwell.h"

namespace moxui::gtkwindow {

// The image fills width × height (scaled when its size differs); without an
// image the area is grey. A one-pixel frame goes round it either way.
void PaintPicture(cairo_t* cr, const inkwell::ImageInterface* image, int width, int height);

}  // namespace moxui::gtkwindow
