#include "dialog/show_leader_setup_dialog.h"

#include "abi/selectors.h"
#include "dialog/run_leader_setup_dialog.h"
#include "toolkit/application.h"

namespace strobane {

int32_t ShowLeaderSetupDialog(const FrameServices& services, LeaderSettings* settings) {
  return ShowLeaderSetupDialog(services, settings,
                               std::unique_ptr<moxui::inkwell::SupplierInterface>(moxui::inkwell::NewOSSupplier()));
}

int32_t ShowLeaderSetupDialog(const FrameServices& services, LeaderSettings* settings,
                              std::unique_ptr<moxui::inkwell::SupplierInterface> supplier) {
  // The host keeps the parent alive while the dialog runs; the counted
  // reference is dropped at once.
  moxui::UI_Node* parent = Brindle::Application::Instance().GetMainFrame()->GetDialogParentNode().get();
  uint8_t cancelled = 0;
  RunLeaderSetupDialog(services, settings, supplier.get(), parent, &cancelled);
  return cancelled != 0 ? resultCancelled : resultOK;
}

}  // namespace strobane
