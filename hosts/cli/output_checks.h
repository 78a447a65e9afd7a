// Every name a command is to write, looked at before any work is done (the
// module loaded, a frame drawn): each must be a name the command may write.
#pragma once
#include "cli/command_line.h"

namespace strobane_cli {

// Throws Failure naming the path and its kind for the first that is not:
// a folder, a block device, a socket; a FIFO or a device for a format that
// cannot be streamed; a frame of a PNG sequence that is not a regular file.
void CheckOutputPaths(const Command& command);

}  // namespace strobane_cli
