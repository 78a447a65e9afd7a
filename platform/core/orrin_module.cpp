/*
 * Wraps an instance handle in a heap object the caller deletes.
 */
#include "core/orrin_module.h"

namespace Orrin {

Module* Module::Create(HINSTANCE instance) { return new Module(instance); }

}  // namespace Orrin
