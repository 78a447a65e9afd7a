// The strobane command: parse, run one subcommand, map the outcome to an
// exit code and a one-line message.
#include <cstdio>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "cli/cli_error.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/output_checks.h"
#include "cli/progress_bar.h"

using namespace strobane_cli;

namespace {

int Run(const Command& command) {
  CheckOutputPaths(command);
  switch (command.kind) {
    case CommandKind::kHelp: std::fputs(command.helpText.c_str(), stdout); return kExitSuccess;
    case CommandKind::kVersion: std::puts("strobane " STROBANE_VERSION); return kExitSuccess;
    case CommandKind::kRender: return RunRender(command);
    case CommandKind::kStill: return RunStill(command);
    case CommandKind::kInfo: return RunInfo(command);
    case CommandKind::kSetup: return RunSetup(command);
    case CommandKind::kClip: return RunClip(command);
    case CommandKind::kHead: return RunHead(command);
    case CommandKind::kTail: return RunTail(command);
  }
  return kExitFailure;
}

const char* SubcommandName(CommandKind kind) {
  switch (kind) {
    case CommandKind::kRender: return "render";
    case CommandKind::kStill: return "still";
    case CommandKind::kInfo: return "info";
    case CommandKind::kSetup: return "setup";
    case CommandKind::kClip: return "clip";
    case CommandKind::kHead: return "head";
    case CommandKind::kTail: return "tail";
    case CommandKind::kHelp:
    case CommandKind::kVersion: break;
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The command reports FFmpeg's errors in its own one-line messages.
  av_log_set_level(AV_LOG_QUIET);
  // The subcommand under way, whose --help a usage error points to.
  std::string running;
  try {
    const Command command = ParseCommandLine(args);
    running = SubcommandName(command.kind);
    return Run(command);
  } catch (const UsageError& error) {
    std::fprintf(stderr, "strobane: %s\n", error.what());
    const std::string& command = error.command().empty() ? running : error.command();
    const std::string help = command.empty() ? "strobane --help" : "strobane " + command + " --help";
    std::fprintf(stderr, "Try '%s' for more information.\n", help.c_str());
    return kExitUsage;
  } catch (const DialogCancelled&) {
    std::fprintf(stderr, "strobane: setup dialog cancelled; nothing %s\n", running == "setup" ? "written" : "rendered");
    return kExitCancelled;
  } catch (const Interrupted& interrupted) {
    // On a terminal the message starts on a line of its own, after the
    // echoed ^C; elsewhere it is one line like every other message.
    if (StandardErrorIsTerminal()) std::fputc('\n', stderr);
    std::fprintf(stderr, "strobane: interrupted; nothing written\n");
    return kExitSignalBase + interrupted.signal();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "strobane: %s\n", error.what());
    return kExitFailure;
  }
}
