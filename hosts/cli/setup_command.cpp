// strobane setup: the setup dialog in a window over the settings in effect;
// OK writes the record to --save-settings.
#include "cli/cli_error.h"
#include "cli/command_clip.h"
#include "cli/commands.h"
#include "cli/settings_file.h"

namespace strobane_cli {

int RunSetup(const Command& command) {
  // Loading the clip opens the dialog; a cancelled dialog raises there,
  // before the record is written.
  const CommandClip clip = OpenCommandClip(command);
  SaveSettingsChoice(command.settings, clip.session->settings());
  return kExitSuccess;
}

}  // namespace strobane_cli
