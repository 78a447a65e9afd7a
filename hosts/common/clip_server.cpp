#include "common/clip_server.h"

#include <cstring>

namespace strobane_host_common {
namespace {

// Enough for a project format, a preview format and a few sound rates of
// two looks at once (a parameter being changed while the old one plays).
constexpr size_t kKeptClips = 16;

// A clip and the module it was made by, released in that order.
struct HeldClip {
  HeldClip(std::shared_ptr<const ModuleLibrary> library, const LeaderFormat& format, LeaderClock clock,
           const LeaderSettings& stored, const ClipServer::SettingsStep& step)
      : module(std::move(library)), session(module->entry(), format, clock, stored, [&](LeaderSettings& settings) {
          step(module->entry(), settings);
        }) {}
  std::shared_ptr<const ModuleLibrary> module;
  ClipSession session;
};

}  // namespace

bool SameRecipe(const ClipRecipe& a, const ClipRecipe& b) {
  return a.format.size == b.format.size && a.format.rate == b.format.rate && a.format.aspect == b.format.aspect &&
         a.format.sampleRate == b.format.sampleRate && a.clock == b.clock &&
         std::memcmp(&a.settings, &b.settings, sizeof(LeaderSettings)) == 0;
}

ClipServer::ClipServer(const std::string& modulePath) : module_(std::make_shared<const ModuleLibrary>(modulePath)) {
  LeaderFormat small;
  small.size = {16, 16};
  const ClipSession probe(module_->entry(), small, LeaderClock::kRealTime, LeaderSettings{}, [](LeaderSettings&) {});
  defaults_ = probe.settings();
}

std::shared_ptr<const ClipSession> ClipServer::Open(const LeaderFormat& format, LeaderClock clock,
                                                    const LeaderSettings& stored, const SettingsStep& step) const {
  auto held = std::make_shared<const HeldClip>(module_, format, clock, stored, step);
  return {held, &held->session};
}

std::shared_ptr<const ClipSession> ClipServer::Clip(const ClipRecipe& recipe) {
  {
    std::lock_guard lock(mutex_);
    for (auto it = recent_.begin(); it != recent_.end(); ++it) {
      if (!SameRecipe(it->recipe, recipe)) continue;
      recent_.splice(recent_.begin(), recent_, it);
      return recent_.front().session;
    }
  }
  // Described outside the lock: two threads may both describe a new recipe;
  // the first one kept wins and the other is dropped. The recipe's full
  // record replaces the module's defaults, as a host puts back a clip's.
  std::shared_ptr<const ClipSession> made =
      Open(recipe.format, recipe.clock, LeaderSettings{},
           [&](EntryFunction, LeaderSettings& settings) { settings = recipe.settings; });
  std::lock_guard lock(mutex_);
  for (auto it = recent_.begin(); it != recent_.end(); ++it)
    if (SameRecipe(it->recipe, recipe)) return it->session;
  recent_.push_front({recipe, std::move(made)});
  if (recent_.size() > kKeptClips) recent_.pop_back();
  return recent_.front().session;
}

}  // namespace strobane_host_common
