// The module object made when the library is loaded.
#pragma once
#include "core/orrin_module.h"

namespace strobane {

// The module object; its native module is this library's instance handle.
const Orrin::Module& ThisModule();

}  // namespace strobane
