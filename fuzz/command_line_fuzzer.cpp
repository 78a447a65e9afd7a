// The command-line parser on arbitrary arguments (the input split at NUL
// bytes): it answers with a command or a usage error, nothing else. (Output
// names are judged later, when the output is opened.)
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/cli_error.h"
#include "cli/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back().push_back(static_cast<char>(data[i]));
    }
  }
  strobane_cli::Command command;
  try {
    command = strobane_cli::ParseCommandLine(args);
  } catch (const strobane_cli::UsageError&) {
    return 0;
  }
  if (command.kind == strobane_cli::CommandKind::kHelp && command.helpText.empty()) std::abort();
  return 0;
}
