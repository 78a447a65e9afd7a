// A small render at each common frame rate, read back from the lossless
// .mkv: frame count and duration follow the clip's description, pictures
// sit at the right frames and the cue blip at the right sample.
#include <gtest/gtest.h>

#include <cmath>

#include "command_runner.h"
#include "media_reader.h"

namespace host_test {
namespace {

struct RateCase {
  const char* rate;
  bool realTime;
  int sampleRate;
  int clipScale, clipSize;  // the rate the clip runs at: frame k is at k × size / scale clip seconds
  int fileNum, fileDen;     // the rate the file is labelled with
  int64_t frames;           // ceil((11 × scale + size − 1) / size)
  int64_t blipStart;        // the blip's first (zero) sample: 9 × the module's whole sample rate
  int blipLength;           // its samples, the last of them not zero
  int64_t samples;          // the module's 11 seconds of sound
  double blipHz;            // as heard at the file's sample rate
};

class RenderAtRate : public ::testing::TestWithParam<RateCase> {};

// First frame starting at or after t seconds of clip time.
int64_t FrameAt(double seconds, const RateCase& c) {
  return static_cast<int64_t>(std::ceil(seconds * c.clipScale / c.clipSize - 1e-9));
}

TEST_P(RenderAtRate, FramesDurationPicturesAndBlip) {
  const RateCase& c = GetParam();
  ScratchFolder folder(std::string("rate-") + c.rate + (c.realTime ? "-real" : "") + "-" +
                       std::to_string(c.sampleRate));
  const std::string out = folder.File("leader.mkv");
  std::vector<std::string> args = {
      "render", out,       "--size",       "160x90",  "--rate", c.rate, "--sample-rate", std::to_string(c.sampleRate),
      "--wipe", "#3366CC", "--background", "#804020", "--quiet"};
  if (c.realTime) args.push_back("--real-time");
  const CommandResult result = RunStrobane(args);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");

  // Plain wipe at 1.5 s, numeral-only countdown slot at 7.0 s, black at 9.5 s.
  const int64_t wipeFrame = FrameAt(1.5, c);
  const int64_t numeralFrame = FrameAt(7.0, c);
  const int64_t blackFrame = FrameAt(9.5, c);
  const Media media = ReadMedia(out, {wipeFrame, numeralFrame, blackFrame});

  EXPECT_EQ(media.video.frames, c.frames);
  EXPECT_NEAR(static_cast<double>(media.video.rateNum) / media.video.rateDen,
              static_cast<double>(c.fileNum) / c.fileDen, 1e-3);
  const double pictureSeconds = static_cast<double>(c.frames) * c.fileDen / c.fileNum;
  EXPECT_NEAR(media.video.seconds, pictureSeconds, 0.002);
  EXPECT_EQ(media.video.width, 160);
  EXPECT_EQ(media.video.height, 90);

  const Picture& wipe = media.pictures[0];
  ASSERT_EQ(wipe.width, 160);
  for (auto [x, y] : {std::pair{0, 0}, {80, 45}, {159, 89}})
    EXPECT_TRUE(Near(wipe.At(x, y), FromHex(0x3366CC), 0)) << "wipe frame at " << x << "," << y;
  const Picture& numeral = media.pictures[1];
  for (auto [x, y] : {std::pair{2, 2}, {157, 2}, {2, 87}, {157, 87}})
    EXPECT_TRUE(Near(numeral.At(x, y), FromHex(0x804020), 0)) << "countdown corner " << x << "," << y;
  EXPECT_TRUE(Near(media.pictures[2].At(80, 45), FromHex(0x000000), 0));

  // One blip at the start of second 9, beginning with a zero sample.
  ASSERT_EQ(static_cast<int64_t>(media.audio.samples.size()), c.samples);
  EXPECT_EQ(media.audio.sampleRate, c.sampleRate);
  EXPECT_EQ(FirstAbove(media.audio.samples, 0.0f), c.blipStart + 1);
  EXPECT_EQ(LastAbove(media.audio.samples, 0.0f), c.blipStart + c.blipLength - 1);
  const int64_t middle = c.blipStart + c.blipLength / 2;
  // At the reference level, -20 dBFS: a tenth of full scale.
  EXPECT_NEAR(media.audio.samples[middle], 0.1 * std::sin((middle - c.blipStart) * 2 * M_PI * c.blipHz / c.sampleRate),
              1e-6);

  if (c.realTime) return;
  // Timecode seconds: the 2 starts on a frame, the blip on that frame's
  // first sample (within one where the rate is not a whole multiple), and
  // sound and picture end together.
  const int64_t frameOfTwo = FrameAt(9.0, c);
  const double twoStartsAt = static_cast<double>(frameOfTwo) * c.fileDen / c.fileNum * c.sampleRate;
  EXPECT_NEAR(static_cast<double>(c.blipStart), twoStartsAt, 1.0);
  EXPECT_NEAR(static_cast<double>(c.samples), pictureSeconds * c.sampleRate, 1.0);
  if (c.sampleRate % 1000 == 0) {
    EXPECT_EQ(c.blipStart * c.fileNum, frameOfTwo * c.fileDen * c.sampleRate) << "on the frame's first sample";
    EXPECT_EQ(c.samples * c.fileNum, c.frames * c.fileDen * c.sampleRate) << "as long as the picture";
  }
}

// At 48 kHz the 2-pop is 2401 samples long at 48048 Hz, heard at 999 Hz.
constexpr double k999 = 1000.0 * 1000 / 1001;

INSTANTIATE_TEST_SUITE_P(
    CommonRates, RenderAtRate,
    ::testing::Values(RateCase{"23.976", false, 48000, 24, 1, 24000, 1001, 264, 432432, 2401, 528528, k999},
                      RateCase{"24", false, 48000, 24, 1, 24, 1, 264, 432000, 2400, 528000, 1000},
                      RateCase{"25", false, 48000, 25, 1, 25, 1, 275, 432000, 2400, 528000, 1000},
                      RateCase{"29.97", false, 48000, 30, 1, 30000, 1001, 330, 432432, 2401, 528528, k999},
                      RateCase{"30", false, 48000, 30, 1, 30, 1, 330, 432000, 2400, 528000, 1000},
                      RateCase{"50", false, 48000, 50, 1, 50, 1, 550, 432000, 2400, 528000, 1000},
                      RateCase{"59.94", false, 48000, 60, 1, 60000, 1001, 660, 432432, 2401, 528528, k999},
                      RateCase{"60", false, 48000, 60, 1, 60, 1, 660, 432000, 2400, 528000, 1000},
                      RateCase{"12/1", false, 48000, 12, 1, 12, 1, 132, 432000, 2400, 528000, 1000},
                      // 44144.1 Hz: seconds of 44144 samples, 11 seconds trunc(44144.1f × 11).
                      RateCase{"29.97", false, 44100, 30, 1, 30000, 1001, 330, 397296, 2205, 485585,
                               44100000.0 / 44144.1},
                      RateCase{"23.976", false, 96000, 24, 1, 24000, 1001, 264, 864864, 4803, 1057056, k999},
                      // 11 real seconds: one frame more, the blip at 9.000 s.
                      RateCase{"23.976", true, 48000, 24000, 1001, 24000, 1001, 265, 432000, 2400, 528000, 1000},
                      RateCase{"29.97", true, 48000, 30000, 1001, 30000, 1001, 331, 432000, 2400, 528000, 1000},
                      RateCase{"59.94", true, 48000, 60000, 1001, 60000, 1001, 661, 432000, 2400, 528000, 1000}),
    [](const auto& info) {
      std::string name = info.param.rate;
      for (char& ch : name)
        if (ch == '.' || ch == '/') ch = '_';
      name = "fps_" + name;
      if (info.param.sampleRate != 48000) name += "_at_" + std::to_string(info.param.sampleRate);
      return info.param.realTime ? name + "_real_time" : name;
    });

// In timecode seconds the frame of the 2 is the module's picture at 9 s
// exactly, and the frame before it is still the 3.
TEST(RenderAtNtscRates, TheTwoIsOnItsFrame) {
  ScratchFolder folder("frame-of-two");
  const std::vector<std::string> look = {"--size", "160x90", "--wipe", "#3366CC", "--background", "#804020"};
  std::vector<std::string> stillArgs = {"still", folder.File("two.png"), "--time", "9"};
  stillArgs.insert(stillArgs.end(), look.begin(), look.end());
  ASSERT_EQ(RunStrobane(stillArgs).exitCode, 0);
  const Picture two = ReadMedia(folder.File("two.png"), {0}).pictures.at(0);
  for (const auto& [rate, frame] : {std::pair{"23.976", 216}, {"29.97", 270}, {"59.94", 540}}) {
    const std::string movie = folder.File(std::string("leader-") + rate + ".mkv");
    std::vector<std::string> args = {"render", movie, "--rate", rate};
    args.insert(args.end(), look.begin(), look.end());
    ASSERT_EQ(RunStrobane(args).exitCode, 0) << rate;
    const Media media = ReadMedia(movie, {frame - 1, frame});
    EXPECT_EQ(media.pictures.at(1).rgb, two.rgb) << rate << ": frame " << frame << " is the 2's first";
    EXPECT_NE(media.pictures.at(0).rgb, two.rgb) << rate << ": frame " << frame - 1 << " is not";
  }
}

// Every frame of a render on many threads is the frame the module draws
// alone for that number: none lost, repeated, reordered or taken from a
// cache entry that changed after it was stored.
TEST(RenderFrames, MatchStillsOfTheSameFrames) {
  ScratchFolder folder("render-vs-still");
  const std::string movie = folder.File("leader.mkv");
  const std::vector<std::string> look = {"--size", "160x90",  "--rate",       "30",
                                         "--wipe", "#3366CC", "--background", "#804020"};
  std::vector<std::string> args = {"render", movie, "--threads", "8"};
  args.insert(args.end(), look.begin(), look.end());
  ASSERT_EQ(RunStrobane(args).exitCode, 0);
  const std::vector<int64_t> frames = {0, 2, 5, 45, 89, 90, 100, 149, 228, 271, 285, 300, 329};
  const Media media = ReadMedia(movie, frames);
  for (size_t i = 0; i < frames.size(); ++i) {
    const std::string still = folder.File("still.png");
    std::vector<std::string> stillArgs = {"still", still, "-y", "--frame", std::to_string(frames[i])};
    stillArgs.insert(stillArgs.end(), look.begin(), look.end());
    ASSERT_EQ(RunStrobane(stillArgs).exitCode, 0);
    const Media alone = ReadMedia(still, {0});
    EXPECT_EQ(media.pictures[i].rgb, alone.pictures[0].rgb) << "frame " << frames[i];
  }
}

}  // namespace
}  // namespace host_test
