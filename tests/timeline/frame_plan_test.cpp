// The time split and the table from (second, slot) to what a frame shows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "abi/leader_settings.h"
#include "plan_description.h"
#include "support/references.h"
#include "timeline/artwork_names.h"
#include "timeline/leader_timeline.h"

using namespace strobane;

namespace {

using strobane::test::MatchesTextReference;
using strobane::test::UpdatingReferences;
using timeline_test::Describe;
using timeline_test::DistinctSettings;

FramePlan PlanAt(double seconds, const LeaderSettings& settings) {
  const TimeSplit split = SplitTime(seconds);
  const FramePlan plan = BuildFramePlan(split, settings);
  return plan;
}

// Every (second, slot) of the leader and a little beyond, slot 30 included:
// slot k is probed at fraction k/30, slot 30 at 0.9995.
std::string PlanTable() {
  const LeaderSettings settings = DistinctSettings();
  std::ostringstream out;
  for (int32_t second = -1; second <= 11; ++second) {
    for (int32_t slot = 0; slot <= 30; ++slot) {
      const double fraction = slot == 30 ? 0.9995 : slot / 30.0;
      const FramePlan plan = BuildFramePlan({second, slot, fraction}, settings);
      out << second << " " << slot << ": " << Describe(plan, settings) << "\n";
    }
  }
  return out.str();
}

TEST(FramePlanTable, MatchesTheReviewedReference) {
  EXPECT_TRUE(MatchesTextReference(PlanTable(), "timeline/frame_plans.txt"));
  if (UpdatingReferences()) GTEST_SKIP() << "reference rewritten: review it before committing";
}

TEST(TimeSplit, SlotsOnTheGridOfThirty) {
  struct Case {
    double seconds;
    int32_t second, slot;
  };
  const Case cases[] = {{0.0, 0, 0},         {0.05, 0, 1},       {1.25, 1, 7},   {2.97, 2, 29},
                        {228.0 / 30, 7, 18}, {7.8, 7, 24},       {10.9, 10, 27}, {-0.5, -1, 15},
                        {5.9995, 5, 30},     {89.0 / 30, 2, 29}, {10.01, 10, 0}};
  for (const Case& c : cases) {
    const TimeSplit split = SplitTime(c.seconds);
    EXPECT_EQ(split.second, c.second) << c.seconds;
    EXPECT_EQ(split.slot, c.slot) << c.seconds;
    EXPECT_GE(split.fraction, 0.0);
    EXPECT_LT(split.fraction, 1.0);
  }
  // Frame k of a second at 30 frames a second lands in slot k.
  for (int k = 0; k < 30; ++k) EXPECT_EQ(SplitTime(3.0 + k / 30.0).slot, k) << k;
}

// Slot k begins at the fraction (k - b) / 30, b being 1/31 rounded to single
// precision (0.032258063554763794). With 1/31 in double precision every
// boundary would sit about 3.2e-11 lower, so fractions 1e-12 either side of
// the single-precision boundary tell the two apart.
TEST(TimeSplit, SlotBoundariesFollowTheSinglePrecisionBias) {
  constexpr double kBias = 0.032258063554763794;
  constexpr double kMargin = 1e-12;
  for (int32_t second : {0, 5, 10}) {
    for (int32_t slot = 1; slot <= 30; ++slot) {
      const double boundary = (slot - kBias) / 30.0;
      const struct {
        double fraction;
        int32_t slot;
      } cases[] = {{boundary - kMargin, slot - 1}, {boundary + kMargin, slot}};
      for (const auto& c : cases) {
        const TimeSplit split = SplitTime(second + c.fraction);
        EXPECT_EQ(split.second, second) << second << " + " << c.fraction;
        EXPECT_EQ(split.slot, c.slot) << second << " + " << c.fraction;
      }
    }
  }
}

// The sweep angle is the fraction times 6.283185307179586 in double
// precision; a single-precision turn (6.2831855f) would be off by about 1e-7.
TEST(FramePlanTable, SweepAngleIsTheFractionOfADoublePrecisionTurn) {
  const LeaderSettings s = DistinctSettings();
  struct Case {
    int32_t second, slot;
    double fraction;
    double angle;
  };
  const Case cases[] = {
      {5, 15, 0.5, 3.141592653589793},
      {3, 7, 0.25, 1.5707963267948966},
      {7, 22, 0.75, 4.71238898038469},
      {7, 18, 0.6, 3.7699111843077517},
      {7, 18, 7.6 - 7.0, 3.7699111843077495},  // the preview's 7.6 s
      // Slot 0 of a countdown second and the 2 draw no sweep: the angle stays 0.
      {7, 0, 0.02, 0.0},
      {9, 0, 0.02, 0.0},
  };
  for (const Case& c : cases) {
    const FramePlan plan = BuildFramePlan({c.second, c.slot, c.fraction}, s);
    EXPECT_EQ(plan.sweepAngle, c.angle) << c.second << " " << c.slot << " " << c.fraction;
    EXPECT_EQ(plan.drawSweep != 0, c.angle != 0.0) << c.second << " " << c.slot;
  }
}

TEST(FramePlanTable, ListedMoments) {
  const LeaderSettings s = DistinctSettings();
  struct Case {
    double seconds;
    const char* expected;
  };
  const Case cases[] = {
      {0.0, "background art=splice/numeral"},
      {0.05, "black"},
      {1.0, "black"},
      {1.25, "wipe"},
      {2.97, "background art=start/numeral"},
      {3.0, "background art=start/numeral"},
      {7.6, "background sweep=3770mrad lines numeral=4"},
      {7.8, "background sweep=5027mrad lines numeral=4 art=cf/target"},
      {7.75, "background sweep=4712mrad lines numeral=4"},
      {4.85, "background sweep=5341mrad lines numeral=7 art=m35/target"},
      {9.0, "background numeral=2"},
      {9.5, "black"},
      {10.9, "black cue"},
      {10.87, "black"},
      {11.0, "black"},
      {-0.5, "black"},
      {0.9995, "black"},
      {5.9995, "background sweep=6280mrad lines numeral=6"},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(PlanAt(c.seconds, s), s), c.expected) << c.seconds;
  EXPECT_EQ(Describe(PlanAt(10.9, DistinctSettings(0)), s), "black");
}

TEST(FramePlanTable, EqualNamesShareOneAddress) {
  const LeaderSettings s = DistinctSettings();
  EXPECT_EQ(PlanAt(2.97, s).artworkName, PlanAt(3.0, s).artworkName);
  EXPECT_EQ(PlanAt(0.7, s).artworkName, kArtworkUniversal);
  EXPECT_EQ(PlanAt(0.9, s).artworkName, kArtworkUniversal);
}

}  // namespace
