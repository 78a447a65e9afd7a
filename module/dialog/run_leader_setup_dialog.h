// Building and running the setup dialog from the module's layout script.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "abi/frame_services.h"
#include "abi/host_records.h"
#include "inkwell/inkwell.h"
#include "toolkit/ui_node.h"

namespace strobane {

// The layout script resource of that name (type "loom") in the module;
// empty when it is missing.
std::vector<uint8_t> LoadLayoutScript(HMODULE module, const std::u16string& name);

// Shows the dialog modally over 'parent' and edits 'settings' in place;
// '*cancelled' ends as 1 when the user cancelled, and is left alone when the
// module has no layout script. The preview draws with the services.
void RunLeaderSetupDialog(const FrameServices& services, LeaderSettings* settings,
                          moxui::inkwell::SupplierInterface* supplier, moxui::UI_Node* parent, uint8_t* cancelled);

}  // namespace strobane
