// The frei0r source's parameters: the frame rate to snap times to, the
// five colours, then the three cue-blip switches, in this order.
#pragma once
#include <frei0r.h>

#include <cstdint>

#include "abi/leader_settings.h"

namespace strobane_frei0r {

struct SourceParameter {
  const char* name;
  int type;  // F0R_PARAM_DOUBLE (the rate), F0R_PARAM_COLOR or F0R_PARAM_BOOL
  const char* explanation;
  uint32_t LeaderSettings::*colour;  // for colours
  uint8_t LeaderSettings::*flag;     // for switches
};

inline constexpr SourceParameter kSourceParameters[] = {
    {"rate", F0R_PARAM_DOUBLE,
     "Frames a second: times are taken to the nearest frame start (0: as given). For hosts that round the time",
     nullptr, nullptr},
    {"wipe", F0R_PARAM_COLOR, "Colour of seconds 1 and 2 and of the sweep", &LeaderSettings::wipeColour, nullptr},
    {"background", F0R_PARAM_COLOR, "Background of the countdown", &LeaderSettings::backgroundColour, nullptr},
    {"line", F0R_PARAM_COLOR, "Cross lines of the target", &LeaderSettings::lineColour, nullptr},
    {"target", F0R_PARAM_COLOR, "Circles of the target", &LeaderSettings::targetColour, nullptr},
    {"numeral", F0R_PARAM_COLOR, "Countdown numerals", &LeaderSettings::numeralColour, nullptr},
    {"cue_blip_on_out", F0R_PARAM_BOOL, "Cue mark in the last frames of the tail", nullptr,
     &LeaderSettings::cueBlipOnOut},
    {"cue_blip_on_2", F0R_PARAM_BOOL, "Cue blip at the start of the 2", nullptr, &LeaderSettings::cueBlipOn2},
    {"cue_blip_all", F0R_PARAM_BOOL, "Cue blip at the start of every countdown second", nullptr,
     &LeaderSettings::cueBlipAtAllSeconds},
};
inline constexpr int kSourceParameterCount = sizeof kSourceParameters / sizeof kSourceParameters[0];

// Colour words hold red in byte 0; frei0r colours are 0 to 1 a component.
uint32_t ColourWordOf(const f0r_param_color_t& colour);
f0r_param_color_t ColourOf(uint32_t word);

// Frei0r times are taken on a grid of 1/120000 s: every frame start of the
// usual rates (24, 25, 30, 50, 60, 120 and 24, 30 and 60 × 1000/1001) is a
// whole number of units.
constexpr int32_t kSourceTimeScale = 120000;

// The fastest rate times snap to, as the command's fastest; a faster one
// given is taken as this.
constexpr double kMostFramesPerSecond = 1000.0;

// A rate given as a number, as the exact fraction it stands for: whole
// numbers as they are, 23.976, 29.97, 59.94 (to three decimals) as
// N × 1000/1001. Nothing for a rate of 0 or below.
struct SnapRate {
  int64_t num = 0;
  int64_t den = 1;
};
SnapRate SnapRateOf(double framesPerSecond);

// The time in grid units: to the nearest frame start of 'rate' when it has
// one, else to the nearest unit; -1 for times that are not numbers.
int64_t SourceTimeUnits(double seconds, const SnapRate& rate);

}  // namespace strobane_frei0r
