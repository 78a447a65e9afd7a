// The files of a PNG-sequence pattern as they are on disk.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cli/output_target.h"

namespace strobane_cli {

// The names of the pattern's folder.
std::vector<std::string> FolderEntries(const std::string& folder);

// The frames of the pattern that exist and a render of 'frames' frames
// would not write: the ones it removes once its own are in place.
std::vector<std::string> StaleFrames(const NumberPattern& pattern, int64_t frames);

// Throws Failure when a frame of the pattern exists as anything but a
// regular file: a sequence replaces and removes files of its own only.
void CheckSequenceFiles(const NumberPattern& pattern);

}  // namespace strobane_cli
