// The module, loaded with dlopen and unloaded when this goes out of scope.
#pragma once
#include <cstdint>
#include <string>

#include "frames/host_suites.h"

namespace strobane_host_common {

using EntryFunction = int32_t (*)(int32_t selector, const HostStdParams* stdParams, intptr_t index, void* record);

class ModuleLibrary {
 public:
  // Throws Failure when the file cannot be loaded or lacks xImportEntry.
  explicit ModuleLibrary(const std::string& path);
  ~ModuleLibrary();
  ModuleLibrary(const ModuleLibrary&) = delete;
  ModuleLibrary& operator=(const ModuleLibrary&) = delete;

  EntryFunction entry() const { return entry_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  void* handle_ = nullptr;
  EntryFunction entry_ = nullptr;
};

// libstrobane.so in the folder of the running executable; for an installed
// executable, the one installed with it.
std::string DefaultModulePath();
// Where 'cmake --install' puts the module, for hosts loaded from elsewhere.
std::string InstalledModulePath();

}  // namespace strobane_host_common
