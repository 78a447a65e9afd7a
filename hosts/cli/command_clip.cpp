#include "cli/command_clip.h"

#include "cli/settings_file.h"
#include "cli/window_dialog.h"
#include "common/clip_server.h"

namespace strobane_cli {
using strobane_host_common::ClipServer;
using strobane_host_common::DefaultModulePath;
using strobane_host_common::EntryFunction;

CommandClip OpenCommandClip(const Command& command) {
  // A stored record is handed to the module as a host hands it the one kept
  // with the clip; a new clip starts from zeros, which the module fills.
  LeaderSettings stored{};
  if (command.settings.loadFrom) stored = LoadSettingsFile(*command.settings.loadFrom);
  // No window, no work: the display is checked before anything is loaded.
  std::shared_ptr<moxui::DialogDriver> window;
  if (command.dialog) window = OpenWindowDialogDriver();
  const ClipServer server(command.modulePath.empty() ? DefaultModulePath() : command.modulePath);
  return {server.ModulePath(),
          server.Open(command.format, command.clock, stored, [&](EntryFunction entry, LeaderSettings& settings) {
            ApplySettingsChoice(command.settings, settings);
            // The dialog opens over the settings in effect.
            if (window) RunSetupDialogOver(entry, settings, window);
          })};
}

}  // namespace strobane_cli
