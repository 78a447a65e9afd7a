// The cue-blip check boxes: what they show and what they store.
#include <gtest/gtest.h>

#include <cstring>

#include "setup_dialog_support.h"

namespace {

using dialog_test::DefaultSettings;
using dialog_test::FramesCreated;
using dialog_test::RunWithActions;
using moxui::ScriptedAction;
using moxui::UI_DialogViewContainer;

// Runs the setup dialog with scripted actions and compares what each cue-blip box shows with the
// byte held for it in the settings. The kBoxes table joins a control's identifier to its byte
// offset, and FlagAt reaches that byte. The settings are read while the dialog is still open, so
// the tests see each change as it is made, not just the final result.
class CheckboxBinding : public strobane::test::HostFixture {};

struct BoxCase {
  const char* id;
  size_t offset;
};

// The offsets are byte positions within LeaderSettings and must move with its fields, or the tests
// would watch the wrong byte.
const BoxCase kBoxes[] = {{"cuebliponout", 21}, {"cueblipon2", 22}, {"cueblipall", 23}};

uint8_t& FlagAt(LeaderSettings& settings, size_t offset) { return reinterpret_cast<uint8_t*>(&settings)[offset]; }

TEST_F(CheckboxBinding, ANonZeroByteShowsCheckedAndOperatingStoresExactlyZeroOrOne) {
  for (const BoxCase& c : kBoxes) {
    LeaderSettings settings = DefaultSettings();
    // 2 is neither 0 nor 1, so a byte rewritten merely by opening the dialog would be noticed.
    FlagAt(settings, c.offset) = 2;
    const LeaderSettings before = settings;
    std::vector<int32_t> shown;
    std::vector<uint8_t> stored;
    int64_t framesAtStart = 0;
    auto look = [&](UI_DialogViewContainer& dialog) {
      shown.push_back(dialog_test::ControlIn<moxui::UI_Checkbox>(dialog, c.id).GetValue());
      stored.push_back(FlagAt(settings, c.offset));
    };
    const auto run = RunWithActions(
        &settings, {ScriptedAction::Inspect([&](UI_DialogViewContainer& d) {
                      framesAtStart = FramesCreated();
                      look(d);
                    }),
                    ScriptedAction::Operate(c.id), ScriptedAction::Inspect(look), ScriptedAction::Operate(c.id),
                    ScriptedAction::Inspect(look), ScriptedAction::SetCheckbox(c.id, moxui::kCheckboxMixed),
                    ScriptedAction::Inspect(look), ScriptedAction::SetCheckbox(c.id, moxui::kCheckboxChecked),
                    ScriptedAction::Inspect([&](UI_DialogViewContainer& d) {
                      look(d);
                      EXPECT_EQ(FramesCreated(), framesAtStart) << c.id << ": the preview was redrawn";
                    }),
                    ScriptedAction::Operate("okButton")});
    EXPECT_EQ(run.result, resultOK);
    // One entry per look: at the start, after two operations, after setting mixed and after
    // setting checked. Mixed shows as 2 but stores 0.
    EXPECT_EQ(shown, (std::vector<int32_t>{1, 0, 1, 2, 1})) << c.id;
    EXPECT_EQ(stored, (std::vector<uint8_t>{2, 0, 1, 0, 1})) << c.id;
    // Nothing else in the record moved: colours, the marker, the other flags.
    FlagAt(settings, c.offset) = 2;
    // The flag was put back to 2 just above, so a difference here can come only from another byte
    // of the record.
    EXPECT_EQ(0, std::memcmp(&settings, &before, sizeof(settings))) << c.id;
  }
}

TEST_F(CheckboxBinding, ClearBytesShowUnchecked) {
  LeaderSettings settings = DefaultSettings();
  settings.cueBlipOnOut = 0;
  settings.cueBlipOn2 = 0;
  settings.cueBlipAtAllSeconds = 0xFF;
  std::vector<int32_t> shown;
  RunWithActions(&settings, {ScriptedAction::Inspect([&](UI_DialogViewContainer& dialog) {
    for (const BoxCase& c : kBoxes) {
      shown.push_back(dialog_test::ControlIn<moxui::UI_Checkbox>(dialog, c.id).GetValue());
    }
  })});
  // The entries follow the order of kBoxes, so the final 1 is the 0xFF byte shown as plainly
  // checked.
  EXPECT_EQ(shown, (std::vector<int32_t>{0, 0, 1}));
  EXPECT_EQ(settings.cueBlipAtAllSeconds, 0xFF) << "not operated, not rewritten";
}

}  // namespace
