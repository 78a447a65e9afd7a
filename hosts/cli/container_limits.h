// What a container can store, checked before any frame is drawn.
#pragma once
#include "cli/command_line.h"
#include "cli/output_target.h"

namespace strobane_cli {

// QuickTime counts a second's frames in one byte (its timecode track).
constexpr int kMovMaxFramesPerSecond = 255;

// Throws UsageError naming the limit when the command's format or sound
// tracks cannot go into 'target'.
void RefuseContainerLimits(const OutputTarget& target, const Command& command, const char* subcommand);

}  // namespace strobane_cli
