// Where a host that is itself a plug-in (loaded by an editor from the
// editor's own folders) finds libstrobane.so.
#pragma once
#include <string>

namespace strobane_host_common {

// Beside the file that holds 'anchor' (an address in the caller's own
// library: a build keeps everything in one folder) when the module is
// there, else the folder the install put the module in.
std::string ModulePathBeside(const void* anchor);

}  // namespace strobane_host_common
