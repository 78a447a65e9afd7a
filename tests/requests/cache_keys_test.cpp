// Frame and artwork keys: what goes in, what changes them, their text form.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "abi/leader_settings.h"
#include "artwork/artwork_key.h"
#include "core/mix_hash.h"
#include "requests/frame_key.h"
#include "timeline/artwork_names.h"
#include "timeline/leader_timeline.h"

using namespace strobane;

namespace {

LeaderSettings Defaults() {
  LeaderSettings s;
  FillDefaultSettings(s);
  return s;
}

// Only the bounds are filled in and the rest is zero, so two records differ in a key only through
// their four edges.
TPixRecord Record(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  TPixRecord r{};
  r.bounds = {left, top, right, bottom};
  return r;
}

// Meant for plans that can be keyed; a plan with a sweep is refused and fails the expectation in
// here.
std::string FrameKey(const LeaderSettings& s, const FramePlan& plan, const TPixRecord& frame,
                     uint32_t aspect = TPIX_SQUARE_PIXELS) {
  KeyText key;
  EXPECT_TRUE(MakeFrameKey(key, s, plan, frame, aspect));
  return key.text;
}

// The last eight digits hold the number of bytes mixed in, in hexadecimal. The length is asserted
// first because substr(28) throws on a text shorter than that.
void ExpectWellFormed(const std::string& text, const char* countDigits) {
  ASSERT_EQ(text.size(), 36u) << text;
  for (size_t i = 0; i < text.size(); ++i) {
    // Dashes at 8, 13, 18 and 23 leave groups of 8, 4, 4, 4 and 12 digits.
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      EXPECT_EQ(text[i], '-') << text;
    } else {
      EXPECT_TRUE(std::strchr("0123456789abcdef", text[i]) != nullptr) << text;
    }
  }
  EXPECT_EQ(text.substr(28), countDigits) << "byte count";
}

TEST(GuidText, WordsLaidOutAsEightFourFourFourTwelve) {
  moxcore::utility::Guid guid;
  guid.data1 = 1;
  guid.data2 = 0;
  guid.data3 = 2;
  // The eight tail bytes are printed in order: the first two form the fourth group and the other
  // six the last, so the 3 ends up in the middle of the expected text.
  const uint8_t tail[8] = {0, 0, 0, 3, 0, 0, 0, 0x4e};
  std::memcpy(guid.data4, tail, 8);
  char text[37];
  // Filling the buffer with x first means a terminator that ToText forgot to write would show in
  // the last check.
  std::memset(text, 'x', sizeof(text));
  guid.ToText(text);
  EXPECT_STREQ(text, "00000001-0000-0002-0000-00030000004e");
  EXPECT_EQ(text[36], '\0');
}

TEST(FrameKey, SweepPlansHaveNoKeyAndLeaveTheBuffer) {
  FramePlan plan = StartingPlan(Defaults());
  plan.drawSweep = 1;
  KeyText key;
  EXPECT_FALSE(MakeFrameKey(key, Defaults(), plan, Record(0, 0, 720, 480), TPIX_SQUARE_PIXELS));
  // A refused key leaves the text all zero, so a caller that ignored the result would hold an
  // empty string and not half a key.
  for (char c : key.text) EXPECT_EQ(c, 0);
}

TEST(FrameKey, CountsSeventyEightBytesAndIsStable) {
  const LeaderSettings s = Defaults();
  FramePlan plan = StartingPlan(s);
  plan.artworkName = kArtworkSplice;
  const std::string first = FrameKey(s, plan, Record(0, 0, 720, 480));
  // 0x4e is 78. The count stays the same with and without an artwork name, as the fixed texts
  // further down show.
  ExpectWellFormed(first, "0000004e");
  EXPECT_EQ(FrameKey(s, plan, Record(0, 0, 720, 480)), first);
}

TEST(FrameKey, EverythingThatDecidesThePictureChangesTheKey) {
  const LeaderSettings base = Defaults();
  const FramePlan basePlan = StartingPlan(base);
  const TPixRecord frame = Record(0, 0, 720, 480);
  const std::string reference = FrameKey(base, basePlan, frame);

  struct Change {
    const char* what;
    void (*apply)(LeaderSettings&, FramePlan&);
  };
  // Each entry changes one field, the colours by their lowest bit, so even the smallest difference
  // has to show. The numeral's value counts although the starting plan does not draw it.
  const Change changes[] = {
      {"wipe", [](LeaderSettings& s, FramePlan&) { s.wipeColour ^= 1; }},
      {"background", [](LeaderSettings& s, FramePlan&) { s.backgroundColour ^= 1; }},
      {"line", [](LeaderSettings& s, FramePlan&) { s.lineColour ^= 1; }},
      {"target", [](LeaderSettings& s, FramePlan&) { s.targetColour ^= 1; }},
      {"numeral", [](LeaderSettings& s, FramePlan&) { s.numeralColour ^= 1; }},
      {"plan background", [](LeaderSettings&, FramePlan& p) { p.background ^= 1; }},
      {"sweep angle", [](LeaderSettings&, FramePlan& p) { p.sweepAngle = 0.5; }},
      {"lines", [](LeaderSettings&, FramePlan& p) { p.drawLinesAndTarget = 1; }},
      {"numeral flag", [](LeaderSettings&, FramePlan& p) { p.drawNumeral = 1; }},
      {"numeral value", [](LeaderSettings&, FramePlan& p) { p.numeral = 4; }},
      {"artwork", [](LeaderSettings&, FramePlan& p) { p.artworkName = kArtworkHead; }},
      {"artwork colour", [](LeaderSettings&, FramePlan& p) { p.artworkColour ^= 1; }},
      {"cue mark", [](LeaderSettings&, FramePlan& p) { p.drawCueMark = 1; }},
  };
  for (const Change& change : changes) {
    LeaderSettings s = base;
    FramePlan plan = basePlan;
    change.apply(s, plan);
    EXPECT_NE(FrameKey(s, plan, frame), reference) << change.what;
  }
  // The rectangle keeps its size of 720 x 480 and only moves, so the key must hold the edges and
  // not just width and height.
  EXPECT_NE(FrameKey(base, basePlan, Record(10, 0, 730, 480)), reference) << "position";
  EXPECT_NE(FrameKey(base, basePlan, Record(0, 0, 720, 486)), reference) << "size";
  EXPECT_NE(FrameKey(base, basePlan, frame, TPIX_ASPECT(10, 11)), reference) << "pixel aspect";

  // The audio flags never reach a frame key.
  LeaderSettings flags = base;
  flags.cueBlipOn2 = 0;
  flags.cueBlipAtAllSeconds = 1;
  flags.cueBlipOnOut = 0;
  // The initialised field is not an audio flag, but its value must stay out of the key as well.
  flags.initialised = 7;
  EXPECT_EQ(FrameKey(flags, basePlan, frame), reference);
}

TEST(FrameKey, DistinctPlansOfTheLeaderGetDistinctKeys) {
  const LeaderSettings s = Defaults();
  const TPixRecord frame = Record(0, 0, 1920, 1080);
  std::map<std::string, std::string> planOfKey;
  // Walks 11 seconds of 31 slots, 341 plans in all, many of which share a picture and so a key.
  for (int32_t second = 0; second <= 10; ++second) {
    for (int32_t slot = 0; slot <= 30; ++slot) {
      const double fraction = slot / 30.0;
      const FramePlan plan = BuildFramePlan({second, slot, fraction}, s);
      KeyText key;
      // Sweep frames have no key and cannot collide, so they are passed over.
      if (!MakeFrameKey(key, s, plan, frame, TPIX_SQUARE_PIXELS)) continue;
      char summary[160];
      // The summary describes a plan in words independent of the hash. The numeral is written as 0
      // while it is not drawn, so a leftover value does not make two equal pictures look
      // different.
      std::snprintf(summary, sizeof(summary), "bg=%06x n=%d art=%s/%06x cue=%d", plan.background,
                    plan.drawNumeral ? plan.numeral : 0, plan.artworkName ? plan.artworkName : "-", plan.artworkColour,
                    plan.drawCueMark);
      // The emplace call keeps the first summary stored under a key. A later plan with the same
      // key must describe the same picture, otherwise two pictures would share one cache entry.
      auto [it, inserted] = planOfKey.emplace(key.text, summary);
      if (!inserted) {
        EXPECT_EQ(it->second, summary) << "two plans share key " << key.text;
      }
    }
  }
  // Black, wipe, each head card, sound marks, start, each numeral alone, cue mark.
  EXPECT_GE(planOfKey.size(), 20u);
}

// Key texts reviewed once and kept: the host's cache holds frames and masks
// under exactly these texts, so any change to what is mixed in, its order,
// the hash or the text form shows here. Plans without an artwork name only:
// a name's identity is its constant's address, which differs from run to run.
TEST(FrameKey, FixedInputsGiveTheirKnownTexts) {
  // The rest is zero, and the colours use the bytes 01 to 0F once each, so a dropped byte or two
  // swapped fields change the text.
  LeaderSettings s{};
  s.wipeColour = 0x010203;
  s.backgroundColour = 0x040506;
  s.lineColour = 0x070809;
  s.targetColour = 0x0A0B0C;
  s.numeralColour = 0x0D0E0F;
  FramePlan numeral = StartingPlan(s);
  numeral.drawNumeral = 1;
  numeral.numeral = 4;
  FramePlan target = StartingPlan(s);
  target.sweepAngle = 0.25;
  target.drawLinesAndTarget = 1;
  FramePlan cue = StartingPlan(s);
  cue.background = kBlack;
  cue.drawCueMark = 1;
  struct Case {
    const char* what;
    LeaderSettings settings;
    FramePlan plan;
    TPixRecord frame;
    uint32_t aspect;
    const char* text;
  };
  // The cue mark case has a negative left edge and a bottom above its top: the key takes the
  // bounds as they are and does not check that they make sense.
  const Case cases[] = {
      {"numeral alone", s, numeral, Record(0, 0, 720, 480), TPIX_SQUARE_PIXELS, "d9672541-be25-5812-cd16-bc190000004e"},
      {"lines and target", s, target, Record(10, 20, 730, 506), TPIX_ASPECT(10, 11),
       "450fb979-0d43-5a5e-4b88-ae150000004e"},
      {"cue mark", s, cue, Record(-4, 3, 60, 2), TPIX_ASPECT(40, 33), "9b579950-bcd1-90ac-b172-5dbb0000004e"},
      {"default wipe frame", Defaults(), BuildFramePlan({1, 10, 10 / 30.0}, Defaults()), Record(0, 0, 1920, 1080),
       TPIX_SQUARE_PIXELS, "6c1f042c-051e-3700-efd2-abac0000004e"},
  };
  for (const Case& c : cases) EXPECT_EQ(FrameKey(c.settings, c.plan, c.frame, c.aspect), c.text) << c.what;
}

TEST(ArtworkKey, FixedInputsGiveTheirKnownTexts) {
  struct Case {
    int32_t w, h;
    const char* name;
    uint32_t colour;
    uint8_t placement;
    const char* text;
  };
  // The count is 13 bytes, for two sizes, a colour and the placement byte, plus the name's length:
  // 0x12 is 18 for seven, 0x13 is 19 for splice, and 0x0d is 13 without a name. Unlike a frame
  // key, this one depends on the name's letters.
  const Case cases[] = {
      {720, 480, "seven", 0x00F0F0F0, 1, "825e04ba-8deb-68a4-bd08-af7800000012"},
      {1920, 1080, "splice", 0x000000FF, 0, "cc2f535a-1ff1-0a12-dd14-9aff00000013"},
      {64, 48, nullptr, 0x00123456, 0, "4a37b220-7ea2-d156-a4d6-e51b0000000d"},
  };
  for (const Case& c : cases) {
    KeyText key;
    MakeArtworkKey(key, c.w, c.h, c.name, c.colour, c.placement);
    EXPECT_STREQ(key.text, c.text) << c.w << "x" << c.h << " " << (c.name ? c.name : "(none)");
  }
}

// Over the whole leader, the cue-mark switch reaches only the keys of second
// 10 from slot 27 on; the two audio flags reach none.
TEST(FrameKey, AudioFlagsOnlyReachTheCueMarkFrames) {
  const LeaderSettings on = Defaults();
  LeaderSettings off = on;
  off.cueBlipOnOut = 0;
  LeaderSettings audio = on;
  audio.cueBlipOn2 = 0;
  audio.cueBlipAtAllSeconds = 1;
  const TPixRecord frame = Record(0, 0, 720, 480);
  int32_t keyed = 0;
  // Seconds -1 and 11 lie on either side of the leader, so the frames before and after it are
  // covered too.
  for (int32_t second = -1; second <= 11; ++second) {
    for (int32_t slot = 0; slot <= 30; ++slot) {
      // Slot 30 is tried at the very end of a second: 0.9995 * 30 is 29.985, which gives 30 only
      // when rounded, while 30 / 30.0 would already be a whole second.
      const double fraction = slot == 30 ? 0.9995 : slot / 30.0;
      // Builds the plan and its key from the same settings, so a flag could reach the text by
      // either way. The text stays empty when no key is made.
      auto keyOf = [&](const LeaderSettings& s, std::string& text) {
        const FramePlan plan = BuildFramePlan({second, slot, fraction}, s);
        KeyText key;
        const bool made = MakeFrameKey(key, s, plan, frame, TPIX_SQUARE_PIXELS);
        text = key.text;
        return made;
      };
      std::string withMark, withoutMark, otherAudio;
      const bool made = keyOf(on, withMark);
      // Whether a frame can be keyed must not depend on the flags either; without this the
      // comparisons below could set a key against an empty text.
      ASSERT_EQ(keyOf(off, withoutMark), made) << second << " " << slot;
      ASSERT_EQ(keyOf(audio, otherAudio), made) << second << " " << slot;
      if (!made) continue;
      ++keyed;
      EXPECT_EQ(otherAudio, withMark) << second << " " << slot;
      const bool cueFrame = second == 10 && slot >= 27;
      // Compares two truth values, so it fails both when a cue frame's key ignores the switch and
      // when any other frame's key follows it.
      EXPECT_EQ(withMark != withoutMark, cueFrame) << second << " " << slot;
    }
  }
  // Guards against a loop that skips nearly all of its 403 combinations and so passes without
  // checking anything.
  EXPECT_GT(keyed, 100);
}

TEST(ArtworkKey, MixesNameSizePlacementAndColour) {
  KeyText none;
  MakeArtworkKey(none, 720, 480, nullptr, 0, 1);
  ExpectWellFormed(none.text, "0000000d");

  KeyText seven;
  MakeArtworkKey(seven, 720, 480, "seven", 0, 1);
  ExpectWellFormed(seven.text, "00000012");

  struct Case {
    int32_t w, h;
    const char* name;
    uint32_t colour;
    uint8_t placement;
  };
  // Each case departs from the reference in one respect. The last swaps width and height, so a key
  // that merely added or multiplied the two would fail.
  const Case others[] = {{1920, 1080, "seven", 0, 1},
                         {720, 480, "seven", 0xFF, 1},
                         {720, 480, "seven", 0, 0},
                         {720, 480, "eight", 0, 1},
                         {480, 720, "seven", 0, 1}};
  for (const Case& c : others) {
    KeyText key;
    MakeArtworkKey(key, c.w, c.h, c.name, c.colour, c.placement);
    EXPECT_STRNE(key.text, seven.text) << c.w << "x" << c.h << " " << c.name << " " << c.colour;
  }
  KeyText again;
  // The key is built again in a fresh buffer to show that it depends on the arguments alone.
  MakeArtworkKey(again, 720, 480, "seven", 0, 1);
  EXPECT_STREQ(again.text, seven.text);
}

}  // namespace
