// Which names in a folder are frames of a PNG-sequence pattern, and which
// of them a render of some frames leaves behind. No system calls here.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/output_target.h"

namespace strobane_cli {

// The number of the frame 'name' is, when the pattern makes exactly that
// name for it (so "00700.png" is no frame of "%04d.png": 700 is "0700").
std::optional<int64_t> FrameNumberOf(const NumberPattern& pattern, std::string_view name);

// The folder the pattern's files are in, as a prefix for an entry ("" for
// the current folder).
std::string PatternFolder(const NumberPattern& pattern);

// The names among 'entries' (of the pattern's folder) that are frames of the
// pattern outside the 'frames' numbered from pattern.first, in order.
std::vector<std::string> StaleFrameNames(const NumberPattern& pattern, int64_t frames,
                                         const std::vector<std::string>& entries);

}  // namespace strobane_cli
