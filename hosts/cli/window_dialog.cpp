#include "cli/window_dialog.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "abi/host_records.h"
#include "abi/selectors.h"
#include "cli/cli_error.h"
#include "frames/host_suites.h"

namespace strobane_cli {
using strobane_host_common::DefaultModulePath;
using strobane_host_common::EntryFunction;

namespace {

constexpr const char* kWindowLibrary = "libstrobane_toolkit_gtk.so";

using OpenDriverFunction = bool (*)(std::shared_ptr<moxui::DialogDriver>*, std::string*);

// Beside the module: in the build's folder, or where the module is installed.
std::string WindowLibraryPath() {
  const std::filesystem::path module = DefaultModulePath();
  if (!module.has_parent_path()) return kWindowLibrary;
  return (module.parent_path() / kWindowLibrary).string();
}

}  // namespace

std::shared_ptr<moxui::DialogDriver> OpenWindowDialogDriver() {
  const std::string path = WindowLibraryPath();
  // Kept loaded for the rest of the process: a window toolkit cannot be
  // unloaded once it has connected to a display.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (library == nullptr) {
    const char* reason = dlerror();
    throw Failure("cannot load the window library '" + path + "': " + (reason ? reason : "unknown error"));
  }
  const auto open = reinterpret_cast<OpenDriverFunction>(dlsym(library, "StrobaneOpenWindowDriver"));
  if (open == nullptr) throw Failure("the window library '" + path + "' opens no dialog driver");
  std::shared_ptr<moxui::DialogDriver> driver;
  std::string message;
  if (!open(&driver, &message) || !driver) throw Failure(message.empty() ? "cannot open a window" : message);
  return driver;
}

void RunSetupDialogOver(EntryFunction entry, LeaderSettings& settings, std::shared_ptr<moxui::DialogDriver> driver) {
  // The dialog edits the record in place; a cancelled run puts it back.
  const LeaderSettings before = settings;
  SettingsDialogRecord record{};
  record.settings = &settings;
  int32_t result = resultOK;
  {
    const moxui::ScopedDialogDriver window(std::move(driver));
    result = entry(selSetupDialog, tpixHostStdParams(), 0, &record);
  }
  if (result == resultCancelled) {
    settings = before;
    throw DialogCancelled();
  }
  if (result != resultOK)
    throw Failure("the setup dialog failed (selector 38 answered " + std::to_string(result) + ")");
}

}  // namespace strobane_cli
