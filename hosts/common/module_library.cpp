/*
 * Loads the module and looks up its entry function, holding the library open for as long as the
 * object lives. The path functions only choose a file name; they load nothing.
 */
#include "common/module_library.h"

#include <dlfcn.h>

#include <filesystem>

#include "common/hosting_failure.h"

namespace strobane_host_common {

ModuleLibrary::ModuleLibrary(const std::string& path) : path_(path) {
  // A bare name would make dlopen search the library path; the user named a file.
  const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  // RTLD_NOW resolves the module's undefined symbols here, so a missing function fails the load
  // instead of a later call.
  handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* reason = dlerror();
    throw Failure("cannot load module '" + path + "': " + (reason ? reason : "unknown error"));
  }
  entry_ = reinterpret_cast<EntryFunction>(dlsym(handle_, "xImportEntry"));
  if (entry_ == nullptr) {
    // A constructor that throws never runs its destructor, so the handle is closed by hand.
    dlclose(handle_);
    throw Failure("module '" + path + "' has no xImportEntry");
  }
}

// Pointers from entry() dangle after this, so whatever calls through them must be gone first.
ModuleLibrary::~ModuleLibrary() { dlclose(handle_); }

std::string DefaultModulePath() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return InstalledModulePath();
  const std::filesystem::path beside = self.parent_path() / "libstrobane.so";
#ifdef STROBANE_MODULE_DIR_FROM_BIN
  // Installed: the command in BINDIR, the module in LIBDIR/strobane.
  if (!std::filesystem::exists(beside, error)) {
    const std::filesystem::path installed =
        (self.parent_path() / STROBANE_MODULE_DIR_FROM_BIN / "libstrobane.so").lexically_normal();
    if (std::filesystem::exists(installed, error)) return installed.string();
  }
#endif
  // Returned even when no file is there, so the caller still has to handle a failed load.
  return beside.string();
}

std::string InstalledModulePath() {
#ifdef STROBANE_INSTALLED_MODULE_DIR
  return STROBANE_INSTALLED_MODULE_DIR "/libstrobane.so";
#else
  return "libstrobane.so";
#endif
}

}  // namespace strobane_host_common
