// Interlaced files read back: each decoded field against a still drawn at
// that field's time, the field order as every container tags it, and the
// pop on the first sample of the first field that shows the 2.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "command_runner.h"
#include "media_reader.h"
#include "tool_output.h"

namespace host_test {
namespace {

// How one field of a decoded picture compares with a still: the mean
// difference of its samples and how many of its pixels are plainly another
// picture's (off by more than 40 codes in a channel).
struct FieldDifference {
  double mean = 0;
  int64_t plainlyOff = 0;
};

FieldDifference CompareField(const Picture& picture, int parity, const Picture& still) {
  FieldDifference d;
  int64_t samples = 0;
  for (int y = parity; y < picture.height; y += 2) {
    for (int x = 0; x < picture.width; ++x) {
      int worst = 0;
      for (int c = 0; c < 3; ++c) {
        const size_t at = (static_cast<size_t>(y) * picture.width + x) * 3 + c;
        const int off = std::abs(picture.rgb[at] - still.rgb[at]);
        d.mean += off;
        worst = std::max(worst, off);
        ++samples;
      }
      if (worst > 40) ++d.plainlyOff;
    }
  }
  d.mean /= static_cast<double>(samples);
  return d;
}

Picture StillAt(const ScratchFolder& folder, const std::string& name, const std::vector<std::string>& format,
                const std::vector<std::string>& when) {
  const std::string path = folder.File(name + ".png");
  std::vector<std::string> args = {"still", path};
  args.insert(args.end(), format.begin(), format.end());
  args.insert(args.end(), when.begin(), when.end());
  const CommandResult result = RunStrobane(args);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  Media media = ReadMedia(path, {0});
  return media.pictures.empty() ? Picture{} : media.pictures.front();
}

struct FieldCase {
  const char* name;
  std::vector<std::string> format;  // --size and what else the raster needs
  const char* file;
  int64_t frame;                     // a frame of the countdown, the sweep turning
  std::vector<std::string> earlier;  // the still options of its two fields' times
  std::vector<std::string> later;
  int earlierParity;  // 0: the top field's rows are the earlier field
  int fieldOrder;     // AVFieldOrder the stream is tagged with
  double meanLimit;   // the codec's rounding, on average
  int64_t offLimit;   // pixels of a field the codec may leave plainly off
};

class InterlacedOutput : public ::testing::TestWithParam<FieldCase> {};

TEST_P(InterlacedOutput, EachFieldIsTheStillAtItsTime) {
  const FieldCase& c = GetParam();
  ScratchFolder folder(std::string("interlaced-") + c.name);
  const std::string out = folder.File(c.file);
  std::vector<std::string> args = {"render", out};
  args.insert(args.end(), c.format.begin(), c.format.end());
  const CommandResult result = RunStrobane(args);
  ASSERT_EQ(result.exitCode, 0) << result.err;

  const Media media = ReadMedia(out, {c.frame});
  EXPECT_EQ(media.video.fieldOrder, c.fieldOrder);
  ASSERT_EQ(media.pictures.size(), 1u);
  const Picture& woven = media.pictures.front();
  const Picture earlier = StillAt(folder, "earlier", c.format, c.earlier);
  const Picture later = StillAt(folder, "later", c.format, c.later);
  ASSERT_EQ(earlier.rgb.size(), woven.rgb.size());
  ASSERT_EQ(later.rgb.size(), woven.rgb.size());

  // The sweep has moved between the two times: the stills differ.
  const FieldDifference apart = CompareField(earlier, 0, later);
  EXPECT_GT(apart.plainlyOff, 200) << "the two field times show the same picture";

  const int laterParity = 1 - c.earlierParity;
  const FieldDifference earlierOwn = CompareField(woven, c.earlierParity, earlier);
  const FieldDifference laterOwn = CompareField(woven, laterParity, later);
  EXPECT_LE(earlierOwn.mean, c.meanLimit);
  EXPECT_LE(laterOwn.mean, c.meanLimit);
  EXPECT_LE(earlierOwn.plainlyOff, c.offLimit);
  EXPECT_LE(laterOwn.plainlyOff, c.offLimit);
  // Swapped fields, or one time drawn for both, would match the other still instead.
  EXPECT_GT(CompareField(woven, c.earlierParity, later).plainlyOff, 10 * (earlierOwn.plainlyOff + 10));
  EXPECT_GT(CompareField(woven, laterParity, earlier).plainlyOff, 10 * (laterOwn.plainlyOff + 10));
}

INSTANTIATE_TEST_SUITE_P(
    Rasters, InterlacedOutput,
    ::testing::Values(
        // FFV1 keeps the frame's bytes: each field is the still exactly.
        FieldCase{
            "576i25_ffv1", {"--size", "576i"}, "a.mkv", 194, {"--time", "7.76"}, {"--time", "7.78"}, 0, 2, 0.0, 0},
        // At 29.97 the clip runs in timecode seconds: frame 232's fields at 232/30 s and 7.75 s.
        FieldCase{"1080i2997_prores",
                  {"--size", "1080i5994"},
                  "a.mov",
                  232,
                  {"--frame", "232"},
                  {"--time", "7.75"},
                  0,
                  2,
                  0.1,
                  20},
        FieldCase{"480i2997_h264_bff",
                  {"--size", "480i"},
                  "a.mp4",
                  232,
                  {"--frame", "232"},
                  {"--time", "7.75"},
                  1,
                  3,
                  0.5,
                  50},
        FieldCase{"1080i25_xdcam",
                  {"--size", "1080i50"},
                  "a.mxf",
                  194,
                  {"--time", "7.76"},
                  {"--time", "7.78"},
                  0,
                  2,
                  0.3,
                  50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InterlacedOutput, PopOnTheFirstSampleOfTheFirstFieldShowingTheTwo) {
  ScratchFolder folder("interlaced-pop");
  const std::string out = folder.File("a.mov");
  const std::vector<std::string> format = {"--size", "1080i5994"};
  const CommandResult result = RunStrobane({"render", out, "--size", "1080i5994"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // The 2 is seen from 9 timecode seconds: frame 270, its earlier field.
  const Media media = ReadMedia(out, {269, 270});
  ASSERT_EQ(media.pictures.size(), 2u);
  const Picture two = StillAt(folder, "two", format, {"--time", "9"});
  const FieldDifference first = CompareField(media.pictures[1], 0, two);
  EXPECT_LE(first.plainlyOff, 20) << "frame 270's earlier field shows the 2";
  EXPECT_GT(CompareField(media.pictures[0], 1, two).plainlyOff, 10 * (first.plainlyOff + 10))
      << "frame 269's later field, half a frame before, does not";
  // Frame 270 starts at 270 × 1001/30000 s: sample 432432, a zero, then the blip.
  EXPECT_EQ(FirstAbove(media.audio.samples, 0.0f), 432432 + 1);
}

TEST(InterlacedOutput, HeadWeavesItsLeaderAsRenderDoes) {
  ScratchFolder folder("interlaced-head");
  const std::string leader = folder.File("leader.mkv");
  const std::string head = folder.File("head.mkv");
  ASSERT_EQ(RunStrobane({"render", leader, "--size", "576i"}).exitCode, 0);
  const CommandResult result = RunStrobane({"head", head, "--size", "576i", "--layout", "bars:1,leader"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const Media rendered = ReadMedia(leader, {194});
  // A second of bars (25 frames), then the leader.
  const Media headed = ReadMedia(head, {0, 1, 25 + 194});
  ASSERT_EQ(rendered.pictures.size(), 1u);
  ASSERT_EQ(headed.pictures.size(), 3u);
  EXPECT_EQ(headed.video.fieldOrder, 2);
  EXPECT_TRUE(headed.pictures[2].rgb == rendered.pictures[0].rgb) << "the leader's frame, both fields";
  // Bars are one picture in every frame, and in both fields: each row like
  // the row below it but at the bands' edges.
  const Picture& bars = headed.pictures[0];
  EXPECT_TRUE(bars.rgb == headed.pictures[1].rgb);
  int64_t rowsApart = 0;
  for (int y = 0; y + 1 < bars.height; y += 2)
    for (int x = 0; x < bars.width; ++x)
      if (!Near(bars.At(x, y), bars.At(x, y + 1), 40)) ++rowsApart;
  EXPECT_LT(rowsApart, 4 * bars.width);
}

// What each container says of the fields, as ffprobe and mediainfo read it.
TEST(InterlacedOutput, FieldOrderTaggedInEveryContainer) {
  struct Case {
    const char* file;
    const char* size;
    const char* interlace;  // null: the raster's own
    const char* fieldOrder;
    const char* mediainfoScanOrder;  // null: not looked at
    const char* codec = nullptr;
  };
  const std::vector<Case> cases = {
      {"a.mov", "1080i50", nullptr, "tt", "Top Field First"},
      {"b.mov", "480i", nullptr, "bb", "Bottom Field First"},
      {"a.mxf", "1080i5994", nullptr, "tt", "Top Field First"},
      {"d10.mxf", "576i", nullptr, "tt", "Top Field First"},
      {"a.mkv", "576i", "bff", "bb", nullptr},
      {"a.mp4", "480i", nullptr, "bb", "Bottom Field First"},
      {"a.y4m", "576i", nullptr, "tt", nullptr},
      {"dnx.mxf", "1080i5994", nullptr, "tt", "Top Field First", "dnxhd"},
  };
  ScratchFolder folder("interlaced-tags");
  for (const Case& c : cases) {
    const std::string out = folder.File(c.file);
    std::vector<std::string> args = {"render", out, "--size", c.size};
    if (c.interlace != nullptr) args.insert(args.end(), {"--interlace", c.interlace});
    if (c.codec != nullptr) args.insert(args.end(), {"--codec", c.codec});
    const CommandResult result = RunStrobane(args);
    ASSERT_EQ(result.exitCode, 0) << c.file << ": " << result.err;
    const std::string stream = ToolOutput("ffprobe", {"-v", "error", "-select_streams", "v", "-show_entries",
                                                      "stream=field_order", "-of", "default", out});
    EXPECT_EQ(ProbeValue(stream, "field_order"), c.fieldOrder) << c.file;
    // The coded pictures say so too, not the container alone.
    const std::string frame =
        ToolOutput("ffprobe", {"-v", "error", "-select_streams", "v", "-read_intervals", "%+#1", "-show_entries",
                               "frame=interlaced_frame,top_field_first", "-of", "default", out});
    EXPECT_EQ(ProbeValue(frame, "interlaced_frame"), "1") << c.file;
    EXPECT_EQ(ProbeValue(frame, "top_field_first"), std::string(c.fieldOrder) == "tt" ? "1" : "0") << c.file;
    if (c.mediainfoScanOrder != nullptr) {
      const std::string info = ToolOutput("mediainfo", {"--Inform=Video;%ScanType%|%ScanOrder/String%", out});
      EXPECT_EQ(
          info.substr(0, info.find_last_not_of('\n') + 1),
          std::string(std::string(c.file).ends_with(".mp4") ? "MBAFF" : "Interlaced") + "|" + c.mediainfoScanOrder)
          << c.file;
    }
  }
}

TEST(InterlacedOutput, RefusesARasterItsFieldsCannotShare) {
  ScratchFolder folder("interlaced-refused");
  // 4:2:0 chroma rows are a field's own: each field needs an even height.
  const CommandResult result = RunStrobane({"render", folder.File("a.mp4"), "--size", "ntsc", "--interlace", "bff"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("size 720x486: interlaced H.264 in .mp4 needs a height divisible by 4"), std::string::npos)
      << result.err;
  EXPECT_TRUE(folder.Entries().empty());
}

}  // namespace
}  // namespace host_test
