/*
 * Finds the module from the address of something inside the calling library, falling back to the
 * installed path whenever a step fails.
 */
#include "common/module_location.h"

#include <dlfcn.h>

#include <filesystem>

#include "common/module_library.h"

namespace strobane_host_common {

std::string ModulePathBeside(const void* anchor) {
  Dl_info info{};
  if (dladdr(anchor, &info) != 0 && info.dli_fname != nullptr) {
    std::error_code error;
    // Symbolic links are resolved, so a linked plug-in searches its real file's folder.
    const std::filesystem::path self = std::filesystem::canonical(info.dli_fname, error);
    if (!error) {
      const std::filesystem::path beside = self.parent_path() / "libstrobane.so";
      if (std::filesystem::exists(beside, error)) return beside.string();
    }
  }
  return InstalledModulePath();
}

}  // namespace strobane_host_common
