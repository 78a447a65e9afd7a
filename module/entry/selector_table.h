// The selector table of the entry function: one handler per selector.
#pragma once
#include <cstddef>
#include <cstdint>

#include "frames/host_suites.h"

namespace strobane {

using SelectorHandler = int32_t (*)(const HostStdParams* hostParams, intptr_t index, void* record);

struct SelectorEntry {
  int32_t selector;
  const char* name;
  SelectorHandler handler;
};

// The table, in selector order.
const SelectorEntry* SelectorTable(size_t* count);

// The handler's answer, or resultUnsupported for a selector not in the table.
int32_t DispatchSelector(int32_t selector, const HostStdParams* hostParams, intptr_t index, void* record);

}  // namespace strobane
