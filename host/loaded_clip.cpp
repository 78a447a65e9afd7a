#include "host/loaded_clip.h"

#include "host/settings_file.h"

namespace strobane_cli {

LoadedClip LoadClip(const Command& command) {
  // A stored record is handed to the module as a host hands it the one kept
  // with the clip; a new clip starts from zeros, which the module fills.
  LeaderSettings stored{};
  if (command.settings.loadFrom) stored = LoadSettingsFile(*command.settings.loadFrom);
  LoadedClip clip;
  clip.module = std::make_unique<ModuleLibrary>(command.modulePath.empty() ? DefaultModulePath() : command.modulePath);
  clip.session = std::make_unique<ClipSession>(clip.module->entry(), command.format, command.clock, stored,
                                               [&](LeaderSettings& settings) { ApplySettingsChoice(command.settings, settings); });
  if (command.settings.saveTo) SaveSettingsFile(*command.settings.saveTo, clip.session->settings());
  return clip;
}

}  // namespace strobane_cli
