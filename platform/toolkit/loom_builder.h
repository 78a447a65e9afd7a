// moxloom: builds the node tree of a layout script's view.
#pragma once
#include "toolkit/dialog_view.h"
#include "toolkit/loom_script.h"

namespace moxloom {

// The view must be a dialog kind. Unknown kinds and properties, values of
// the wrong type and repeated identifiers raise LoomScriptError at their place.
moxui::CountedRef<moxui::UI_Dialog> BuildLoomView(const LoomElement& view);

}  // namespace moxloom
