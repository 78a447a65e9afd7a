// The leader's table: what each (second, slot) shows.
#include "abi/leader_settings.h"
#include "timeline/artwork_names.h"
#include "timeline/leader_timeline.h"

namespace strobane {

namespace {

// One turn in radians, so a fraction of the second maps directly to an angle.
constexpr double kFullTurn = 6.283185307179586;

// Second 0: one entry per slot; null where the frame is black.
// clang-format off
constexpr const char* kHeadFrames[] = {
    kArtworkSplice,    nullptr,           nullptr,           nullptr,            // 0-3
    kArtworkRollLength, kArtworkRollLength,                                       // 4-5
    kArtworkPictureColourReel, kArtworkPictureColourReel,                         // 6-7
    nullptr,           nullptr,                                                   // 8-9
    kArtworkSoundRatio, kArtworkSoundRatio,                                       // 10-11
    kArtworkTypeAspect, kArtworkTypeAspect,                                       // 12-13
    kArtworkHead,      kArtworkHead,                                              // 14-15
    kArtworkPlanet,    kArtworkPlanet,                                            // 16-17
    kArtworkPicture,   kArtworkPicture,                                           // 18-19
    kArtworkUniversal, kArtworkUniversal, kArtworkUniversal,                      // 20-22
    kArtworkCrosses,   kArtworkCrosses,                                           // 23-24
    kArtworkUniversal, kArtworkUniversal, kArtworkUniversal,                      // 25-27
};
// clang-format on
constexpr int32_t kHeadFrameSlots = static_cast<int32_t>(sizeof(kHeadFrames) / sizeof(kHeadFrames[0]));
// Pins the table to slots 0 to 27; later slots of second 0 have no entry and HeadFrame makes them
// black.
static_assert(kHeadFrameSlots == 28);

// Only the black case touches the background. With artwork, the background and artwork colour stay
// as StartingPlan took them from the settings.
void HeadFrame(int32_t slot, FramePlan& plan) {
  const char* name = (slot >= 0 && slot < kHeadFrameSlots) ? kHeadFrames[slot] : nullptr;
  if (name == nullptr) {
    plan.background = kBlack;
  } else {
    plan.artworkName = name;
  }
}

// Sets up a numeral, adding the sweep, lines and target except in slot 0 or for numerals of 2 and
// below. Since MakeFrameKey refuses plans with a sweep, only the plain numeral frames can be
// cached.
void Countdown(int32_t numeral, int32_t slot, double fraction, const LeaderSettings& settings, FramePlan& plan) {
  plan.numeral = numeral;
  plan.drawNumeral = 1;
  if (slot != 0 && numeral > 2) {
    plan.drawSweep = 1;
    plan.drawLinesAndTarget = 1;
    // Halfway through a second the angle is 0.5 * 6.283, about 3.142, half a turn.
    plan.sweepAngle = fraction * kFullTurn;
  }
  if (numeral == 4) {
    // At 30 frames a second the mark first shows in slot 23, as 22/30 is 0.733 and 23/30 is 0.767.
    if (fraction > 0.75 && slot > 0) {
      plan.artworkName = kArtworkCF;
      plan.artworkColour = settings.targetColour;
    }
  } else if (numeral == 7) {
    if (slot == 25 || slot == 26) {
      plan.artworkName = kArtworkM35;
      plan.artworkColour = settings.targetColour;
    }
  }
}

}  // namespace

FramePlan StartingPlan(const LeaderSettings& settings) {
  FramePlan plan;
  plan.background = settings.backgroundColour;
  plan.artworkColour = settings.numeralColour;
  return plan;
}

FramePlan BuildFramePlan(const TimeSplit& split, const LeaderSettings& settings) {
  FramePlan plan = StartingPlan(settings);
  const int32_t second = split.second;
  const int32_t slot = split.slot;
  const double f = split.fraction;
  switch (second) {
    case 0: HeadFrame(slot, plan); break;
    case 1:
      // Black lasts through slot 6, and the wipe colour takes over from slot 7.
      plan.background = slot < 7 ? kBlack : settings.wipeColour;
      if (slot == 27 || slot == 28) {
        plan.artworkName = kArtwork16Sound;
        plan.artworkColour = settings.targetColour;
      }
      break;
    case 2:
      // This slot and slot 0 of second 3 show the same artwork, so the start mark spans two
      // neighbouring slots across the change of second. Both keep the settings' background, not
      // the wipe colour.
      if (slot == 29) {
        plan.artworkName = kArtworkStart;
      } else {
        plan.background = settings.wipeColour;
        if (slot == 4 || slot == 5) {
          plan.artworkName = kArtwork35Sound;
          plan.artworkColour = settings.targetColour;
        }
      }
      break;
    case 3:
      if (slot == 0) {
        plan.artworkName = kArtworkStart;
      } else {
        // Slot 0 belongs to the start mark, so numeral 8 appears from slot 1 on and has its sweep
        // from its first frame.
        Countdown(8, slot, f, settings, plan);
      }
      break;
    case 4:
    case 5:
    case 6:
    case 7:
    // Second 4 shows numeral 7 and second 8 shows numeral 3.
    case 8: Countdown(11 - second, slot, f, settings, plan); break;
    case 9:
      // Numeral 2 is on screen for one slot, without a sweep, and the rest of the second is black.
      if (slot == 0) {
        Countdown(2, slot, f, settings, plan);
      } else {
        plan.background = kBlack;
      }
      break;
    case 10:
      plan.background = kBlack;
      // The cue mark starts 0.9 seconds into this second, as 27/30 is 0.9, and needs the
      // cueBlipOnOut setting.
      if (slot >= 27 && settings.cueBlipOnOut != 0) plan.drawCueMark = 1;
      break;
    // Times before the start and from second 11 on both end up here.
    default: plan.background = kBlack; break;
  }
  return plan;
}

}  // namespace strobane
