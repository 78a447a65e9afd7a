// --channels and --level read back from every output with sound: the
// channel count and layout the file names, the blip on every channel at the
// asked peak, and the gain that never clips.
#include <gtest/gtest.h>

#include <cmath>

#include "command_runner.h"
#include "media_reader.h"

namespace host_test {
namespace {

// The asked level stands here twice: level is the text handed to --level, peakDb the same number
// for the comparison. A new case must keep the two equal, as "-18.5" and -18.5 are.
struct ChannelCase {
  const char* output;
  int channels;
  const char* layout;
  const char* level;
  double peakDb;
  double tolerance;  // dB; lossy AAC wanders a little around the peak
};

class SoundChannels : public ::testing::TestWithParam<ChannelCase> {};

// The index expected at the end for lossless files, 432001, is one past the nine-second mark at 48
// kHz (9 × 48000 = 432000). AAC is left out of that check because a lossy codec does not give back
// exact samples.
TEST_P(SoundChannels, LayoutAndPeakOnEveryChannel) {
  const ChannelCase& c = GetParam();
  ScratchFolder folder("channels");
  const std::string out = folder.File(c.output);
  const CommandResult result =
      RunStrobane({"render", out, "--size", "64x36", "--channels", std::to_string(c.channels), "--level", c.level});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const Media media = ReadMedia(out);
  ASSERT_TRUE(media.audio.present);
  EXPECT_EQ(media.audio.channels, c.channels);
  EXPECT_EQ(media.audio.channelLayout, c.layout);
  // This has to stop the test on a mismatch, since the loop below indexes channelPeaks up to
  // c.channels - 1.
  ASSERT_EQ(media.audio.channelPeaks.size(), static_cast<size_t>(c.channels));
  for (int ch = 0; ch < c.channels; ++ch) {
    // AAC codes the low-frequency channel (5.1's fourth) band-limited, far below 1 kHz.
    const bool aacLfe = std::string(c.output).ends_with(".mp4") && c.channels == 6 && ch == 3;
    if (aacLfe) {
      // 0.01 is -40 dBFS, 20 dB under the 0.1 that the other channels reach at --level -20.
      EXPECT_LT(media.audio.channelPeaks[ch], 0.01);
      continue;
    }
    // Peaks are linear, so 0.1 becomes 20 × log10(0.1) = -20 dB, and a tolerance of 0.05 dB admits
    // roughly 0.0994 to 0.1006. A silent channel gives minus infinity and fails.
    EXPECT_NEAR(20 * std::log10(media.audio.channelPeaks[ch]), c.peakDb, c.tolerance) << "channel " << ch;
  }
  // Lossless outputs: the blip where it was, only quieter, silence before it.
  if (!std::string(c.output).ends_with(".mp4")) EXPECT_EQ(FirstAbove(media.audio.samples, 0.0f), 432001);
}

INSTANTIATE_TEST_SUITE_P(Outputs, SoundChannels,
                         ::testing::Values(ChannelCase{"a.wav", 1, "mono", "-20", -20.0, 0.05},
                                           ChannelCase{"a.wav", 2, "stereo", "-20", -20.0, 0.05},
                                           ChannelCase{"a.wav", 6, "5.1", "-20", -20.0, 0.05},
                                           ChannelCase{"a.wav", 8, "7.1", "-18.5", -18.5, 0.05},
                                           ChannelCase{"a.mov", 2, "stereo", "-20", -20.0, 0.05},
                                           ChannelCase{"a.mov", 6, "5.1", "-20", -20.0, 0.05},
                                           ChannelCase{"a.mkv", 2, "stereo", "-20", -20.0, 0.05},
                                           ChannelCase{"a.mkv", 8, "7.1", "-20", -20.0, 0.05},
                                           ChannelCase{"a.mkv", 3, "2.1", "0", 0.0, 0.05},
                                           ChannelCase{"a.mp4", 2, "stereo", "-20", -20.0, 0.5},
                                           ChannelCase{"a.mp4", 6, "5.1", "-20", -20.0, 0.5}),
                         [](const auto& info) {
                           // GoogleTest wants unique names of letters, digits and underscores, so
                           // substr(2) cuts "a." off and "a.wav" with 6 channels becomes
                           // "wav_6ch". This relies on a one-letter stem. Two cases with the same
                           // extension and channel count would collide unless just one of them has
                           // a peak of 0.
                           std::string name = info.param.output;
                           name = name.substr(2) + "_" + std::to_string(info.param.channels) + "ch";
                           return name + (info.param.peakDb == 0 ? "_full_scale" : "");
                         });

// The default is the reference level; --level 0 asks for the module's own.
TEST(SoundLevel, DefaultIsTheReferenceLevel) {
  ScratchFolder folder("level-default");
  const std::string out = folder.File("a.wav");
  ASSERT_EQ(RunStrobane({"render", out}).exitCode, 0);
  const Media media = ReadMedia(out);
  // No --channels was given, so this also pins the default of one channel.
  ASSERT_EQ(media.audio.channelPeaks.size(), 1u);
  EXPECT_NEAR(20 * std::log10(media.audio.channelPeaks[0]), -20.0, 0.01);
}

TEST(SoundLevel, FullScaleIsTheModulesOwnPeakUnclipped) {
  ScratchFolder folder("level-full");
  const std::string out = folder.File("a.wav");
  ASSERT_EQ(RunStrobane({"render", out, "--level", "0"}).exitCode, 0);
  const Media media = ReadMedia(out);
  ASSERT_EQ(media.audio.channelPeaks.size(), 1u);
  // The sine's troughs reach -1 exactly; its crests stop one 24-bit step short.
  EXPECT_GE(media.audio.channelPeaks[0], 8388607.0 / 8388608.0);
  // 8388608 is 2^23, the size of the lowest signed 24-bit sample, so a trough of -1 reads as
  // exactly 1.0 and must still pass.
  EXPECT_LE(media.audio.channelPeaks[0], 1.0);
}

// The message is searched for inside the error output, so a case may give just the telling part of
// it.
struct RefusedCase {
  std::vector<std::string> args;
  const char* message;
};

TEST(SoundOptions, Refused) {
  ScratchFolder folder("sound-refused");
  for (const RefusedCase& c :
       {RefusedCase{{"--level", "3"},
                    "bad level '3': expected the blip's peak in dBFS, from -100 to 0 (0 is full "
                    "scale; more would clip)"},
        RefusedCase{{"--level", "-101"}, "bad level '-101'"}, RefusedCase{{"--level", "loud"}, "bad level 'loud'"},
        RefusedCase{{"--channels", "0"}, "bad channel count '0': expected 1 to 8"},
        RefusedCase{{"--channels", "9"}, "bad channel count '9': expected 1 to 8"}}) {
    std::vector<std::string> args = {"render", folder.File("a.wav")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandResult result = RunStrobane(args);
    EXPECT_EQ(result.exitCode, 2) << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  // Seven lies within the general range of 1 to 8, so this refusal comes from the choice of .mp4
  // and not from the count check above.
  const CommandResult seven = RunStrobane({"render", folder.File("a.mp4"), "--size", "64x36", "--channels", "7"});
  EXPECT_EQ(seven.exitCode, 2);
  EXPECT_NE(seven.err.find("7 channels: AAC in .mp4 carries 1 to 6 or 8 channels with their layout, not 7"),
            std::string::npos)
      << seven.err;
  // All six refused runs shared this folder, so a single leftover, even a partly written file,
  // would show here.
  EXPECT_TRUE(folder.Entries().empty());
}

}  // namespace
}  // namespace host_test
