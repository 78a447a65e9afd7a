// Frame and artwork keys: what goes in, what changes them, their text form.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "abi/leader_settings.h"
#include "artwork/artwork_key.h"
#include "core/mix_hash.h"
#include "timeline/artwork_names.h"
#include "timeline/frame_key.h"
#include "timeline/leader_timeline.h"

namespace {

LeaderSettings Defaults() {
  LeaderSettings s;
  FillDefaultSettings(s);
  return s;
}

// Everything but the bounds stays zero, so no picture stands behind the record; a key can only
// come from its numbers.
TPixRecord Record(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  TPixRecord r{};
  r.bounds = {left, top, right, bottom};
  return r;
}

std::string FrameKey(const LeaderSettings& s, const FramePlan& plan, const TPixRecord& frame,
                     uint32_t aspect = TPIX_SQUARE_PIXELS) {
  // A function that returns a value cannot use ASSERT, so a refused key is reported here and the
  // text is returned all the same. Use this only with plans that do not sweep.
  KeyText key;
  EXPECT_TRUE(MakeFrameKey(key, s, plan, frame, aspect));
  return key.text;
}

void ExpectWellFormed(const std::string& text, const char* countDigits) {
  // 32 hexadecimal digits and 4 dashes. This has to be an ASSERT, since the indexing and the
  // substr(28) below need the full length; it leaves this helper only, and the calling test goes
  // on.
  ASSERT_EQ(text.size(), 36u) << text;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      EXPECT_EQ(text[i], '-') << text;
    } else {
      EXPECT_TRUE(std::strchr("0123456789abcdef", text[i]) != nullptr) << text;
    }
  }
  // The last eight digits are the fourth word of the hash, which holds the plain sum of the
  // lengths mixed in. The four digits before them in the same group belong to the third word.
  EXPECT_EQ(text.substr(28), countDigits) << "byte count";
}

TEST(GuidText, WordsLaidOutAsEightFourFourFourTwelve) {
  moxcore::utility::Guid guid;
  guid.data1 = 1;
  guid.data2 = 0;
  guid.data3 = 2;
  // The first two bytes form the fourth group and the other six the fifth, so 0, 3, 0, 0, 0, 0x4e
  // after the dash reads 00030000004e.
  const uint8_t tail[8] = {0, 0, 0, 3, 0, 0, 0, 0x4e};
  std::memcpy(guid.data4, tail, 8);
  char text[37];
  // Filled with x so that the zero at index 36 can only have come from ToText.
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
  // The key starts out zeroed, so any other byte here would mean that the refused call had written
  // to it.
  for (char c : key.text) EXPECT_EQ(c, 0);
}

TEST(FrameKey, CountsSeventyEightBytesAndIsStable) {
  const LeaderSettings s = Defaults();
  FramePlan plan = StartingPlan(s);
  plan.artworkName = kArtworkSplice;
  const std::string first = FrameKey(s, plan, Record(0, 0, 720, 480));
  // 0x4e is 78: 10 for the tag, 20 for five colours, 4 for the plan's background, 8 for the angle,
  // 4 for four flags, 12 for numeral, artwork name and artwork colour, 16 for the bounds and 4 for
  // the aspect.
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
  // Each entry alters one field, and flipping the lowest bit makes a colour differ whatever its
  // default is. The sweep flag has no entry because a sweeping plan gets no key. The numeral's
  // value counts even while its flag is off: the key takes the fields as they stand, not what
  // would be visible.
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
    // Fresh copies for each entry keep one change from hiding behind another.
    LeaderSettings s = base;
    FramePlan plan = basePlan;
    change.apply(s, plan);
    EXPECT_NE(FrameKey(s, plan, frame), reference) << change.what;
  }
  // Still 720 x 480, only moved 10 to the right, so the position itself has to count.
  EXPECT_NE(FrameKey(base, basePlan, Record(10, 0, 730, 480)), reference) << "position";
  EXPECT_NE(FrameKey(base, basePlan, Record(0, 0, 720, 486)), reference) << "size";
  EXPECT_NE(FrameKey(base, basePlan, frame, TPIX_ASPECT(10, 11)), reference) << "pixel aspect";

  // The audio flags never reach a frame key.
  LeaderSettings flags = base;
  // The plan is reused, not rebuilt, so cueBlipOnOut cannot show either: it reaches a key only
  // through the cue mark flag of a plan built from it.
  flags.cueBlipOn2 = 0;
  flags.cueBlipAtAllSeconds = 1;
  flags.cueBlipOnOut = 0;
  flags.initialised = 7;
  EXPECT_EQ(FrameKey(flags, basePlan, frame), reference);
}

TEST(FrameKey, DistinctPlansOfTheLeaderGetDistinctKeys) {
  const LeaderSettings s = Defaults();
  const TPixRecord frame = Record(0, 0, 1920, 1080);
  std::map<std::string, std::string> planOfKey;
  for (int32_t second = 0; second <= 10; ++second) {
    for (int32_t slot = 0; slot <= 30; ++slot) {
      const double fraction = slot / 30.0;
      const FramePlan plan = BuildFramePlan({second, slot, fraction}, s);
      KeyText key;
      // Sweeping plans are passed over. The minimum number of keys at the end makes sure that
      // enough plans are left for the comparison to mean something.
      if (!MakeFrameKey(key, s, plan, frame, TPIX_SQUARE_PIXELS)) continue;
      char summary[160];
      std::snprintf(summary, sizeof(summary), "bg=%06x n=%d art=%s/%06x cue=%d", plan.background,
                    plan.drawNumeral ? plan.numeral : 0, plan.artworkName ? plan.artworkName : "-",
                    plan.artworkColour, plan.drawCueMark);
      // emplace keeps the first entry, so a repeated key is held against the summary that claimed
      // it. Equal keys must mean equal summaries; the reverse is not tested.
      auto [it, inserted] = planOfKey.emplace(key.text, summary);
      if (!inserted) {
        EXPECT_EQ(it->second, summary) << "two plans share key " << key.text;
      }
    }
  }
  // Black, wipe, each head card, sound marks, start, each numeral alone, cue mark.
  EXPECT_GE(planOfKey.size(), 20u);
}

// A plain reference of the key recipe of the description: each datum's
// length is added to w3, then MixInData mixes its bytes, in the table's order;
// the text is w0, w1's halves, w2's halves and w3 in hexadecimal.
class ReferenceKey {
 public:
  void Mix(const void* data, size_t length) {
    // The length is added here and not by MixInData, which has to leave this word alone for the
    // text to end in the exact byte count.
    value_.w[3] += static_cast<uint32_t>(length);
    moxcore::utility::MixHash::MixInData(value_, data, length);
  }
  template <class T>
  void MixValue(T value) {
    // The type of the argument decides how many bytes go in: a uint8_t of 1 adds one byte, an
    // int32_t of 1 adds four. Changing a field's type therefore changes the key even if its value
    // stays the same.
    Mix(&value, sizeof(value));
  }
  std::string Text() const {
    char text[40];
    // A second word of 0x12345678 prints as 1234-5678. The low half of the third word and the
    // whole fourth word share the last group of twelve digits.
    std::snprintf(text, sizeof(text), "%08x-%04x-%04x-%04x-%04x%08x", value_.w[0], value_.w[1] >> 16,
                  value_.w[1] & 0xFFFFu, value_.w[2] >> 16, value_.w[2] & 0xFFFFu, value_.w[3]);
    return text;
  }

 private:
  moxcore::utility::HashValue value_;
};

std::string ReferenceFrameKey(const LeaderSettings& s, const FramePlan& p, const TPixRecord& frame,
                              uint32_t aspect) {
  ReferenceKey key;
  // Ten characters, without the terminating zero.
  key.Mix("LeaderHash", 10);
  for (uint32_t colour : {s.wipeColour, s.backgroundColour, s.lineColour, s.targetColour, s.numeralColour})
    key.MixValue(colour);
  key.MixValue(p.background);
  key.MixValue(p.sweepAngle);
  key.MixValue(p.drawSweep);
  key.MixValue(p.drawLinesAndTarget);
  key.MixValue(p.drawNumeral);
  key.MixValue(p.numeral);
  // The low 32 bits of the name's address go in, not its characters. The same text at another
  // address gives another key, so plans have to use the shared name constants, and such keys hold
  // only within one run of the program.
  key.MixValue(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p.artworkName)));
  key.MixValue(p.artworkColour);
  key.MixValue(p.drawCueMark);
  // The bounds are one datum of 16 bytes.
  const int32_t bounds[4] = {frame.bounds.left, frame.bounds.top, frame.bounds.right, frame.bounds.bottom};
  key.Mix(bounds, sizeof(bounds));
  key.MixValue(aspect);
  return key.Text();
}

std::string ReferenceArtworkKey(int32_t width, int32_t height, const char* name, uint32_t colour,
                                uint8_t placement) {
  ReferenceKey key;
  // No name adds nothing at all, not even a zero length. Here the characters themselves are mixed,
  // unlike in the frame key.
  if (name != nullptr) key.Mix(name, std::strlen(name));
  key.MixValue(width);
  key.MixValue(height);
  // Placement is mixed before colour, although the parameters come the other way round.
  key.MixValue(placement);
  key.MixValue(colour);
  return key.Text();
}

// Every datum in its place: a swap of two of them, or a datum left out,
// gives another text.
TEST(FrameKey, MixesTheDataInTheDescribedOrder) {
  // Every colour byte differs from the others, so swapping two colours, or two bytes within one,
  // would change the text.
  LeaderSettings s{};
  s.wipeColour = 0x010203;
  s.backgroundColour = 0x040506;
  s.lineColour = 0x070809;
  s.targetColour = 0x0A0B0C;
  s.numeralColour = 0x0D0E0F;
  struct Case {
    const char* what;
    FramePlan plan;
    TPixRecord frame;
    uint32_t aspect;
  };
  FramePlan numeral = StartingPlan(s);
  numeral.drawNumeral = 1;
  numeral.numeral = 4;
  FramePlan art = StartingPlan(s);
  art.artworkName = kArtworkCF;
  art.artworkColour = s.targetColour;
  // The sweep flag stays off, so the plan still gets a key while the angle contributes bytes that
  // are not zero.
  art.sweepAngle = 0.25;
  art.drawLinesAndTarget = 1;
  FramePlan cue = StartingPlan(s);
  cue.background = kBlack;
  cue.drawCueMark = 1;
  // The bounds go in as raw numbers and need not form a real rectangle: the last case has a
  // negative left edge and its bottom above its top.
  const Case cases[] = {
      {"numeral alone", numeral, Record(0, 0, 720, 480), TPIX_SQUARE_PIXELS},
      {"artwork", art, Record(10, 20, 730, 506), TPIX_ASPECT(10, 11)},
      {"cue mark", cue, Record(-4, 3, 60, 2), TPIX_ASPECT(40, 33)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FrameKey(s, c.plan, c.frame, c.aspect), ReferenceFrameKey(s, c.plan, c.frame, c.aspect)) << c.what;
  }
}

TEST(ArtworkKey, MixesTheDataInTheDescribedOrder) {
  struct Case {
    int32_t w, h;
    const char* name;
    uint32_t colour;
    uint8_t placement;
  };
  const Case cases[] = {{720, 480, "seven", 0x00F0F0F0, 1}, {1920, 1080, "splice", 0x000000FF, 0},
                        {64, 48, nullptr, 0x00123456, 0}};
  for (const Case& c : cases) {
    KeyText key;
    MakeArtworkKey(key, c.w, c.h, c.name, c.colour, c.placement);
    EXPECT_EQ(std::string(key.text), ReferenceArtworkKey(c.w, c.h, c.name, c.colour, c.placement))
        << c.w << "x" << c.h << " " << (c.name ? c.name : "(none)");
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
  // One second before and one after the range 0 to 10 are walked too, so plans outside it are held
  // to the same rule.
  for (int32_t second = -1; second <= 11; ++second) {
    for (int32_t slot = 0; slot <= 30; ++slot) {
      // The last slot stops just short of 1.0, so the fraction stays within its second.
      const double fraction = slot == 30 ? 0.9995 : slot / 30.0;
      auto keyOf = [&](const LeaderSettings& s, std::string& text) {
        // The plan is built from the same settings that are hashed, so a switch can reach the key
        // by way of the plan.
        const FramePlan plan = BuildFramePlan({second, slot, fraction}, s);
        KeyText key;
        const bool made = MakeFrameKey(key, s, plan, frame, TPIX_SQUARE_PIXELS);
        text = key.text;
        return made;
      };
      std::string withMark, withoutMark, otherAudio;
      const bool made = keyOf(on, withMark);
      // A switch must not decide whether a frame has a key at all; otherwise the texts below could
      // not be compared.
      ASSERT_EQ(keyOf(off, withoutMark), made) << second << " " << slot;
      ASSERT_EQ(keyOf(audio, otherAudio), made) << second << " " << slot;
      if (!made) continue;
      ++keyed;
      EXPECT_EQ(otherAudio, withMark) << second << " " << slot;
      // Slot 27 is the fraction 27 / 30 = 0.9, so only the last four slots of second 10 may
      // differ, and they must.
      const bool cueFrame = second == 10 && slot >= 27;
      EXPECT_EQ(withMark != withoutMark, cueFrame) << second << " " << slot;
    }
  }
  // Of the 13 * 31 = 403 frames walked, sweeping ones are skipped; this catches a run in which
  // hardly any were compared.
  EXPECT_GT(keyed, 100);
}

TEST(ArtworkKey, MixesNameSizePlacementAndColour) {
  KeyText none;
  MakeArtworkKey(none, 720, 480, nullptr, 0, 1);
  // Width 4, height 4, placement 1 and colour 4 make 13, or 0x0d. The five letters of the name
  // below bring it to 18, or 0x12.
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
  // "eight" is as long as "seven", so the letters have to count and not just the length. The last
  // case swaps width and height: the same numbers and byte count, told apart by order alone.
  const Case others[] = {{1920, 1080, "seven", 0, 1}, {720, 480, "seven", 0xFF, 1}, {720, 480, "seven", 0, 0},
                         {720, 480, "eight", 0, 1},   {480, 720, "seven", 0, 1}};
  for (const Case& c : others) {
    KeyText key;
    MakeArtworkKey(key, c.w, c.h, c.name, c.colour, c.placement);
    EXPECT_STRNE(key.text, seven.text) << c.w << "x" << c.h << " " << c.name << " " << c.colour;
  }
  KeyText again;
  MakeArtworkKey(again, 720, 480, "seven", 0, 1);
  EXPECT_STREQ(again.text, seven.text);
}

}  // namespace
