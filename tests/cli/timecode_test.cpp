// The leader's timecode as the files carry it and FFmpeg reads it: the
// first frame's label, and counted on by the leader's frames with FFmpeg's
// own timecode arithmetic, the label of the frame after it.
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/timecode.h>
}

#include "command_runner.h"
#include "media_reader.h"

namespace host_test {
namespace {

// rateNum and rateDen do not reach the command; they only drive CountOn, so they must name the
// same rate as args, or as the default of 24 when args has none. frames serves twice, as the
// expected length of the clip and as the distance from first to after.
struct TimecodeCase {
  const char* name;
  const char* output;
  std::vector<std::string> args;
  int rateNum, rateDen;
  int64_t frames;
  const char* first;
  const char* after;
};

class TimecodeInFile : public ::testing::TestWithParam<TimecodeCase> {};

// The label 'frames' frames after 'first', as FFmpeg counts.
std::string CountOn(const std::string& first, int rateNum, int rateDen, int64_t frames) {
  AVTimecode tc{};
  // A label FFmpeg cannot parse yields "?", which equals no expected label, so the case fails with
  // a readable message. The parser also takes drop-frame counting from the separator: ';' turns it
  // on.
  if (av_timecode_init_from_string(&tc, AVRational{rateNum, rateDen}, first.c_str(), nullptr) < 0) return "?";
  // Without this flag the hours run on past 23, and 23:59:55:00 plus 264 frames at 24 fps would
  // read 24:00:06:00 instead of 00:00:06:00.
  tc.flags |= AV_TIMECODE_FLAG_24HOURSMAX;
  char text[AV_TIMECODE_STR_SIZE];
  // The number passed is an offset from the label parsed above, not an absolute frame number.
  return av_timecode_make_string(&tc, text, static_cast<int>(frames));
}

TEST_P(TimecodeInFile, FirstFrameAndTheFrameAfter) {
  const TimecodeCase& c = GetParam();
  ScratchFolder folder(std::string("timecode-") + c.name);
  const std::string out = folder.File(c.output);
  std::vector<std::string> args = {"render", out, "--size", "32x18"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const CommandResult result = RunStrobane(args);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const Media media = ReadMedia(out);
  EXPECT_EQ(media.video.frames, c.frames);
  EXPECT_EQ(media.video.timecode, c.first);
  const bool movie = std::string(c.output).ends_with(".mov") || std::string(c.output).ends_with(".mp4");
  EXPECT_EQ(media.video.timecodeTrack, movie) << "a timecode track in .mov and .mp4 only";
  // Other containers have no timecode track, so there is no second label to compare.
  if (movie) EXPECT_EQ(media.video.trackTimecode, c.first);
  // Counting starts from the label read out of the file, not from c.first, so a wrong separator
  // there would also change how the frames are counted.
  EXPECT_EQ(CountOn(media.video.timecode, c.rateNum, c.rateDen, c.frames), c.after);
}

// 264 frames at 24 fps are 11 s, which takes 00:59:49:00 to the full hour. In drop-frame the same
// start also lands on the hour, because minute 60 is a multiple of ten and skips no labels. From
// 00:00:59;20, ten frames lead to 00:01:00;02, and the other 320 are 10 s and 20 frames, giving
// 00:01:10;22.
INSTANTIATE_TEST_SUITE_P(
    Rates, TimecodeInFile,
    ::testing::Values(
        TimecodeCase{"mov_24", "a.mov", {}, 24, 1, 264, "00:59:49:00", "01:00:00:00"},
        TimecodeCase{"mp4_25", "a.mp4", {"--rate", "25"}, 25, 1, 275, "00:59:49:00", "01:00:00:00"},
        TimecodeCase{"mkv_25", "a.mkv", {"--rate", "25"}, 25, 1, 275, "00:59:49:00", "01:00:00:00"},
        TimecodeCase{"mov_29_97_df", "a.mov", {"--rate", "29.97"}, 30000, 1001, 330, "00:59:49;00", "01:00:00;00"},
        TimecodeCase{"mkv_29_97_ndf",
                     "a.mkv",
                     {"--rate", "29.97", "--non-drop-frame"},
                     30000,
                     1001,
                     330,
                     "00:59:49:00",
                     "01:00:00:00"},
        TimecodeCase{"mp4_59_94_df", "a.mp4", {"--rate", "59.94"}, 60000, 1001, 660, "00:59:49;00", "01:00:00;00"},
        // 11 real seconds at 29.97: one frame more, one label earlier.
        TimecodeCase{"mov_29_97_real_time",
                     "a.mov",
                     {"--rate", "29.97", "--real-time"},
                     30000,
                     1001,
                     331,
                     "00:59:48;29",
                     "01:00:00;00"},
        // Given: counting crosses a minute that drops labels 00 and 01.
        TimecodeCase{"mov_29_97_given",
                     "a.mov",
                     {"--rate", "29.97", "--timecode", "00:00:59;20"},
                     30000,
                     1001,
                     330,
                     "00:00:59;20",
                     "00:01:10;22"},
        TimecodeCase{"mkv_24_given", "a.mkv", {"--timecode", "10:00:00:00"}, 24, 1, 264, "10:00:00:00", "10:00:11:00"},
        TimecodeCase{"mov_24_wraps", "a.mov", {"--timecode", "23:59:55:00"}, 24, 1, 264, "23:59:55:00", "00:00:06:00"}),
    [](const auto& info) { return std::string(info.param.name); });

// The range shown is inclusive: its second label belongs to the last frame, and the label after
// the leader comes one frame later.
TEST(TimecodeInfo, ShowsFirstLastAndAfter) {
  const CommandResult result = RunStrobane({"info", "--rate", "29.97"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("timecode:      00:59:49;00 to 00:59:59;29, 01:00:00;00 after the leader (drop-frame, 30 "
                            "frames a second)"),
            std::string::npos)
      << result.out;
}

struct BadTimecode {
  std::vector<std::string> args;
  const char* message;
};

// Uses info, which checks the timecode options without a render. Each case needs exit code 2 as
// well as its message, which may be just a part of the error text.
TEST(TimecodeOptions, Refused) {
  for (const BadTimecode& c :
       {BadTimecode{{"--timecode", "1:00:00:00"}, "bad timecode '1:00:00:00': expected HH:MM:SS:FF"},
        BadTimecode{{"--timecode", "01:00:00:24"}, "frames 00 to 23 at 24 frames a second"},
        BadTimecode{{"--timecode", "24:00:00:00"}, "hours 00 to 23"},
        BadTimecode{{"--timecode", "01:00:00;00"}, "drop-frame (';') is counted only at 29.97, 59.94 and 119.88 fps"},
        BadTimecode{{"--rate", "29.97", "--non-drop-frame", "--timecode", "01:00:00;00"},
                    "is drop-frame (';'), but --non-drop-frame was given"},
        BadTimecode{{"--rate", "29.97", "--timecode", "00:01:00;01"},
                    "does not exist in drop-frame counting: frames 00 to 01 are skipped"},
        BadTimecode{{"--rate", "59.94", "--timecode", "00:01:00;03"}, "frames 00 to 03 are skipped"}}) {
    std::vector<std::string> args = {"info"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandResult result = RunStrobane(args);
    EXPECT_EQ(result.exitCode, 2) << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  // The first label of a minute that keeps its labels is fine.
  EXPECT_EQ(RunStrobane({"info", "--rate", "29.97", "--timecode", "00:10:00;00"}).exitCode, 0);
  // At 29.97 fps minute 1 begins at ;02, as ;00 and ;01 are skipped, while minute 10 above keeps
  // both.
  EXPECT_EQ(RunStrobane({"info", "--rate", "29.97", "--timecode", "00:01:00;02"}).exitCode, 0);
}

}  // namespace
}  // namespace host_test
