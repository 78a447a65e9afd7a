// The module's embedded resources: property list, type resources, artwork
// bitmaps and the setup dialog's layout script.
#pragma once
#include <cstdint>
#include <vector>

#include "gdi/module_resources.h"

namespace strobane {

std::vector<ModuleResource> ModuleResourceTable();

}  // namespace strobane
