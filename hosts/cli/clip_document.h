// The leader as an MLT XML clip, in the form Kdenlive's generator dialog
// writes: the profile it is made for, the producer "strobane" with the
// settings as its properties, and a tractor whose one track is that
// producer, picture and sound. Editors add such a file as a clip.
#pragma once
#include <cstdint>
#include <string>

#include "abi/leader_settings.h"
#include "cli/mlt_profiles.h"

namespace strobane_cli {

struct LeaderClip {
  const MltProfile* profile = nullptr;
  LeaderSettings settings{};
  bool realSeconds = false;
  int64_t frameCount = 0;  // at the profile's rate
};

std::string LeaderClipDocument(const LeaderClip& clip);

}  // namespace strobane_cli
