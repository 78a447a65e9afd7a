// Where a slate card puts its text: sizes in the card's display units (a
// pixel's width times the pixel aspect), so that letters keep their shape.
#pragma once
#include "cli/hosting_names.h"

namespace strobane_cli {

struct SlateGeometry {
  double displayWidth = 0, displayHeight = 0;  // the card in display units
  double safeLeft = 0, safeTop = 0;            // the title-safe area
  double safeWidth = 0, safeHeight = 0;
  double labelWidth = 0;                 // the column of labels
  double valueLeft = 0, valueWidth = 0;  // the column of values
  double headingSize = 0, lineSize = 0;  // font sizes, display units
  double gap = 0;                        // between rows
};

// For 'lines' rows under a heading; 'scale' below 1 shrinks the text when
// the rows would not fit.
SlateGeometry SlateGeometryFor(const FrameSize& size, const PixelAspect& aspect, int lines, double scale = 1.0);

}  // namespace strobane_cli
