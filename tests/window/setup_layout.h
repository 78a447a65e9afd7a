// The setup dialog as the layout engine places it: where a test clicks.
#pragma once
#include <string>

#include "toolkit/dialog_view.h"

namespace window_test {

// The dialog's layout script, laid out with the measures the module uses.
moxui::CountedRef<moxui::UI_Dialog> LaidOutSetupDialog();

// The frame of the node with that identifier (view coordinates).
moxui::UI_Rect FrameOf(const moxui::UI_Dialog& view, const std::string& identifier);

}  // namespace window_test
