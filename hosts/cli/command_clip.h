// The clip a command's options make: the stored settings file (if any) as
// the module reads it, then the user's changes and, with --dialog, the
// setup dialog over them; served by the shared clip server.
#pragma once
#include <memory>
#include <string>

#include "cli/command_line.h"
#include "common/clip_session.h"

namespace strobane_cli {

struct CommandClip {
  std::string modulePath;                                            // the module that made it
  std::shared_ptr<const strobane_host_common::ClipSession> session;  // keeps that module loaded
};

// Throws Failure, or DialogCancelled when the user cancels the dialog.
CommandClip OpenCommandClip(const Command& command);

}  // namespace strobane_cli
