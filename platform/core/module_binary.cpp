/*
 * Copies a module's resource into the caller's vector, so the result does not depend on the module
 * staying loaded.
 */
#include "core/module_binary.h"

namespace moxcore::utility {

bool GetBinaryFromModule(HMODULE module, const std::u16string& name, const std::u16string& type,
                         std::vector<uint8_t>& bytes) {
  bytes.clear();
  // FindResourceExW takes the type before the name, while FindResourceW takes the name first.
  HRSRC info = FindResourceExW(module, type.c_str(), name.c_str(), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
  if (info == nullptr) info = FindResourceW(module, name.c_str(), type.c_str());
  if (info == nullptr) return false;
  HGLOBAL data = LoadResource(module, info);
  const auto* first = static_cast<const uint8_t*>(LockResource(data));
  const DWORD size = SizeofResource(module, info);
  if (first == nullptr) return false;
  bytes.assign(first, first + size);
  return true;
}

}  // namespace moxcore::utility
