#include "cli/loaded_clip.h"

#include "cli/settings_file.h"
#include "cli/window_dialog.h"

namespace strobane_cli {

LoadedClip LoadClip(const Command& command) {
  // A stored record is handed to the module as a host hands it the one kept
  // with the clip; a new clip starts from zeros, which the module fills.
  LeaderSettings stored{};
  if (command.settings.loadFrom) stored = LoadSettingsFile(*command.settings.loadFrom);
  // No window, no work: the display is checked before anything is loaded.
  std::shared_ptr<moxui::DialogDriver> window;
  if (command.dialog) window = OpenWindowDialogDriver();
  LoadedClip clip;
  clip.module = std::make_unique<ModuleLibrary>(command.modulePath.empty() ? DefaultModulePath() : command.modulePath);
  const EntryFunction entry = clip.module->entry();
  clip.session =
      std::make_unique<ClipSession>(entry, command.format, command.clock, stored, [&](LeaderSettings& settings) {
        ApplySettingsChoice(command.settings, settings);
        // The dialog opens over the settings in effect.
        if (window) RunSetupDialogOver(entry, settings, window);
      });
  return clip;
}

void SaveSettingsChoice(const Command& command, const LoadedClip& clip) {
  if (command.settings.saveTo) SaveSettingsFile(*command.settings.saveTo, clip.session->settings());
}

}  // namespace strobane_cli
