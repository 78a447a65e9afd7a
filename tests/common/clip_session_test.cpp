// One clip driven through the built module as the command drives it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/clip_session.h"
#include "common/module_library.h"
#include "toolkit/dialog_driver.h"
#include "toolkit/scripted_dialog_driver.h"

namespace strobane_host_common {
namespace {

// The settings step accepts the dialog at once with a driver of its own: a
// driver the process had installed (here one that would cancel) is neither
// used nor lost.
TEST(ClipSession, SetupDialogIsAcceptedAtOnceWhateverDriverIsInstalled) {
  const auto cancelling = std::make_shared<moxui::ScriptedDialogDriver>(
      std::vector{moxui::ScriptedAction::Close(moxui::UI_DialogViewContainer::kResponseCancelled)});
  const moxui::ScopedDialogDriver installed(cancelling);
  const ModuleLibrary module(STROBANE_MODULE_PATH);
  LeaderFormat format;
  format.size = {64, 36};
  const ClipSession session(module.entry(), format, LeaderClock::kTimecode, LeaderSettings{}, [](LeaderSettings&) {});
  EXPECT_EQ(cancelling->RemainingActions(), 1u) << "the installed driver was not asked";
  EXPECT_EQ(moxui::GetDialogDriver(), cancelling) << "and it is back in place";
  EXPECT_EQ(session.settings().wipeColour, 0xA0A0A0u) << "the module's defaults";
  EXPECT_EQ(session.settings().backgroundColour, 0xDADADAu);
  EXPECT_EQ(session.settings().cueBlipOn2, 1);
  EXPECT_EQ(session.description().frameCount, 264);
}

}  // namespace
}  // namespace strobane_host_common
