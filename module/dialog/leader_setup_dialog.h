// The setup dialog: edits the clip's settings record in place through five
// colour swatches and three cue-blip check boxes, with a live preview, and
// leaves the run's result in the caller's byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "abi/frame_services.h"
#include "abi/host_records.h"
#include "inkwell/inkwell.h"
#include "toolkit/controls.h"
#include "toolkit/dialog_view.h"
#include "toolkit/messages.h"
#include "toolkit/ui_loom.h"

namespace strobane {

// Pixel memory from the memory recycler, with the size it gave.
struct PreviewBuffer {
  void* memory = nullptr;
  size_t size = 0;
};

class LeaderSetupDialog : public moxloom::UI_Loom {
 public:
  LeaderSetupDialog(const FrameServices& services, const std::u16string& baseName,
                    moxui::inkwell::SupplierInterface* supplier, moxui::UI_Node* parent, LeaderSettings* settings,
                    uint8_t* cancelled);
  LeaderSetupDialog(const LeaderSetupDialog&) = delete;
  LeaderSetupDialog& operator=(const LeaderSetupDialog&) = delete;
  ~LeaderSetupDialog() override;

  void BindControls() override;
  void InstallPostClosedHandler() override;

  void OnOkButton(moxui::UI_ControlChangedMessage* message);
  void OnCancelButton(moxui::UI_ControlChangedMessage* message);
  bool OnPostClosed(const moxui::UI_DialogViewContainer::Response& response);
  void SupplyPreviewPicture(moxui::UI_PictureSupplyMessage* message);

  // Draws the leader's frame at 7.6 s from the record into previewPicture,
  // at the preview control's size.
  void RefreshPreview();

 private:
  // The control under that identifier as the wanted kind; null when there is
  // none; another kind raises the toolkit's invalid-conversion error.
  template <class Control>
  moxui::CountedRef<Control> LookupControl(const std::string& identifier) const;
  void CloseView();

  FrameServices services;
  LeaderSettings* settings;
  uint8_t* cancelled;
  moxui::CountedRef<moxui::UI_Button> okButton;
  moxui::CountedRef<moxui::UI_Button> cancelButton;
  moxui::CountedRef<moxui::UI_Swatch> wipeSwatch;
  moxui::CountedRef<moxui::UI_Swatch> backgroundSwatch;
  moxui::CountedRef<moxui::UI_Swatch> lineSwatch;
  moxui::CountedRef<moxui::UI_Swatch> targetSwatch;
  moxui::CountedRef<moxui::UI_Swatch> numeralSwatch;
  moxui::CountedRef<moxui::UI_Checkbox> cueBlipOnOutBox;
  moxui::CountedRef<moxui::UI_Checkbox> cueBlipOn2Box;
  moxui::CountedRef<moxui::UI_Checkbox> cueBlipAllBox;
  moxui::CountedRef<moxui::UI_StaticImage> previewControl;
  PreviewBuffer previewBuffer;
  moxui::inkwell::BufferImageP previewPicture;
};

}  // namespace strobane
