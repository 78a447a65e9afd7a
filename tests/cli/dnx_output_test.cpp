// --codec dnxhd read back as a QC checker reads it: DNxHD where the raster
// and rate have a profile, DNxHR HQX elsewhere, 10-bit 4:2:2, every frame,
// the first frame's timecode and 24-bit PCM tracks (in .mxf one mono track
// a channel), OP1a in .mxf.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_runner.h"
#include "tool_output.h"

namespace host_test {
namespace {

// Renders DNx files through the command line and compares what two independent readers, ffprobe
// and mediainfo, say of them with the values in each DnxCase row. The parameterised test adds the
// row's arguments to a fixed "render ... --codec dnxhd", then checks the picture stream, the sound
// tracks one by one, and finally mediainfo's lines for the whole file. A separate test feeds in
// combinations that must be refused with exit code 2, a telling message and an empty folder.
struct DnxCase {
  const char* name;
  const char* output;
  std::vector<std::string> args;
  const char* profile;         // ffprobe's
  const char* commercialName;  // mediainfo's
  const char* formatProfile;   // mediainfo's VC-3 profile
  const char* bitRate;         // mediainfo's, of the picture
  int width, height;
  int frames;
  const char* timecode;  // the first frame's
  int tracks;            // mono sound tracks
};

class DnxOutput : public ::testing::TestWithParam<DnxCase> {};

TEST_P(DnxOutput, ProfilePixelsFramesTimecodeAndTracks) {
  const DnxCase& c = GetParam();
  ScratchFolder folder(std::string("dnx-") + c.name);
  const std::string out = folder.File(c.output);
  std::vector<std::string> args = {"render", out, "--codec", "dnxhd"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const CommandResult result = RunStrobane(args);
  ASSERT_EQ(result.exitCode, 0) << result.err;

  // With -count_frames ffprobe reads the stream through and counts, so nb_read_frames is what can
  // be read back and not a number taken from the header.
  const std::string video = Probe(out, {"-select_streams", "v:0", "-count_frames", "-show_entries",
                                        "stream=codec_name,profile,pix_fmt,width,height,nb_read_frames"});
  EXPECT_EQ(ProbeValue(video, "codec_name"), "dnxhd");
  EXPECT_EQ(ProbeValue(video, "profile"), c.profile);
  EXPECT_EQ(ProbeValue(video, "pix_fmt"), "yuv422p10le");
  EXPECT_EQ(ProbeValue(video, "width"), std::to_string(c.width));
  EXPECT_EQ(ProbeValue(video, "height"), std::to_string(c.height));
  EXPECT_EQ(ProbeValue(video, "nb_read_frames"), std::to_string(c.frames));

  // Runs one step past the last track on purpose: with tracks = 2 it probes a:0, a:1 and a:2, and
  // the last must come back empty. That catches surplus tracks as well as missing ones.
  for (int track = 0; track <= c.tracks; ++track) {
    const std::string sound = Probe(out, {"-select_streams", "a:" + std::to_string(track), "-show_entries",
                                          "stream=codec_name,channels,bits_per_sample"});
    if (track == c.tracks) {
      EXPECT_EQ(sound, "") << "no more tracks than asked for";
      break;
    }
    EXPECT_EQ(ProbeValue(sound, "codec_name"), "pcm_s24le") << track;
    EXPECT_EQ(ProbeValue(sound, "bits_per_sample"), "24") << track;
    EXPECT_EQ(ProbeValue(sound, "channels"), "1") << track;
  }

  // The list covers the whole file, picture and wrapper together, which is why "Format profile:"
  // is looked for twice in an .mxf, once with the VC-3 profile and once with OP-1a.
  const std::vector<std::string> info = MediainfoLines(out);
  // Stops here if mediainfo gave nothing, which would otherwise show up as a failure of every line
  // below.
  ASSERT_FALSE(info.empty()) << "mediainfo read nothing";
  EXPECT_TRUE(Has(info, "Format: VC-3"));
  EXPECT_TRUE(Has(info, std::string("Commercial name: ") + c.commercialName));
  EXPECT_TRUE(Has(info, std::string("Format profile: ") + c.formatProfile));
  EXPECT_TRUE(Has(info, std::string("Bit rate: ") + c.bitRate));
  EXPECT_TRUE(Has(info, "Bit rate mode: Constant"));
  EXPECT_TRUE(Has(info, "Chroma subsampling: 4:2:2"));
  EXPECT_TRUE(Has(info, "Bit depth: 10 bits"));
  // The separator matters: drop-frame timecode at 29.97 is written with a semicolon before the
  // frames, 00:59:49;00, and the 25 fps rows use a colon.
  EXPECT_TRUE(Has(info, std::string("Time code of first frame: ") + c.timecode));
  // These lines describe the MXF wrapper, so .mov rows leave them out.
  if (std::string(c.output).find(".mxf") != std::string::npos) {
    EXPECT_TRUE(Has(info, "Format profile: OP-1a"));
    EXPECT_TRUE(Has(info, "Time code settings: Material Package"));
  }
}

// Frames, rate and timecode belong together: 275 frames at 25 fps are 11 seconds, which takes
// 00:59:49:00 to 01:00:00:00. At 29.97 it is 330 frames, 11 x 30, ending at 01:00:00;00, as no
// timecode numbers are dropped at a full hour. The .mxf rows ask for --channels and expect that
// many mono tracks; the .mov row gets its eight from --tracks 8x1. That row also gives no --size,
// so it relies on the default raster being 1920x1080.
INSTANTIATE_TEST_SUITE_P(Profiles, DnxOutput,
                         ::testing::Values(DnxCase{"mxf1080p25",
                                                   "a.mxf",
                                                   {"--size", "hd", "--rate", "25", "--channels", "2"},
                                                   "DNXHD",
                                                   "DNxHD 185x",
                                                   "HD@HQX",
                                                   "184 Mb/s",
                                                   1920,
                                                   1080,
                                                   275,
                                                   "00:59:49:00",
                                                   2},
                                           DnxCase{"mxf576p25",
                                                   "a.mxf",
                                                   {"--size", "720x576", "--rate", "25", "--channels", "4"},
                                                   "DNXHR HQX",
                                                   "DNxHR HQX",
                                                   "RI@HQX",
                                                   "36.0 Mb/s",
                                                   720,
                                                   576,
                                                   275,
                                                   "00:59:49:00",
                                                   4},
                                           DnxCase{"mov1080p2997tracks",
                                                   "a.mov",
                                                   {"--rate", "29.97", "--tracks", "8x1"},
                                                   "DNXHD",
                                                   "DNxHD 220x",
                                                   "HD@HQX",
                                                   "220 Mb/s",
                                                   1920,
                                                   1080,
                                                   330,
                                                   "00:59:49;00",
                                                   8}),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike the rows above, these carry --codec themselves, because some of them test the codec name.
TEST(DnxOutput, RefusesBeforeAnyWork) {
  struct Case {
    const char* output;
    std::vector<std::string> args;
    const char* message;
  };
  // mpeg2 and vp9 take different paths: the first is a known name that .mov does not accept, the
  // second is no known name at all. The pal row has the same 720x576 raster that renders above as
  // a plain WxH; only its 12:11 pixel aspect makes it fail.
  const Case cases[] = {
      {"a.mxf", {"--codec", "dnxhd", "--size", "200x100"}, "size 200x100: DNxHR takes at least 256x120"},
      {"a.mp4", {"--codec", "dnxhd"}, "--codec dnxhd: only .mov and .mxf take a choice of codec"},
      {"a.mov", {"--codec", "mpeg2"}, "--codec mpeg2: .mov takes prores (default) or dnxhd"},
      {"a.mxf", {"--codec", "vp9"}, "bad --codec 'vp9'"},
      {"a.mxf",
       {"--codec", "dnxhd", "--size", "pal"},
       "pixel aspect 12:11: .mxf stores DNx pictures with square pixels"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder("dnx-refused");
    std::vector<std::string> args = {"render", folder.File(c.output)};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandResult result = RunStrobane(args);
    EXPECT_EQ(result.exitCode, 2) << c.message;
    // The expected text may stand anywhere in the error output, so a row can quote just the
    // telling part of a message.
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_TRUE(folder.Entries().empty()) << c.message;
  }
}

}  // namespace
}  // namespace host_test
