#include "entry/module_object.h"

#include <memory>
#include <vector>

#include "gdi/module_resources.h"
#include "gdi/win32.h"
#include "resources/resource_table.h"

namespace strobane {

namespace {

HMODULE OwnModuleHandle() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&OwnModuleHandle), &module);
  return module;
}

// What loading the library sets up: its resources become visible to the
// platform's resource functions, and the module object holds its handle.
class LoadedModule {
 public:
  LoadedModule() : handle_(OwnModuleHandle()), resources_(ModuleResourceTable()) {
    RegisterModuleResources(handle_, resources_.data(), static_cast<DWORD>(resources_.size()));
    object_.reset(Orrin::Module::Create(handle_));
  }
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;
  ~LoadedModule() { UnregisterModuleResources(handle_); }

  const Orrin::Module& object() const { return *object_; }

 private:
  HMODULE handle_;
  std::vector<ModuleResource> resources_;
  std::unique_ptr<Orrin::Module> object_;
};

LoadedModule gLoadedModule;

}  // namespace

const Orrin::Module& ThisModule() { return gLoadedModule.object(); }

}  // namespace strobane
