// The resources each module registered, looked up by type, name and
// language (internal to platform/gdi).
#pragma once
#include <optional>
#include <string>

#include "gdi/module_resources.h"
#include "gdi/win32.h"

namespace gdi {

// A resource type or name: an id, or text with its letters folded to upper
// case so that names compare without regard to case.
struct ResourceKey {
  bool isId = false;
  WORD id = 0;
  std::u16string text;
  bool operator==(const ResourceKey&) const = default;
};

// Narrow text is taken byte for byte (ASCII letters fold); null gives no key.
std::optional<ResourceKey> KeyFromNarrow(const char* typeOrName);
std::optional<ResourceKey> KeyFromWide(const char16_t* typeOrName);

struct FoundResource {
  HRSRC handle;
  const void* data;
  DWORD size;
};

class ResourceRegistry {
 public:
  static ResourceRegistry& Instance();

  bool Register(HMODULE module, const ModuleResource* table, DWORD count);
  bool Unregister(HMODULE module);
  // The entry of that language, else the first entry of any language.
  std::optional<FoundResource> Find(HMODULE module, const ResourceKey& type, const ResourceKey& name,
                                    WORD language) const;
  // A handle Find gave out, while its module's table is still registered.
  std::optional<FoundResource> Resolve(HMODULE module, HRSRC handle) const;

 private:
  ResourceRegistry();
  struct Impl;
  Impl* impl_;  // lives as long as the process
};

}  // namespace gdi
