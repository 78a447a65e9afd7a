// GetModuleHandleExW: a module's handle is the address it is loaded at.
#include <dlfcn.h>

#include "gdi/win32.h"

namespace {
constexpr DWORD kKnownFlags = GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT |
                              GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS;
}  // namespace

extern "C" {

BOOL WINAPI GetModuleHandleExW(DWORD flags, LPCWSTR moduleNameOrAddress, HMODULE* module) {
  if (!module) return FALSE;
  *module = nullptr;
  // Only lookup by address; reference counts are never changed here, since
  // the loader keeps the module mapped for as long as it is loaded.
  if ((flags & ~kKnownFlags) != 0 || !(flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)) return FALSE;
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(moduleNameOrAddress), &info) == 0 || !info.dli_fbase) return FALSE;
  *module = static_cast<HMODULE>(info.dli_fbase);
  return TRUE;
}

}  // extern "C"
