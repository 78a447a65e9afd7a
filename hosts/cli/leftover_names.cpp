#include "cli/leftover_names.h"

#include <cstdio>

namespace strobane_cli {
namespace {

// ".NAME.01234567.part" is 15 bytes longer than NAME: a long name is cut so
// that the staged one stays within the 255 bytes a file name may have.
constexpr size_t kLongestBase = 255 - 15;
constexpr std::string_view kFramesStart = ".strobane-frames-";
constexpr size_t kMkdtempTail = 6;  // mkdtemp's XXXXXX

bool IsHex(std::string_view text) {
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

std::string StagedFileName(const std::string& base, unsigned tag) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08x", tag);
  return "." + base.substr(0, kLongestBase) + "." + hex + ".part";
}

bool IsStagedFileOf(std::string_view entry, const std::string& base) {
  const std::string start = "." + base.substr(0, kLongestBase) + ".";
  constexpr std::string_view end = ".part";
  if (entry.size() != start.size() + 8 + end.size()) return false;
  return entry.substr(0, start.size()) == start && IsHex(entry.substr(start.size(), 8)) &&
         entry.substr(start.size() + 8) == end;
}

std::string StagingFolderTemplate(const std::string& tag) {
  return std::string(kFramesStart) + tag + "-" + std::string(kMkdtempTail, 'X');
}

bool IsStagingFolderOf(std::string_view entry, const std::string& tag) {
  const std::string start = std::string(kFramesStart) + tag + "-";
  return entry.size() == start.size() + kMkdtempTail && entry.substr(0, start.size()) == start;
}

}  // namespace strobane_cli
