// How the timeline tests name a plan: settings whose colours are all
// different, and one line of text for what a plan shows.
#pragma once
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "abi/frame_plan.h"
#include "abi/leader_settings.h"

namespace timeline_test {

// Distinct colours, so every plan line says which setting it took.
inline LeaderSettings DistinctSettings(uint8_t cueBlipOnOut = 1) {
  LeaderSettings s{};
  s.wipeColour = 0x0000AA;
  s.backgroundColour = 0x00BB00;
  s.lineColour = 0xCC0000;
  s.targetColour = 0x00DDDD;
  s.numeralColour = 0xEE00EE;
  s.initialised = 1;
  s.cueBlipOnOut = cueBlipOnOut;
  return s;
}

inline std::string ColourName(uint32_t colour, const LeaderSettings& s) {
  if (colour == kBlack) return "black";
  if (colour == s.wipeColour) return "wipe";
  if (colour == s.backgroundColour) return "background";
  if (colour == s.targetColour) return "target";
  if (colour == s.numeralColour) return "numeral";
  return "?";
}

inline std::string Describe(const FramePlan& plan, const LeaderSettings& s) {
  std::ostringstream out;
  out << ColourName(plan.background, s);
  if (plan.drawSweep) out << " sweep=" << std::lround(plan.sweepAngle * 1000.0) << "mrad";
  if (plan.drawLinesAndTarget) out << " lines";
  if (plan.drawNumeral) out << " numeral=" << plan.numeral;
  if (plan.artworkName) out << " art=" << plan.artworkName << "/" << ColourName(plan.artworkColour, s);
  if (plan.drawCueMark) out << " cue";
  return out.str();
}

}  // namespace timeline_test
