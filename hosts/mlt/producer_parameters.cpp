/*
 * Translates between MLT property strings and the leader's settings, clock and worker count.
 * Defaults are written once as properties; later reads start from the same defaults and override
 * only what a property supplies, so a producer stripped of its properties still yields usable
 * settings.
 */
#include "mlt/producer_parameters.h"

#include <algorithm>

#include "abi/colour_word.h"

namespace strobane_mlt {
namespace {

// MLT reads its own colour strings (#rrggbb, #aarrggbb, 0xrrggbbaa, …); the
// producer writes the one spelling every host uses.
uint32_t ColourWord(const mlt_color& colour) { return PackColourWord(colour.r, colour.g, colour.b); }

void SetColour(mlt_properties properties, const char* name, uint32_t word) {
  mlt_properties_set(properties, name, FormatColourWord(word).data());
}

}  // namespace

void SetDefaultProperties(mlt_properties properties, const LeaderSettings& defaults) {
  for (const ColourProperty& p : kColourProperties) SetColour(properties, p.name, defaults.*p.field);
  // The comparison stores 0 or 1, whatever non-zero byte the default holds.
  for (const SwitchProperty& p : kSwitchProperties) mlt_properties_set_int(properties, p.name, defaults.*p.field != 0);
  mlt_properties_set_int(properties, kRealSecondsProperty, 0);
  mlt_properties_set_int(properties, kThreadsProperty, 0);
}

LeaderSettings SettingsFrom(mlt_properties properties, const LeaderSettings& defaults) {
  LeaderSettings settings = defaults;
  for (const ColourProperty& p : kColourProperties) {
    const char* text = mlt_properties_get(properties, p.name);
    // An empty value (a cleared field in an editor) keeps the default.
    if (text != nullptr && *text != '\0') settings.*p.field = ColourWord(mlt_properties_get_color(properties, p.name));
  }
  // A missing switch keeps its default; any non-zero number is stored as 1.
  for (const SwitchProperty& p : kSwitchProperties)
    if (mlt_properties_get(properties, p.name) != nullptr)
      settings.*p.field = mlt_properties_get_int(properties, p.name) != 0 ? 1 : 0;
  return settings;
}

strobane_host_common::LeaderClock ClockFrom(mlt_properties properties) {
  return mlt_properties_get_int(properties, kRealSecondsProperty) != 0 ? strobane_host_common::LeaderClock::kRealTime
                                                                       : strobane_host_common::LeaderClock::kTimecode;
}

// Zero, negative or missing counts take the default: 4 cores give 4 workers, 16 give 8, and
// consumer threads give none. A count set above 1 holds even with consumer threads, up to the cap:
// 100 becomes 64.
int ReadAheadWorkers(mlt_properties properties, int cores, bool consumerThreads) {
  int threads = mlt_properties_get(properties, kThreadsProperty) != nullptr
                    ? mlt_properties_get_int(properties, kThreadsProperty)
                    : 0;
  if (threads <= 0) threads = consumerThreads ? 1 : std::min(cores, kDefaultThreads);
  threads = std::min(threads, kMostThreads);
  // One thread means the asking thread itself, so it yields 0 workers.
  return threads > 1 ? threads : 0;
}

}  // namespace strobane_mlt
