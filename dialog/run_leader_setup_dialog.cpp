/*
 * Fetches a layout script stored in this module by name and type, then has a LeaderSetupDialog
 * parse it, with the settings and the cancelled flag handed to that dialog. The dialog object
 * lasts only for the call.
 */
#include "dialog/run_leader_setup_dialog.h"

#include <sstream>

#include "core/module_binary.h"
#include "core/text_conversion.h"
#include "dialog/leader_setup_dialog.h"
#include "gdi/win32.h"

namespace {

constexpr char kLayoutName[] = "LeaderSetup";
constexpr char kLayoutType[] = "loom";

// Set up when the module loads.
const std::u16string kLeaderSetupName = moxcore::utility::AsciiToUTF16(kLayoutName, sizeof(kLayoutName) - 1);

HMODULE ThisModuleHandle() {
  HMODULE module = nullptr;
  // The address of a function here picks out the module holding this code, which need not be the
  // process's executable. The reference count is unchanged, so no FreeLibrary is owed.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisModuleHandle), &module);
  return module;
}

}  // namespace

std::vector<uint8_t> LoadLayoutScript(const std::u16string& name) {
  std::vector<uint8_t> bytes;
  const std::u16string type = moxcore::utility::AsciiToUTF16(kLayoutType, sizeof(kLayoutType) - 1);
  moxcore::utility::GetBinaryFromModule(ThisModuleHandle(), name, type, bytes);
  return bytes;
}

void RunLeaderSetupDialog(const HostStdParams* hostParams, LeaderSettings* settings,
                          moxui::inkwell::SupplierInterface* supplier, moxui::UI_Node* parent, uint8_t* cancelled) {
  const std::vector<uint8_t> script = LoadLayoutScript(kLeaderSetupName);
  // Without a script no dialog is built, and settings and cancelled keep the caller's values.
  if (script.empty()) return;
  std::stringstream stream(std::string(script.begin(), script.end()));
  LeaderSetupDialog dialog(hostParams, kLeaderSetupName, supplier, parent, settings, cancelled);
  dialog.ParseLoomScript(stream, false);
}
