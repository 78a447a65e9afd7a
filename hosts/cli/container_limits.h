// What a container can store, checked before any frame is drawn.
#pragma once
#include "cli/hosting_names.h"
#include "cli/output_target.h"

namespace strobane_cli {

// QuickTime counts a second's frames in one byte (its timecode track).
constexpr int kMovMaxFramesPerSecond = 255;

// Throws UsageError naming the limit when 'format' cannot go into 'target'.
void RefuseContainerLimits(const OutputTarget& target, const LeaderFormat& format, const char* subcommand);

}  // namespace strobane_cli
