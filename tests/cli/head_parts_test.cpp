// The head's pure pieces: layouts and their frames, the slate's text and
// file, and the one-frame pop's shape.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cli/cli_error.h"
#include "cli/head_layout.h"
#include "cli/pop_shape.h"
#include "cli/slate_fields.h"

using namespace strobane_cli;

namespace {

// Each expected segment reads as kind, first frame, frame count. The rate sits beside the layout
// because a bare number is seconds, which only the rate turns into frames.
struct PlacedCase {
  const char* layout;
  int fps;
  std::vector<Segment> expected;
};

// A segment starts where the one before ends. At 24 fps, bars:60 gives 1440 frames, black:10 ends
// at 1680, slate:10 at 1920, and black:29 adds 696, so the leader starts at 2616. At 30 fps, 2.5 s
// makes 75 frames, while the f suffix in 12f counts frames directly. A pop takes one frame, and
// the leader's length comes from the argument, not from the layout.
TEST(HeadLayout, SegmentsBackToBackInFrames) {
  const int64_t leader = 264;
  const PlacedCase cases[] = {
      {"bars:60,black:10,slate:10,black:29,leader",
       24,
       {{SegmentKind::kBars, 0, 1440},
        {SegmentKind::kBlack, 1440, 240},
        {SegmentKind::kSlate, 1680, 240},
        {SegmentKind::kBlack, 1920, 696},
        {SegmentKind::kLeader, 2616, 264}}},
      {"bars:2.5,black:12f,pop,leader",
       30,
       {{SegmentKind::kBars, 0, 75},
        {SegmentKind::kBlack, 75, 12},
        {SegmentKind::kPop, 87, 1},
        {SegmentKind::kLeader, 88, 264}}},
      {"slate:1f", 25, {{SegmentKind::kSlate, 0, 1}}},
  };
  for (const PlacedCase& c : cases)
    EXPECT_EQ(PlaceSegments(ParseLayout(c.layout), c.fps, leader), c.expected) << c.layout;
}

// The message must quote the piece exactly as typed. Bars need a length and the leader may not
// have one; zero, negative and infinite lengths are refused, as is anything left over after the
// number. An empty layout and a doubled comma both count as an empty piece, named ''.
TEST(HeadLayout, BadPiecesNamed) {
  const struct {
    const char* layout;
    const char* named;
  } cases[] = {
      {"bars:10,colour:5,leader", "'colour:5'"},
      {"bars:-1", "'bars:-1'"},
      {"black:abc", "'black:abc'"},
      {"black:0", "'black:0'"},
      {"black:2x", "'black:2x'"},
      {"black:-3f", "'black:-3f'"},
      {"leader:5", "'leader:5'"},
      {"bars,leader", "'bars'"},
      {"", "''"},
      {"black:2,,leader", "''"},
      {"black:inf", "'black:inf'"},
  };
  for (const auto& c : cases) {
    try {
      // Both calls stand inside the try, so a piece may be refused while parsing or while placing.
      PlaceSegments(ParseLayout(c.layout), 24, 264);
      ADD_FAILURE() << c.layout << " was taken";
    } catch (const UsageError& error) {
      EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
    }
  }
}

// Only the first colon splits a line, so the client keeps its own. The trailing space after Winter
// and the carriage return after PRG-42 are dropped, comments and blank lines are skipped, and text
// beyond ASCII comes through unchanged.
TEST(SlateText, FileFieldsAndOptionsOverThem) {
  const SlateFields file = ParseSlateText(
      "# a comment\ntitle: Long Winter \n\nprogramme-id:PRG-42\r\nclient: Nordic: Pictures\nepisode: Épisode 三\n",
      "s.txt");
  EXPECT_EQ(file.title, "Long Winter");
  EXPECT_EQ(file.programmeId, "PRG-42");
  EXPECT_EQ(file.client, "Nordic: Pictures");
  EXPECT_EQ(file.episode, "Épisode 三");
  // Only the title is set here: a field the options leave alone must not wipe out the file's
  // value.
  SlateFields options;
  options.title = "Given";
  const SlateFields merged = MergeFields(file, options);
  EXPECT_EQ(merged.title, "Given");
  EXPECT_EQ(merged.programmeId, "PRG-42");
}

// The first case passes its length, 11, because a plain literal would end at the NUL and leave the
// valid text "title: a". That is also why text is a std::string. Lines are counted from 1.
TEST(SlateText, RefusedWithWhatIsWrong) {
  const struct {
    std::string text;
    const char* said;
  } cases[] = {
      {std::string("title: a\0b\n", 11), "is not text"},
      {"title: \xff\xfe\n", "is not text"},
      {"title: \xc0\xaf\n", "is not text"},  // an overlong '/'
      {"title: a\x1b[31mb\n", "is not text"},
      {"colour: red\n", "line 1: unknown slate field 'colour'"},
      {"title: ok\njust words\n", "line 2: expected 'key: value'"},
  };
  for (const auto& c : cases) {
    try {
      ParseSlateText(c.text, "s.txt");
      ADD_FAILURE() << c.text << " was taken";
    } catch (const UsageError& error) {
      EXPECT_NE(std::string(error.what()).find(c.said), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find("'s.txt'"), std::string::npos) << error.what();
    }
  }
  EXPECT_THROW(CheckFieldText("title", "tab\there"), UsageError);
  // The bytes C2 85 are valid UTF-8 for U+0085, a control character, so checking the encoding
  // alone would let it through.
  EXPECT_THROW(CheckFieldText("title", "C1 \xc2\x85"), UsageError);
  EXPECT_NO_THROW(CheckFieldText("title", "Ça 三 — ok"));
}

// The title is not among the lines, and an empty client or an unset episode leaves no gap. The
// date is last in the facts but comes second here, right after the programme ID.
TEST(SlateText, LinesInOrderWithTheCommandsOwn) {
  SlateFields fields;
  fields.title = "T";
  fields.programmeId = "ID";
  fields.client = "";
  const SlateFacts facts{"1920x1080", "25 fps", "16:9", "01:00:00:00", "mono", "2024-01-02"};
  const std::vector<SlateLine> lines = SlateLines(fields, facts);
  const std::vector<SlateLine> expected = {{"Programme ID", "ID"}, {"Date", "2024-01-02"}, {"Raster", "1920x1080"},
                                           {"Rate", "25 fps"},     {"Aspect", "16:9"},     {"FFOA", "01:00:00:00"},
                                           {"Audio", "mono"}};
  EXPECT_EQ(lines, expected);
}

// The lengths are one frame at 23.976, 25, 29.97 and 59.94 fps, in whole samples at 48 kHz.
// Indices outside the frame must give zero, and the peak is 1 whatever the length.
TEST(OneFramePop, InsideItsFrameWithRamps) {
  for (const int length : {2002, 1920, 1601, 800}) {
    const double rate = 48000;
    double peak = 0;
    for (int i = 0; i < length; ++i) peak = std::max(peak, std::abs(static_cast<double>(PopSample(i, length, rate))));
    EXPECT_NEAR(peak, 1.0, 1e-6) << length;
    EXPECT_EQ(PopSample(-1, length, rate), 0.0f);
    EXPECT_EQ(PopSample(length, length, rate), 0.0f);
    EXPECT_EQ(PopSample(length - 1, length, rate), 0.0f);  // the ramp ends inside the frame
    // 5 ms up: a quarter of the way in, a quarter as loud at most.
    EXPECT_LE(std::abs(PopSample(60, length, rate)), 0.25f + 1e-6f);
  }
}

// The input is all ones, so the output is the cut's envelope itself. A period of 48048 samples is
// 30 frames at 29.97. With a frame of 1601 and a ramp of 240, the sound holds full level through
// sample 1360 and falls to zero at 1600. The start stays untouched, as the blip brings its own
// attack.
TEST(OneFramePop, ModuleBlipsCutEverySecond) {
  const PopCut cut{48048, 1601, 240};
  std::vector<float> sound(3 * 48048, 1.0f);
  // Cut in uneven blocks, as the writer asks for them.
  for (size_t at = 0; at < sound.size(); at += 4800)
    CutBlipsToPop(sound.data() + at, std::min<size_t>(4800, sound.size() - at), static_cast<int64_t>(at), cut);
  for (int second = 0; second < 3; ++second) {
    const size_t start = 48048 * static_cast<size_t>(second);
    EXPECT_EQ(sound[start], 1.0f);
    EXPECT_EQ(sound[start + 1600 - 240], 1.0f);
    EXPECT_LT(sound[start + 1500], 1.0f);
    EXPECT_EQ(sound[start + 1600], 0.0f);
    EXPECT_EQ(sound[start + 1601], 0.0f);
    EXPECT_EQ(sound[start + 40000], 0.0f);
  }
}

// One cycle is 48 samples, so 12 is its crest and 36 its trough. The second check sits an hour in,
// past the whole numbers a float can hold exactly, so a phase kept in float would miss the exact
// -1.
TEST(Tone, PeaksAtFullScaleAt48k) {
  EXPECT_EQ(ToneSample(12, 1000, 48000), 1.0f);
  EXPECT_EQ(ToneSample(48000 * 3600 + 36, 1000, 48000), -1.0f);
  EXPECT_EQ(ToneSample(0, 1000, 48000), 0.0f);
}

}  // namespace
