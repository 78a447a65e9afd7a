/*
 * Loads the layout script from the module's resources and hands it to a dialog object that lives
 * for just one run. The script is read first, so a missing layout ends the run before any dialog
 * is built.
 */
#include "dialog/run_leader_setup_dialog.h"

#include <sstream>

#include "core/module_binary.h"
#include "core/text_conversion.h"
#include "dialog/leader_setup_dialog.h"

namespace strobane {

namespace {

// The same name serves as the resource name and as the dialog's base name.
constexpr char kLayoutName[] = "LeaderSetup";
constexpr char kLayoutType[] = "loom";

// Set up when the module loads.
const std::u16string kLeaderSetupName = moxcore::utility::AsciiToUTF16(kLayoutName, sizeof(kLayoutName) - 1);

}  // namespace

std::vector<uint8_t> LoadLayoutScript(HMODULE module, const std::u16string& name) {
  std::vector<uint8_t> bytes;
  // sizeof counts the closing zero of the array, so one is taken off: "loom" occupies 5 bytes and
  // 4 are converted.
  const std::u16string type = moxcore::utility::AsciiToUTF16(kLayoutType, sizeof(kLayoutType) - 1);
  moxcore::utility::GetBinaryFromModule(module, name, type, bytes);
  return bytes;
}

void RunLeaderSetupDialog(const FrameServices& services, LeaderSettings* settings,
                          moxui::inkwell::SupplierInterface* supplier, moxui::UI_Node* parent, uint8_t* cancelled) {
  const std::vector<uint8_t> script = LoadLayoutScript(services.module, kLeaderSetupName);
  // The result byte is not touched here, so a caller that set it to 0 sees the run as accepted.
  if (script.empty()) return;
  std::stringstream stream(std::string(script.begin(), script.end()));
  // Declared after the stream, so the dialog is destroyed first and the stream is there for its
  // whole life.
  LeaderSetupDialog dialog(services, kLeaderSetupName, supplier, parent, settings, cancelled);
  dialog.ParseLoomScript(stream, false);
}

}  // namespace strobane
