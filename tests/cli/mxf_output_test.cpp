// .mxf read back as a QC checker reads it: OP1a, MPEG-2 4:2:2 at 50 Mb/s
// in the flavour the raster takes, the first frame's timecode, 24-bit PCM
// a mono track a channel (for D-10 one element of four or eight channels,
// those not asked for silent) and every frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_runner.h"
#include "tool_output.h"

namespace host_test {
namespace {

// Operational pattern 1a: one item, one package.
constexpr const char* kOp1a = "060e2b34.04010101.0d010201.01010900";

// One run of the command and what must be read back from it. The strings name, size, rate and
// channels go in; the rest is expected output. The name also becomes the gtest parameter name, so
// it may hold only letters, digits and underscores and must be unique within its suite.
struct MxfCase {
  const char* name;
  const char* size;
  const char* rate;
  const char* channels;
  // The raster read back from the file, which a preset name in size does not show: "pal" must give
  // 720x576.
  int width, height;
  const char* commercialName;  // mediainfo's name of the flavour
  const char* gop;             // mediainfo's GOP line
  int tracks;                  // sound tracks
  // Tracks times trackChannels need not equal the channels asked for: the ntsc_d10 row asks for
  // two and expects one track of four.
  int trackChannels;           // channels in each
  const char* timecode;        // the first frame's
  int frames;
};

class MxfOutput : public ::testing::TestWithParam<MxfCase> {};

TEST_P(MxfOutput, Op1aMpeg2At50MbTimecodeTracksAndFrames) {
  const MxfCase& c = GetParam();
  ScratchFolder folder(std::string("mxf-") + c.name);
  const std::string out = folder.File("a.mxf");
  const CommandResult result =
      RunStrobane({"render", out, "--size", c.size, "--rate", c.rate, "--channels", c.channels});
  // Everything below reads the file, so a failed render ends the test here with the command's own
  // error text.
  ASSERT_EQ(result.exitCode, 0) << result.err;

  const std::string format = Probe(out, {"-show_entries", "format=format_name:format_tags"});
  EXPECT_EQ(ProbeValue(format, "format_name"), "mxf");
  EXPECT_EQ(ProbeValue(format, "TAG:operational_pattern_ul"), kOp1a);
  EXPECT_EQ(ProbeValue(format, "TAG:timecode"), c.timecode);

  // -count_frames makes ffprobe read the stream through and count, so nb_read_frames is what the
  // file really holds and not a number taken from its header.
  const std::string video = Probe(out, {"-select_streams", "v", "-count_frames", "-show_entries",
                                        "stream=codec_name,profile,bit_rate,width,height,field_order,nb_read_frames"});
  EXPECT_EQ(ProbeValue(video, "codec_name"), "mpeg2video");
  EXPECT_EQ(ProbeValue(video, "profile"), "4:2:2");
  EXPECT_EQ(ProbeValue(video, "bit_rate"), "50000000");
  EXPECT_EQ(ProbeValue(video, "width"), std::to_string(c.width));
  EXPECT_EQ(ProbeValue(video, "height"), std::to_string(c.height));
  EXPECT_EQ(ProbeValue(video, "field_order"), "progressive");
  EXPECT_EQ(ProbeValue(video, "nb_read_frames"), std::to_string(c.frames));

  // Runs one index past the last expected track: with 8 tracks, a:0 to a:7 are checked and a:8
  // must print nothing. That catches a surplus track, which checking the expected ones alone would
  // miss.
  for (int track = 0; track <= c.tracks; ++track) {
    const std::string sound = Probe(out, {"-select_streams", "a:" + std::to_string(track), "-show_entries",
                                          "stream=codec_name,channels,bits_per_sample,sample_rate"});
    if (track == c.tracks) {
      EXPECT_EQ(sound, "") << "no more tracks than channels asked for";
      break;
    }
    EXPECT_EQ(ProbeValue(sound, "codec_name"), "pcm_s24le") << track;
    EXPECT_EQ(ProbeValue(sound, "bits_per_sample"), "24") << track;
    EXPECT_EQ(ProbeValue(sound, "channels"), std::to_string(c.trackChannels)) << track;
    EXPECT_EQ(ProbeValue(sound, "sample_rate"), "48000") << track;
  }

  const std::vector<std::string> info = MediainfoLines(out);
  // An empty list would fail each check below without saying why.
  ASSERT_FALSE(info.empty()) << "mediainfo read nothing";
  EXPECT_TRUE(Has(info, "Format profile: OP-1a"));
  EXPECT_TRUE(Has(info, std::string("Commercial name: ") + c.commercialName));
  // The MPEG-2 level follows the raster: 486 and 576 lines are Main, while 720 and 1080 are High.
  EXPECT_TRUE(Has(info, "Format profile: 4:2:2@" + std::string(c.height < 720 ? "Main" : "High")));
  EXPECT_TRUE(Has(info, std::string("Format settings, GOP: ") + c.gop));
  EXPECT_TRUE(Has(info, "Bit rate: 50.0 Mb/s"));
  // The rows at 29.97 and 59.94 expect drop-frame timecode, written with ';' before the frames;
  // 23.976 has no drop-frame form and keeps ':'.
  EXPECT_TRUE(Has(info, std::string("Time code of first frame: ") + c.timecode));
  EXPECT_TRUE(Has(info, "Time code settings: Material Package"));
}

// Each frame count is 11 seconds, from 00:59:49 to 01:00:00, at the whole-number rate of the
// timecode: 25 gives 275, 23.976 counts as 24 and gives 264, and 59.94 counts as 60 and gives 660.
// Drop-frame skips no numbers at the full hour, so the product holds there too.
INSTANTIATE_TEST_SUITE_P(Flavours, MxfOutput,
                         ::testing::Values(MxfCase{"hd1080p25", "hd", "25", "8", 1920, 1080, "XDCAM HD422", "M=3, N=12",
                                                   8, 1, "00:59:49:00", 275},
                                           MxfCase{"hd1080p23976", "1920x1080", "23.976", "2", 1920, 1080,
                                                   "XDCAM HD422", "M=3, N=12", 2, 1, "00:59:49:00", 264},
                                           MxfCase{"hd720p5994", "hd720", "59.94", "1", 1280, 720, "XDCAM HD422",
                                                   "M=3, N=12", 1, 1, "00:59:49;00", 660},
                                           MxfCase{"pal_d10", "pal", "25", "4", 720, 576, "IMX 50", "N=1", 1, 4,
                                                   "00:59:49:00", 275}),
                         [](const auto& info) { return std::string(info.param.name); });

// 525 lines: two channels asked, the D-10 element's four declared.
INSTANTIATE_TEST_SUITE_P(D10At525, MxfOutput,
                         ::testing::Values(MxfCase{"ntsc_d10", "ntsc", "29.97", "2", 720, 486, "IMX 50", "N=1", 1, 4,
                                                   "00:59:49;00", 330}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MxfOutput, RefusesARasterItCannotCarryBeforeAnyWork) {
  ScratchFolder folder("mxf-refused");
  const std::string out = folder.File("a.mxf");
  const CommandResult result = RunStrobane({"render", out, "--size", "640x360"});
  // The refusal is expected as exit code 2, with a message that names both the size given and the
  // sizes .mxf takes.
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("size 640x360: .mxf takes 1920x1080 or 1280x720"), std::string::npos) << result.err;
  // An empty folder shows that the size was refused before the output file was created, so no
  // partial file is left behind.
  EXPECT_TRUE(folder.Entries().empty());
}

}  // namespace
}  // namespace host_test
