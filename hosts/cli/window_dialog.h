// The setup dialog in a real window: the toolkit's window backend is loaded
// only when a command asks for the dialog, so batch runs never load a
// window toolkit.
#pragma once
#include <memory>

#include "abi/leader_settings.h"
#include "cli/hosting_names.h"
#include "common/module_library.h"
#include "toolkit/dialog_driver.h"

namespace strobane_cli {

// Loads the window backend beside the executable and connects to the
// display. Throws Failure (one line naming DISPLAY when there is no display).
std::shared_ptr<moxui::DialogDriver> OpenWindowDialogDriver();

// Shows the module's setup dialog over 'settings' (an initialised record)
// with 'driver'. OK leaves the user's choices in 'settings'; Cancel throws
// DialogCancelled and leaves 'settings' as it was.
void RunSetupDialogOver(strobane_host_common::EntryFunction entry, LeaderSettings& settings,
                        std::shared_ptr<moxui::DialogDriver> driver);

}  // namespace strobane_cli
