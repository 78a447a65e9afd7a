// The memory this machine has free for a render, from /proc/meminfo.
#pragma once
#include <cstdint>
#include <string_view>

namespace strobane_cli {

// The MemAvailable figure of /proc/meminfo's text, in bytes; 0 when the
// text has none (older kernels, other systems).
uint64_t MemAvailableOf(std::string_view meminfo);

// This machine's available memory in bytes; 0 when it cannot be read.
uint64_t AvailableMemory();

}  // namespace strobane_cli
