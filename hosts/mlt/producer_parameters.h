// The producer's properties as the leader's settings and clock: the five
// colours as MLT colour strings, the three cue-blip switches, whether the
// clip runs in real seconds; and how many threads draw ahead.
#pragma once
#include <framework/mlt.h>

#include "abi/leader_settings.h"
#include "common/leader_timing.h"

namespace strobane_mlt {

struct ColourProperty {
  const char* name;
  uint32_t LeaderSettings::*field;
};
inline constexpr ColourProperty kColourProperties[] = {
    {"wipe", &LeaderSettings::wipeColour},       {"background", &LeaderSettings::backgroundColour},
    {"line", &LeaderSettings::lineColour},       {"target", &LeaderSettings::targetColour},
    {"numeral", &LeaderSettings::numeralColour},
};

struct SwitchProperty {
  const char* name;
  uint8_t LeaderSettings::*field;
};
inline constexpr SwitchProperty kSwitchProperties[] = {
    {"cue_blip_on_out", &LeaderSettings::cueBlipOnOut},
    {"cue_blip_on_2", &LeaderSettings::cueBlipOn2},
    {"cue_blip_all", &LeaderSettings::cueBlipAtAllSeconds},
};

inline constexpr char kRealSecondsProperty[] = "real_seconds";
// Threads that draw pictures ahead during playback: 0 one a core up to
// kDefaultThreads, 1 none (each picture is drawn in MLT's thread when
// asked). More than kDefaultThreads rarely help: MLT's own thread spends a
// fifth to a quarter of a picture's drawing time on each frame, and each
// thread builds its own work memory for the same pictures.
inline constexpr char kThreadsProperty[] = "threads";
inline constexpr int kDefaultThreads = 8;
inline constexpr int kMostThreads = 64;

// Sets every property a new producer shows, from the module's defaults.
void SetDefaultProperties(mlt_properties properties, const LeaderSettings& defaults);

// The settings the properties ask for; a property that is missing or empty
// keeps the default's value.
LeaderSettings SettingsFrom(mlt_properties properties, const LeaderSettings& defaults);

strobane_host_common::LeaderClock ClockFrom(mlt_properties properties);

// The worker threads the threads property asks for, with 'cores' cores: 0
// when pictures are drawn only when asked. The default draws none ahead once
// MLT's consumer has asked pictures from threads of its own at once
// ('consumerThreads'): those threads already draw in parallel.
int ReadAheadWorkers(mlt_properties properties, int cores, bool consumerThreads = false);

}  // namespace strobane_mlt
