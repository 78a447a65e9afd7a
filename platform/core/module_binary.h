// Reading one of a module's resources whole.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gdi/win32.h"

namespace moxcore::utility {

// Replaces 'bytes' with the resource's content (language neutral first, then
// any language). False, with 'bytes' empty, when there is no such resource.
bool GetBinaryFromModule(HMODULE module, const std::u16string& name, const std::u16string& type,
                         std::vector<uint8_t>& bytes);

}  // namespace moxcore::utility
