// The command line: subcommand, its options and its help text.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/leader_format.h"

namespace strobane_cli {

// What the user asked to change in the settings record, over the module's
// defaults and an optional stored record.
struct SettingsChoice {
  std::optional<std::string> loadFrom;
  std::optional<std::string> saveTo;
  std::optional<uint32_t> wipe, background, line, target, numeral;
  std::optional<bool> cueBlipOnOut, cueBlipOn2, cueBlipAtAllSeconds;
};

enum class CommandKind { kHelp, kVersion, kRender, kStill, kInfo, kSetup };

struct Command {
  CommandKind kind = CommandKind::kHelp;
  std::string helpText;  // for kHelp: what to print
  std::string modulePath;  // empty: beside the executable
  LeaderFormat format;
  SettingsChoice settings;
  std::string output;
  int threads = 0;  // 0: every core
  bool quiet = false;
  bool dialog = false;  // the setup dialog in a window before the work
  std::optional<ExactTime> stillTime;
  std::optional<int64_t> stillFrame;
};

// argv without the program name. Throws UsageError.
Command ParseCommandLine(const std::vector<std::string>& args);

}  // namespace strobane_cli
