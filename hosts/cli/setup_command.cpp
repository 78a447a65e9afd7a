// strobane setup: the setup dialog in a window over the settings in effect;
// OK writes the record to --save-settings.
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/loaded_clip.h"

namespace strobane_cli {

int RunSetup(const Command& command) {
  // Loading the clip opens the dialog; a cancelled dialog raises there,
  // before the record is written.
  const LoadedClip clip = LoadClip(command);
  SaveSettingsChoice(command, clip);
  return kExitSuccess;
}

}  // namespace strobane_cli
