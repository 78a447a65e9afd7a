/*
 * Parses names back to frame numbers and picks out the frames outside a render's range, working
 * only on the names it is given.
 */
#include "cli/sequence_names.h"

#include <algorithm>
#include <utility>

namespace strobane_cli {

std::optional<int64_t> FrameNumberOf(const NumberPattern& pattern, std::string_view name) {
  const std::string& prefix = pattern.prefix;
  const std::string& suffix = pattern.suffix;
  // The strict size test leaves at least one character for the number and keeps prefix and suffix
  // from overlapping.
  if (name.size() <= prefix.size() + suffix.size() || name.substr(0, prefix.size()) != prefix ||
      name.substr(name.size() - suffix.size()) != suffix)
    return std::nullopt;
  const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  // Eighteen digits stay below 10^18, which an int64_t holds without overflow.
  if (digits.size() > 18) return std::nullopt;
  int64_t number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  // Making the name again refuses wrong padding: under "%04d.png", "7.png" reads as 7 but is made
  // as "0007.png".
  if (pattern.NameOf(number) != name) return std::nullopt;
  return number;
}

std::string PatternFolder(const NumberPattern& pattern) {
  const size_t slash = pattern.prefix.find_last_of('/');
  return slash == std::string::npos ? "" : pattern.prefix.substr(0, slash + 1);
}

std::vector<std::string> StaleFrameNames(const NumberPattern& pattern, int64_t frames,
                                         const std::vector<std::string>& entries) {
  const std::string folder = PatternFolder(pattern);
  std::vector<std::pair<int64_t, std::string>> stale;
  for (const std::string& entry : entries) {
    const std::string name = folder + entry;
    const std::optional<int64_t> number = FrameNumberOf(pattern, name);
    // With first 10 and 5 frames, 10 to 14 are kept while 9 and 15 are stale.
    if (number && (*number < pattern.first || *number >= pattern.first + frames)) stale.emplace_back(*number, name);
  }
  // Sorted by number, not text: 9999 comes before 10000, though "10000.png" is the lesser string.
  std::sort(stale.begin(), stale.end());
  std::vector<std::string> names;
  for (auto& [number, name] : stale) names.push_back(std::move(name));
  return names;
}

}  // namespace strobane_cli
