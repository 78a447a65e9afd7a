// Driving the settings selector with a scripted user, and reaching the open
// dialog's controls from the script.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "abi/host_records.h"
#include "abi/leader_settings.h"
#include "abi/selectors.h"
#include "entry/module_object.h"
#include "entry/selector_table.h"
#include "gdi/module_resources.h"
#include "gdi/win32.h"
#include "inkwell/colour.h"
#include "resources/resource_table.h"
#include "support/test_host.h"
#include "toolkit/controls.h"
#include "toolkit/dialog_driver.h"
#include "toolkit/dialog_view.h"
#include "toolkit/scripted_dialog_driver.h"

namespace dialog_test {

using moxui::ScriptedAction;
using Actions = std::vector<ScriptedAction>;

inline int32_t RunSettingsSelector(LeaderSettings* settings) {
  SettingsDialogRecord record{};
  record.settings = settings;
  return strobane::DispatchSelector(selSetupDialog, tpixHostStdParams(), 0, &record);
}

struct DialogRun {
  int32_t result;
  std::shared_ptr<moxui::ScriptedDialogDriver> driver;
};

// Selector 38 with a scripted user.
inline DialogRun RunWithActions(LeaderSettings* settings, Actions actions) {
  auto driver = std::make_shared<moxui::ScriptedDialogDriver>(std::move(actions));
  moxui::ScopedDialogDriver installed(driver);
  const int32_t result = RunSettingsSelector(settings);
  return {result, driver};
}

inline LeaderSettings DefaultSettings() {
  LeaderSettings settings;
  FillDefaultSettings(settings);
  return settings;
}

template <class Control>
Control& ControlIn(moxui::UI_DialogViewContainer& dialog, const char* id) {
  const auto node = dialog.View().FindNode(id, true);
  auto* control = dynamic_cast<Control*>(node.get());
  if (control == nullptr) throw std::runtime_error(std::string("no control ") + id);
  return *control;
}

inline moxui::inkwell::ColorRGBA SwatchShows(moxui::UI_DialogViewContainer& dialog, const char* id) {
  return ControlIn<moxui::UI_Swatch>(dialog, id).ShownRGBA();
}

// Replaces the module's layout script for one scope (null: no script at all)
// and puts the module's own resources back afterwards.
class LayoutScriptOverride {
 public:
  explicit LayoutScriptOverride(const char* script) : script_(script != nullptr ? script : "") {
    for (const ModuleResource& resource : strobane::ModuleResourceTable()) {
      const bool layout = !IS_INTRESOURCE(resource.type) && std::string(resource.type) == "LOOM";
      if (!layout) table_.push_back(resource);
    }
    if (script != nullptr) {
      table_.push_back(ModuleResource{"LOOM", "LEADERSETUP", 0, script_.data(), static_cast<DWORD>(script_.size())});
    }
    RegisterModuleResources(strobane::ThisModule().GetNativeModule(), table_.data(), static_cast<DWORD>(table_.size()));
  }
  LayoutScriptOverride(const LayoutScriptOverride&) = delete;
  LayoutScriptOverride& operator=(const LayoutScriptOverride&) = delete;
  ~LayoutScriptOverride() {
    const std::vector<ModuleResource> own = strobane::ModuleResourceTable();
    RegisterModuleResources(strobane::ThisModule().GetNativeModule(), own.data(), static_cast<DWORD>(own.size()));
  }

 private:
  std::string script_;
  std::vector<ModuleResource> table_;
};

// Frame buffers made with tpixNew so far (each preview refresh makes one);
// the artwork's mask buffers are not counted.
inline int64_t FramesCreated() {
  TPixCounters counters{};
  tpixGetCounters(&counters);
  return counters.created - counters.rawBuffers;
}

}  // namespace dialog_test
