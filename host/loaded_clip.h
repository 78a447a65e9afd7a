// The module and one clip made from a command's options: the stored
// settings file (if any), the module's defaults, then the user's changes.
#pragma once
#include <memory>

#include "hosting/clip_session.h"
#include "host/command_line.h"
#include "hosting/module_library.h"

namespace strobane_cli {

struct LoadedClip {
  std::unique_ptr<ModuleLibrary> module;   // first: outlives the session
  std::unique_ptr<ClipSession> session;
};

// Also writes --save-settings. Throws Failure.
LoadedClip LoadClip(const Command& command);

}  // namespace strobane_cli
