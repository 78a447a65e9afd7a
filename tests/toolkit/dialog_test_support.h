// A small dialog built on the layout engine, recording what its handlers see.
#pragma once
#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/text_conversion.h"
#include "toolkit/color_picker.h"
#include "toolkit/dialog_view.h"
#include "toolkit/ui_loom.h"

namespace toolkit_test {

// The picture's 80 x 40 minimum is what the painter test asserts and samples, so change them
// together. The accept and cancel buttons have no id here; they come with mox_ok_cancel_row and
// are looked up as okButton and cancelButton.
constexpr const char* kSmallDialogScript = R"(# a small dialog
layout Small { view mox_dialog { id = "Small" title = "$$$/Test/Small=Small Dialog" spacing = 10
  row { horizontalSpacing = 6
    mox_static_text { text = "$$$/Test/Colour=Colour:" minWidth = 60 textAlignment = right }
    mox_swatch { id = "swatch" minHeight = 20 }
  }
  mox_checkbox { id = "box" text = "$$$/Test/Box=Check me" }
  mox_static_image { id = "picture" minWidth = 80 minHeight = 40 horizontal = align_center }
  mox_ok_cancel_row { }
} })";

class SmallDialog : public moxloom::UI_Loom {
 public:
  // The name has to match the layout in the script; 5 is its length in characters.
  SmallDialog(moxui::inkwell::SupplierInterface* supplier, moxui::UI_Node* parent)
      : UI_Loom(moxcore::utility::AsciiToUTF16("Small", 5), supplier, parent) {}

  void Run(const std::string& script, bool buildOnly = false) {
    std::stringstream stream(script);
    ParseLoomScript(stream, buildOnly);
  }

  void BindControls() override {
    // Recorded before any control is bound, so the order of events shows when binding took place.
    events.push_back("bind");
    Bind("okButton");
    Bind("cancelButton");
    Bind("swatch");
    Bind("box");
  }

  void InstallPostClosedHandler() override {
    events.push_back("install");
    // For a view of another type no handler is set, though "install" has already been recorded.
    if (auto* dialog = dynamic_cast<moxui::UI_LoomDialog*>(GetView().get())) {
      dialog->SetOnHandlePostClosedFnx(boost::make_shared<moxui::PostClosedFunction>(
          [this](const moxui::UI_DialogViewContainer::Response& response) {
            events.push_back("closed " + std::to_string(response));
            // True for the accepted response alone; every other response gives false.
            return response == moxui::UI_DialogViewContainer::kResponseAccepted;
          }));
    }
  }

  std::vector<std::string> events;
  // Both the colour the picker starts from and the place its result goes.
  uint32_t colour = 0x00102030;

 private:
  void Bind(const std::string& id) {
    auto control = GetUINodePtr(id, true);
    auto* view = dynamic_cast<moxui::UI_ControlView*>(control.get());
    // An id that is missing or isn't a control view is skipped silently, so scripts without some
    // of these controls still run.
    if (view == nullptr) return;
    // The handler keeps its own copy of id, because the parameter is gone by the time a control
    // changes. It also keeps this, so the dialog must outlive any notification.
    view->NotifyWhenChanged(boost::make_shared<moxui::ChangeFunction>(
        moxui::MessageFunctionAdapter<moxui::UI_ControlChangedMessage>([this, id](moxui::UI_ControlChangedMessage*) {
          if (id == "swatch") {
            const int32_t accepted = trColorPicker("Pick", &colour, &colour);
            events.push_back("swatch " + std::to_string(accepted));
          } else {
            events.push_back(id);
          }
        })));
  }
};

}  // namespace toolkit_test
