// Registration of a module's resources and the Win32 resource functions.
#include <new>

#include "gdi/module_resources.h"
#include "gdi/resource_registry.h"
#include "gdi/win32.h"

using gdi::ResourceRegistry;

extern "C" {

// The exception is caught so that it does not cross the C interface. A failed call leaves the
// module's earlier table in place.
BOOL WINAPI RegisterModuleResources(HMODULE module, const ModuleResource* table, DWORD count) {
  try {
    return ResourceRegistry::Instance().Register(module, table, count) ? TRUE : FALSE;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
}

BOOL WINAPI UnregisterModuleResources(HMODULE module) {
  return ResourceRegistry::Instance().Unregister(module) ? TRUE : FALSE;
}

// The handle is tied to the registered table: it is good until the module registers again or
// unregisters.
HRSRC WINAPI FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language) {
  try {
    auto typeKey = gdi::KeyFromWide(type);
    auto nameKey = gdi::KeyFromWide(name);
    if (!typeKey || !nameKey) return nullptr;
    auto found = ResourceRegistry::Instance().Find(module, *typeKey, *nameKey, language);
    return found ? found->handle : nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Name comes before type here, but after it in FindResourceExW, hence the swap.
HRSRC WINAPI FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
  return FindResourceExW(module, type, name, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
}

// Nothing is allocated, so there is nothing to free. A null module makes Resolve search every
// module.
HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource) {
  auto found = ResourceRegistry::Instance().Resolve(module, resource);
  // The loaded data is the registered bytes themselves.
  return found ? reinterpret_cast<HGLOBAL>(const_cast<void*>(found->data)) : nullptr;
}

LPVOID WINAPI LockResource(HGLOBAL data) { return data; }

// 0 can mean an unknown handle or a resource registered with size 0.
DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource) {
  auto found = ResourceRegistry::Instance().Resolve(module, resource);
  return found ? found->size : 0;
}

}  // extern "C"
