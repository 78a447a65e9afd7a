// The clip files editors add, played by melt as an editor's MLT plays
// them: the clips shipped in docs/ (each what 'strobane clip' writes for
// its profile) and a clip made with settings, at the clip's own profile,
// with the leader's frames and its blip.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command_runner.h"
#include "editor_hosts.h"
#include "media_reader.h"

namespace adapter_test {
namespace {

using host_test::FirstAbove;
using host_test::Media;
using host_test::ReadMedia;
using host_test::ScratchFolder;

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// melt plays the clip at its own profile (no -profile, and no consumer
// size, which would replace the clip's profile) into a lossless .mkv.
Media PlayClip(const std::string& clip, const std::string& out, const std::vector<int64_t>& frames) {
  const ProgramResult result =
      RunProgram({"melt", "-quiet", clip, "-consumer", "avformat:" + out, "real_time=-1", "vcodec=ffv1", "pix_fmt=bgr0",
                  "acodec=pcm_f32le", "frequency=48000", "channels=2"},
                 Editors().mlt);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  return ReadMedia(out, frames);
}

bool EveryPixelIs(const host_test::Picture& picture, uint8_t r, uint8_t g, uint8_t b) {
  for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
    if (picture.rgb[i] != r || picture.rgb[i + 1] != g || picture.rgb[i + 2] != b) return false;
  return !picture.rgb.empty();
}

struct ShippedClip {
  const char* profile;
  int rateNum, rateDen;
  int nominal;              // frames a timecode second
  const char *size, *rate;  // the command's --size and --rate
  int64_t blipSample;       // the 2's first frame's first sample at 48 kHz
};

class ShippedClips : public ::testing::TestWithParam<ShippedClip> {};

TEST_P(ShippedClips, AreTheCommandsClipAndPlayWithTheirSound) {
  const ShippedClip& c = GetParam();
  ScratchFolder folder(std::string("clip-") + c.profile);
  const std::string shipped = std::string(STROBANE_SOURCE_DIR "/docs/clips/leader-") + c.profile + ".mlt";
  const std::string made = folder.File("made.mlt");
  const host_test::CommandResult run = host_test::RunStrobane({"clip", made, "--profile", c.profile, "--quiet"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadText(shipped), ReadText(made)) << "regenerate " << shipped << " with strobane clip";

  const int64_t frames = 11 * c.nominal;
  const int64_t wipe = 3 * c.nominal / 2, four = static_cast<int64_t>(7.8 * c.nominal);
  const Media media = PlayClip(shipped, folder.File("played.mkv"), {wipe, four});
  EXPECT_EQ(media.video.frames, frames);
  EXPECT_EQ(media.video.rateNum * c.rateDen, c.rateNum * media.video.rateDen);
  ASSERT_EQ(media.pictures.size(), 2u);
  EXPECT_TRUE(EveryPixelIs(media.pictures[0], 0xA0, 0xA0, 0xA0)) << "the default wipe at 1.5 s";
  const Difference d = Compare(media.pictures[1], Still(folder.path(), four, {"--size", c.size, "--rate", c.rate}));
  EXPECT_EQ(d.maxChannel, 0) << "frame " << four;
  SavePicture(media.pictures[1],
              host_test::KeptOutputFolder() + "/clip-" + c.profile + "-frame-" + std::to_string(four) + ".png");
  const int64_t samples = std::llround(static_cast<double>(frames) * 48000.0 * c.rateDen / c.rateNum);
  EXPECT_EQ(static_cast<int64_t>(media.audio.samples.size()), samples);
  EXPECT_EQ(FirstAbove(media.audio.samples, 0.0f), c.blipSample + 1) << "the blip on the 2";
}

INSTANTIATE_TEST_SUITE_P(
    Docs, ShippedClips,
    ::testing::Values(ShippedClip{"atsc_1080p_2398", 24000, 1001, 24, "1920x1080", "23.976", 432432},
                      ShippedClip{"atsc_1080p_24", 24, 1, 24, "1920x1080", "24", 432000},
                      ShippedClip{"atsc_1080p_25", 25, 1, 25, "1920x1080", "25", 432000},
                      ShippedClip{"atsc_1080p_2997", 30000, 1001, 30, "1920x1080", "29.97", 432432},
                      ShippedClip{"atsc_1080p_30", 30, 1, 30, "1920x1080", "30", 432000},
                      ShippedClip{"atsc_720p_25", 25, 1, 25, "1280x720", "25", 432000},
                      ShippedClip{"atsc_720p_2997", 30000, 1001, 30, "1280x720", "29.97", 432432}),
    [](const auto& info) { return std::string(info.param.profile); });

// The settings in effect go into the clip: a stored record, the options
// over it, and real seconds; the size and rate pick MLT's profile.
TEST(ClipWithSettings, PlaysWithTheRecordTheOptionsAndRealSeconds) {
  ScratchFolder folder("clip-settings");
  const std::string record = folder.File("leader.settings");
  host_test::CommandResult run =
      host_test::RunStrobane({"info", "--background", "#102030", "--no-cue-blip-on-out", "--save-settings", record});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> options = {"--settings", record,  "--wipe", "#3366CC", "--cue-blip-all",
                                            "--size",     "hd720", "--rate", "29.97",   "--real-time"};
  const std::string clip = folder.File("leader.mlt");
  std::vector<std::string> args = {"clip", clip, "--quiet"};
  args.insert(args.end(), options.begin(), options.end());
  run = host_test::RunStrobane(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string text = ReadText(clip);
  EXPECT_NE(text.find("description=\"HD 720p 29.97 fps\""), std::string::npos) << text;

  const Media media = PlayClip(clip, folder.File("played.mkv"), {45, 234});
  EXPECT_EQ(media.video.frames, 331) << "11 real seconds and a frame";
  ASSERT_EQ(media.pictures.size(), 2u);
  EXPECT_TRUE(EveryPixelIs(media.pictures[0], 0x33, 0x66, 0xCC)) << "the wipe at 1.5 s";
  EXPECT_EQ(Compare(media.pictures[1], Still(folder.path(), 234, options)).maxChannel, 0) << "the background";
  EXPECT_EQ(FirstAbove(media.audio.samples, 0.0f), 3 * 48000 + 1) << "a blip every second, in real seconds";
}

// A size, rate and aspect MLT has no profile for is refused, naming the way
// out; an unknown profile name lists the known ones.
TEST(ClipRefusals, NoProfileOrAnUnknownOneIsAUsageError) {
  ScratchFolder folder("clip-refusals");
  const std::string clip = folder.File("leader.mlt");
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"clip", clip, "--size", "ntsc", "--rate", "29.97"}, "MLT has no profile for 720x486 at 29.97 fps"},
      {{"clip", clip, "--profile", "atsc_1080p_99"}, "unknown MLT profile 'atsc_1080p_99': use one of atsc_720p_2398"},
      {{"clip", clip, "--profile", "atsc_1080p_25", "--rate", "25"}, "--profile gives the size, rate and pixel aspect"},
      {{"clip"}, "'clip' needs an output name"},
  };
  for (const auto& c : cases) {
    const host_test::CommandResult run = host_test::RunStrobane(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(clip));
  }
}

}  // namespace
}  // namespace adapter_test
