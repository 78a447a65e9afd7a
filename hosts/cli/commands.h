// The subcommands. Each returns the exit code or throws UsageError,
// Failure or Interrupted.
#pragma once
#include "cli/command_line.h"

namespace strobane_cli {

int RunRender(const Command& command);
int RunStill(const Command& command);
int RunInfo(const Command& command);
int RunSetup(const Command& command);
int RunClip(const Command& command);
int RunHead(const Command& command);
int RunTail(const Command& command);

}  // namespace strobane_cli
