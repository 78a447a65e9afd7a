// What the loader does with a module's resource section, done by hand: a
// module hands its resource table to the platform at load, keyed by its own
// handle, and takes it back before it unloads.
#pragma once
#include "gdi/win32.h"

// type and name: narrow text (letters compared without regard to case) or a
// MAKEINTRESOURCEA id. The table is copied; the data must outlive the
// registration.
typedef struct ModuleResource {
  const char* type;
  const char* name;
  WORD language;
  const void* data;
  DWORD size;
} ModuleResource;

extern "C" {

// Replaces whatever the module had registered. FALSE for a null module, or a
// table with a null type or name.
STROBANE_WIN32_API BOOL WINAPI RegisterModuleResources(HMODULE module, const ModuleResource* table, DWORD count);
// FALSE when the module had nothing registered.
STROBANE_WIN32_API BOOL WINAPI UnregisterModuleResources(HMODULE module);

}  // extern "C"
