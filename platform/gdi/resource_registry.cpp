/*
 * Keeps a list of resource entries per module in one process-wide registry guarded by a mutex.
 * Register builds folded keys from the caller's table and then swaps the finished list in. Find
 * scans that list and gives out the address of the matching entry as the handle, which Resolve
 * later turns back into data and size by comparing addresses. Only the table is copied; the
 * resource bytes stay with the module.
 */
#include "gdi/resource_registry.h"

#include <map>
#include <mutex>
#include <vector>

namespace gdi {

namespace {

char16_t FoldCase(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

template <typename Char>
std::optional<ResourceKey> MakeKey(const Char* typeOrName) {
  if (!typeOrName) return std::nullopt;
  ResourceKey key;
  // This test must come before any read through the pointer, since an id is a small number in
  // pointer form. Text such as "#2" stays text and does not equal id 2.
  if (IS_INTRESOURCE(typeOrName)) {
    key.isId = true;
    key.id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(typeOrName));
    return key;
  }
  using Unit = std::make_unsigned_t<Char>;
  // Going through the unsigned type avoids sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9
  // where char is signed.
  for (const Char* c = typeOrName; *c; ++c) key.text.push_back(FoldCase(static_cast<char16_t>(static_cast<Unit>(*c))));
  return key;
}

struct Entry {
  ResourceKey type;
  ResourceKey name;
  WORD language;
  const void* data;
  DWORD size;
};

// Entries must stay put once registered, because their addresses are the handles.
HRSRC HandleOf(const Entry& entry) { return reinterpret_cast<HRSRC>(const_cast<Entry*>(&entry)); }

}  // namespace

std::optional<ResourceKey> KeyFromNarrow(const char* typeOrName) { return MakeKey(typeOrName); }
std::optional<ResourceKey> KeyFromWide(const char16_t* typeOrName) { return MakeKey(typeOrName); }

struct ResourceRegistry::Impl {
  mutable std::mutex mutex;
  std::map<HMODULE, std::vector<Entry>> modules;
};

ResourceRegistry::ResourceRegistry() : impl_(new Impl) {}

ResourceRegistry& ResourceRegistry::Instance() {
  // Never destroyed: modules unregister from their own destructors at exit.
  static ResourceRegistry* registry = new ResourceRegistry;
  return *registry;
}

bool ResourceRegistry::Register(HMODULE module, const ModuleResource* table, DWORD count) {
  // An empty table is accepted even when null; the module then counts as registered.
  if (!module || (count > 0 && !table)) return false;
  std::vector<Entry> entries;
  entries.reserve(count);
  for (DWORD i = 0; i < count; ++i) {
    const ModuleResource& resource = table[i];
    auto type = KeyFromNarrow(resource.type);
    auto name = KeyFromNarrow(resource.name);
    // One bad row rejects the whole table before the registry is touched.
    if (!type || !name || (!resource.data && resource.size > 0)) return false;
    entries.push_back({std::move(*type), std::move(*name), resource.language, resource.data, resource.size});
  }
  std::lock_guard<std::mutex> lock(impl_->mutex);
  // Moving the vector keeps its entries at their addresses, while the replaced entries and their
  // handles are gone.
  impl_->modules[module] = std::move(entries);
  return true;
}

bool ResourceRegistry::Unregister(HMODULE module) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->modules.erase(module) > 0;
}

std::optional<FoundResource> ResourceRegistry::Find(HMODULE module, const ResourceKey& type, const ResourceKey& name,
                                                    WORD language) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  auto found = impl_->modules.find(module);
  if (found == impl_->modules.end()) return std::nullopt;
  const Entry* anyLanguage = nullptr;
  for (const Entry& entry : found->second) {
    if (!(entry.type == type) || !(entry.name == name)) continue;
    if (entry.language == language) return FoundResource{HandleOf(entry), entry.data, entry.size};
    // Remembers only the first match, so table order decides when the exact language is absent.
    if (!anyLanguage) anyLanguage = &entry;
  }
  if (!anyLanguage) return std::nullopt;
  return FoundResource{HandleOf(*anyLanguage), anyLanguage->data, anyLanguage->size};
}

std::optional<FoundResource> ResourceRegistry::Resolve(HMODULE module, HRSRC handle) const {
  if (!handle) return std::nullopt;
  std::lock_guard<std::mutex> lock(impl_->mutex);
  for (const auto& [owner, entries] : impl_->modules) {
    if (module && owner != module) continue;
    for (const Entry& entry : entries) {
      // The handle is compared but never dereferenced, so a made-up value is simply not found.
      if (HandleOf(entry) == handle) return FoundResource{handle, entry.data, entry.size};
    }
  }
  return std::nullopt;
}

}  // namespace gdi
