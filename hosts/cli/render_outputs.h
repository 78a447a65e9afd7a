// What render, head and tail share about their output: its kind from the
// options, the names it would write over or remove, its memory plan and
// its writer.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/hosting_names.h"
#include "cli/media_writer.h"
#include "cli/memory_plan.h"
#include "cli/output_target.h"

namespace strobane_cli {

// The output the options name; 'subcommand' names the command in errors.
OutputTarget TargetOf(const Command& command, const char* subcommand);

// The names the render would write over or remove.
std::vector<std::string> OutputNames(const OutputTarget& target, int64_t frames);

// The memory plan of the options for 'target': the budget asked or the
// machine's default, the cores, the .mov encoder and the scan.
MemoryPlan PlanOutputMemory(const Command& command, const OutputTarget& target);

// The writer of 'target', its encoders and their threads as 'plan' has them.
std::unique_ptr<MediaWriter> OpenWriter(const OutputTarget& target, const LeaderFormat& format, const MemoryPlan& plan,
                                        const Command& command, const std::string& firstTimecode);

}  // namespace strobane_cli
