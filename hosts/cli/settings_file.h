// The 24-byte settings record as a file, byte for byte as a host stores it.
#pragma once
#include <string>

#include "abi/leader_settings.h"
#include "cli/command_line.h"

namespace strobane_cli {

// Throws Failure when the file cannot be read or is not 24 bytes.
LeaderSettings LoadSettingsFile(const std::string& path);
// Written beside the name and renamed into place, or into a FIFO or a device.
void SaveSettingsFile(const std::string& path, const LeaderSettings& settings);
// The user's colours and switches over the record.
void ApplySettingsChoice(const SettingsChoice& choice, LeaderSettings& settings);
// Writes the record to --save-settings, if given. A command calls it once
// its own checks have passed, so that a refused command leaves no settings
// file behind.
void SaveSettingsChoice(const SettingsChoice& choice, const LeaderSettings& settings);

}  // namespace strobane_cli
