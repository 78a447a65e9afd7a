/*
 * Reads the kernel's memory report whole and picks one figure from it, with 0 standing for every
 * failure; the parsing takes plain text, so it runs without the real file.
 */
#include "cli/machine_memory.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

namespace strobane_cli {

uint64_t MemAvailableOf(std::string_view meminfo) {
  constexpr std::string_view kKey = "MemAvailable:";
  for (size_t start = 0; start < meminfo.size();) {
    // A last line without a newline ends at the text's end, and start then passes the size and
    // stops the loop.
    const size_t end = std::min(meminfo.find('\n', start), meminfo.size());
    std::string_view line = meminfo.substr(start, end - start);
    start = end + 1;
    if (line.substr(0, kKey.size()) != kKey) continue;
    line.remove_prefix(kKey.size());
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    uint64_t kib = 0;
    const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), kib);
    if (error != std::errc() || std::string_view(rest, line.data() + line.size()) != " kB") return 0;
    // A figure whose shift to bytes would overflow counts as unreadable.
    return kib > (UINT64_MAX >> 10) ? 0 : kib << 10;
  }
  return 0;
}

uint64_t AvailableMemory() {
  std::ifstream file("/proc/meminfo");
  if (!file) return 0;
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return MemAvailableOf(text);
}

}  // namespace strobane_cli
