// The module loaded once and its clips served to any number of threads, in
// whatever format each request wants: a host that renders at its project's
// size and rate, previews at another size and plays sound at the sound
// card's rate asks for all of them from one server.
#pragma once
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>

#include "abi/leader_settings.h"
#include "common/clip_session.h"
#include "common/leader_format.h"
#include "common/leader_timing.h"
#include "common/module_library.h"

namespace strobane_host_common {

// What a clip is made of: its delivery format, how its time maps onto the
// format's, and the full settings record.
struct ClipRecipe {
  LeaderFormat format;
  LeaderClock clock = LeaderClock::kTimecode;
  LeaderSettings settings{};
};

// Whether two recipes make the same clip.
bool SameRecipe(const ClipRecipe& a, const ClipRecipe& b);

class ClipServer {
 public:
  // Loads the module; throws Failure.
  explicit ClipServer(const std::string& modulePath);
  ClipServer(const ClipServer&) = delete;
  ClipServer& operator=(const ClipServer&) = delete;

  // The clip of that recipe, described once and kept while it is recently
  // used; safe to call and to use from any thread. A clip keeps the module
  // loaded while it is held, even past the server. Throws Failure.
  std::shared_ptr<const ClipSession> Clip(const ClipRecipe& recipe);

  // A host's change to a clip's settings after the module has read them;
  // 'entry' is for steps that call the module (its setup dialog).
  using SettingsStep = std::function<void(EntryFunction entry, LeaderSettings& settings)>;

  // A clip of the caller's own, not kept with the recipes: made from the
  // record a host stores with a clip ('stored', zeros for a new one) as the
  // module reads it, then 'step' over the settings. A clip keeps the module
  // loaded while it is held, even past the server. Throws Failure, or what
  // 'step' throws.
  std::shared_ptr<const ClipSession> Open(const LeaderFormat& format, LeaderClock clock, const LeaderSettings& stored,
                                          const SettingsStep& step) const;

  // The module's own settings for a new clip.
  const LeaderSettings& DefaultSettings() const { return defaults_; }
  // The file the module was loaded from.
  const std::string& ModulePath() const { return module_->path(); }

 private:
  struct Entry {
    ClipRecipe recipe;
    std::shared_ptr<const ClipSession> session;
  };

  std::shared_ptr<const ModuleLibrary> module_;
  LeaderSettings defaults_{};
  std::mutex mutex_;
  std::list<Entry> recent_;  // most recently used first
};

}  // namespace strobane_host_common
