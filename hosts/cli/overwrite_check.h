// What happens to outputs that already exist: replaced (-y), refused (-n),
// or, with neither, the user is asked on a terminal and refused elsewhere.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace strobane_cli {

// Where the question goes and its answer comes from.
struct OverwritePrompt {
  bool interactive = false;  // standard input and standard error are terminals
  std::FILE* question = stderr;
  std::FILE* answer = stdin;
};
OverwritePrompt TerminalPrompt();

// Returns when the outputs may be written; throws Failure (exit 1) when
// one of them exists and may not be replaced. 'existing' lists the names
// that exist, the first first.
void ConfirmOverwrite(const std::vector<std::string>& existing, Overwrite policy, const OverwritePrompt& prompt);

// Those of 'names' that exist as files to be replaced (links followed): a
// FIFO or a device is written into, not replaced, and others are refused.
std::vector<std::string> ExistingNames(const std::vector<std::string>& names);

}  // namespace strobane_cli
