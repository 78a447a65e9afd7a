// The module and one clip made from a command's options: the stored
// settings file (if any), the module's defaults, then the user's changes.
#pragma once
#include <memory>

#include "cli/command_line.h"
#include "common/clip_session.h"
#include "common/module_library.h"

namespace strobane_cli {

struct LoadedClip {
  std::unique_ptr<ModuleLibrary> module;  // first: outlives the session
  std::unique_ptr<ClipSession> session;
};

// Throws Failure.
LoadedClip LoadClip(const Command& command);

// Writes --save-settings, if given. A command calls it once its own checks
// have passed, so that a refused command leaves no settings file behind.
void SaveSettingsChoice(const Command& command, const LoadedClip& clip);

}  // namespace strobane_cli
