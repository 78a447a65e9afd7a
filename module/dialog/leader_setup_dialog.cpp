/*
 * Connects the controls of a loom layout to a settings record and a result byte that both belong
 * to the caller. BindControls looks up each control, loads it with the record's current value and
 * then registers its handler. The handlers refer straight into the record, so there is no working
 * copy to put back on cancel. OK, Cancel and the post-closed callback all report through the same
 * byte. Handlers are bound to this object or to its fields, so they may run only while the dialog
 * lives, and the record and the byte must outlive it.
 */
#include "dialog/leader_setup_dialog.h"

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>

#include "core/memory_recycler.h"
#include "core/throw_error.h"
#include "dialog/control_bindings.h"

namespace strobane {

namespace {

using boost::placeholders::_1;
using moxui::CountedRef;
using moxui::MessageFunctionAdapter;
using moxui::UI_ControlChangedMessage;
using moxui::UI_DialogViewContainer;

constexpr int32_t kTypeErrorLevel = 1;
constexpr const char* kTypeErrorKey = "$$$/moxcore/utility/Error/InvalidTypeConversion=Invalid type conversion.";
constexpr int32_t kTypeErrorArea = 105;
constexpr int32_t kTypeErrorCode = 21;

// ShowLeaderSetupDialog starts its byte at 0 and takes any nonzero value as cancelled, so accepted
// has to stay 0.
constexpr uint8_t kResultAccepted = 0;
constexpr uint8_t kResultCancelled = 1;

// Wraps a handler in the message adapter and puts the result under shared ownership, which is the
// form passed to NotifyWhenChanged.
template <class Handler>
moxui::ChangeFunctionPtr ChangeFunction(Handler handler) {
  return boost::make_shared<moxui::ChangeFunction>(MessageFunctionAdapter<UI_ControlChangedMessage>(handler));
}

}  // namespace

// The services are copied, while the settings and cancelled pointers are kept as given and not
// owned. The control fields stay null until BindControls runs, and RefreshPreview does nothing
// while previewControl is null.
LeaderSetupDialog::LeaderSetupDialog(const FrameServices& services, const std::u16string& baseName,
                                     moxui::inkwell::SupplierInterface* supplier, moxui::UI_Node* parent,
                                     LeaderSettings* settings, uint8_t* cancelled)
    : UI_Loom(baseName, supplier, parent), services(services), settings(settings), cancelled(cancelled) {}

LeaderSetupDialog::~LeaderSetupDialog() {
  // The image refers to the memory, so it goes first.
  previewPicture.reset();
  // The size handed back is the one the recycler reported for the block, which can be larger than
  // the picture needed.
  moxcore::utility::MemoryRecycler::Recycle(previewBuffer.memory, previewBuffer.size);
  previewBuffer = PreviewBuffer{};
  previewControl.reset();
  cueBlipAllBox.reset();
  cueBlipOn2Box.reset();
  cueBlipOnOutBox.reset();
  numeralSwatch.reset();
  targetSwatch.reset();
  lineSwatch.reset();
  backgroundSwatch.reset();
  wipeSwatch.reset();
  cancelButton.reset();
  okButton.reset();
}

template <class Control>
CountedRef<Control> LeaderSetupDialog::LookupControl(const std::string& identifier) const {
  // This reference lasts until the return value is built, so the raw pointer from the cast below
  // still has an owner when Share is called.
  const CountedRef<moxui::UI_Node> node = GetUINodePtr(identifier, true);
  if (!node) return {};
  auto* control = dynamic_cast<Control*>(node.get());
  if (control == nullptr) {
    const moxcore::config::ReplacementValue none;
    moxcore::config::ThrowError(kTypeErrorLevel, kTypeErrorKey, kTypeErrorArea, kTypeErrorCode, true, none, none, none,
                                none);
  }
  return CountedRef<Control>::Share(control);
}

void LeaderSetupDialog::BindControls() {
  // A row ties a layout identifier to a dialog field and to a colour in the record. Pointers to
  // members name no particular object, so one static table serves every dialog. A further swatch
  // needs a row here and a member in both classes.
  struct SwatchBinding {
    const char* identifier;
    CountedRef<moxui::UI_Swatch> LeaderSetupDialog::*field;
    uint32_t LeaderSettings::*colour;
    const char* promptKey;
  };
  static const SwatchBinding kSwatches[] = {
      {"wipeSwatch", &LeaderSetupDialog::wipeSwatch, &LeaderSettings::wipeColour,
       "$$$/Corvane/Importers/Tallyreel/SelectWipeColor=Select a Wipe Color:"},
      {"backgroundSwatch", &LeaderSetupDialog::backgroundSwatch, &LeaderSettings::backgroundColour,
       "$$$/Corvane/Importers/Tallyreel/SelectBackgroundColor=Select a Background Color:"},
      {"lineSwatch", &LeaderSetupDialog::lineSwatch, &LeaderSettings::lineColour,
       "$$$/Corvane/Importers/Tallyreel/SelectLineColor=Select a Line Color:"},
      {"targetSwatch", &LeaderSetupDialog::targetSwatch, &LeaderSettings::targetColour,
       "$$$/Corvane/Importers/Tallyreel/SelectTargetColor=Select a Target Color:"},
      {"numeralSwatch", &LeaderSetupDialog::numeralSwatch, &LeaderSettings::numeralColour,
       "$$$/Corvane/Importers/Tallyreel/SelectNumeralColor=Select a Numeral Color:"},
  };
  struct CheckboxBinding {
    const char* identifier;
    CountedRef<moxui::UI_Checkbox> LeaderSetupDialog::*field;
    uint8_t LeaderSettings::*flag;
  };
  static const CheckboxBinding kCheckboxes[] = {
      {"cuebliponout", &LeaderSetupDialog::cueBlipOnOutBox, &LeaderSettings::cueBlipOnOut},
      {"cueblipon2", &LeaderSetupDialog::cueBlipOn2Box, &LeaderSettings::cueBlipOn2},
      {"cueblipall", &LeaderSetupDialog::cueBlipAllBox, &LeaderSettings::cueBlipAtAllSeconds},
  };

  // A control missing from the layout is simply left unbound.
  cancelButton = LookupControl<moxui::UI_Button>("cancelButton");
  if (cancelButton)
    cancelButton->NotifyWhenChanged(ChangeFunction(boost::bind(&LeaderSetupDialog::OnCancelButton, this, _1)));
  okButton = LookupControl<moxui::UI_Button>("okButton");
  if (okButton) okButton->NotifyWhenChanged(ChangeFunction(boost::bind(&LeaderSetupDialog::OnOkButton, this, _1)));

  for (const SwatchBinding& binding : kSwatches) {
    CountedRef<moxui::UI_Swatch>& swatch = this->*binding.field;
    swatch = LookupControl<moxui::UI_Swatch>(binding.identifier);
    if (!swatch) continue;
    // Names the colour by record and member, so the handler works on the caller's record and not
    // on a copy of the value.
    const ColourWordRef colour{settings, binding.colour};
    // The value is set before the handler is registered, so loading the record's colour cannot
    // call that handler.
    swatch->SetValue(SwatchColour(colour.Get()));
    // boost::bind copies its arguments. boost::ref makes the handler see the dialog's own swatch
    // field, and the lambda lets it redraw the preview through this dialog.
    swatch->NotifyWhenChanged(
        ChangeFunction(boost::bind(&OnSwatchChanged, _1, colour, std::string(binding.promptKey), boost::ref(swatch),
                                   std::function<void()>([this] { RefreshPreview(); }))));
  }

  for (const CheckboxBinding& binding : kCheckboxes) {
    CountedRef<moxui::UI_Checkbox>& box = this->*binding.field;
    box = LookupControl<moxui::UI_Checkbox>(binding.identifier);
    if (!box) continue;
    // A reference into the record. Without boost::ref below, bind would store its own copy of the
    // byte and a change would never reach the settings.
    uint8_t& flag = settings->*binding.flag;
    // Any nonzero flag shows as checked, so a stored 2 looks the same as 1.
    box->SetValue(flag != 0 ? moxui::kCheckboxChecked : moxui::kCheckboxUnchecked);
    // Unlike the swatches, the check boxes are given no refresh callback.
    box->NotifyWhenChanged(ChangeFunction(boost::bind(&OnCheckboxChanged, _1, boost::ref(box), boost::ref(flag))));
  }

  previewControl = LookupControl<moxui::UI_StaticImage>("previewimage");
  if (previewControl) {
    previewControl->SetImageSupplyFunction(
        boost::make_shared<moxui::PictureFunction>(MessageFunctionAdapter<moxui::UI_PictureSupplyMessage>(
            boost::bind(&LeaderSetupDialog::SupplyPreviewPicture, this, _1))));
  }

  // Has to follow the lookup of previewControl, because RefreshPreview returns at once without it.
  // This call draws the first picture from the record as it was passed in.
  RefreshPreview();
}

void LeaderSetupDialog::InstallPostClosedHandler() {
  const moxui::PostClosedFunctionPtr function =
      boost::make_shared<moxui::PostClosedFunction>(boost::bind(&LeaderSetupDialog::OnPostClosed, this, _1));
  CountedRef<moxui::UI_Dialog> view = GetView();
  // The cast gives null both when there is no view and when the view is of another kind. No
  // handler is installed then, and only the two buttons write the result byte.
  auto* loomDialog = dynamic_cast<moxui::UI_LoomDialog*>(view.get());
  view.reset();
  if (loomDialog != nullptr) loomDialog->SetOnHandlePostClosedFnx(function);
}

void LeaderSetupDialog::CloseView() {
  if (const CountedRef<moxui::UI_Dialog> view = GetView()) view->Close();
}

void LeaderSetupDialog::OnOkButton(UI_ControlChangedMessage*) {
  *cancelled = kResultAccepted;
  // The byte is written before the close, so anything that runs while the view closes already
  // finds the result there.
  CloseView();
}

void LeaderSetupDialog::OnCancelButton(UI_ControlChangedMessage*) {
  *cancelled = kResultCancelled;
  CloseView();
}

// Covers dialogs that end without either button handler having run. It repeats the same two
// values, so a button followed by its matching response leaves the byte unchanged.
bool LeaderSetupDialog::OnPostClosed(const UI_DialogViewContainer::Response& response) {
  if (response == UI_DialogViewContainer::kResponseCancelled) {
    *cancelled = kResultCancelled;
    return false;
  }
  if (response == UI_DialogViewContainer::kResponseAccepted) {
    *cancelled = kResultAccepted;
    return true;
  }
  // Any other response leaves the byte as it was, which is 0, or accepted, when the caller started
  // it at 0 and no button was pressed.
  return false;
}

void LeaderSetupDialog::SupplyPreviewPicture(moxui::UI_PictureSupplyMessage* message) {
  // The pointer is null while no picture exists, for example after a refresh that could not get
  // memory. The dialog's own holder is replaced at the next refresh.
  message->SetImage(previewPicture.get());
}

}  // namespace strobane
