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
  int timeScale;
  int sampleSize;
  int64_t frames;  // ceil((11 × scale + size − 1) / size)
};

class RenderAtRate : public ::testing::TestWithParam<RateCase> {};

// First frame starting at or after t seconds.
int64_t FrameAt(double seconds, const RateCase& c) {
  return static_cast<int64_t>(std::ceil(seconds * c.timeScale / c.sampleSize - 1e-9));
}

TEST_P(RenderAtRate, FramesDurationPicturesAndBlip) {
  const RateCase& c = GetParam();
  ScratchFolder folder(std::string("rate-") + c.rate);
  const std::string out = folder.File("leader.mkv");
  const CommandResult result = RunStrobane({"render", out, "--size", "160x90", "--rate", c.rate, "--wipe", "#3366CC",
                                            "--background", "#804020", "--quiet"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");

  // Plain wipe at 1.5 s, numeral-only countdown slot at 7.0 s, black at 9.5 s.
  const int64_t wipeFrame = FrameAt(1.5, c);
  const int64_t numeralFrame = FrameAt(7.0, c);
  const int64_t blackFrame = FrameAt(9.5, c);
  const Media media = ReadMedia(out, {wipeFrame, numeralFrame, blackFrame});

  EXPECT_EQ(media.video.frames, c.frames);
  // Matroska keeps milliseconds, so its average rate is near, not exact.
  EXPECT_NEAR(static_cast<double>(media.video.rateNum) / media.video.rateDen,
              static_cast<double>(c.timeScale) / c.sampleSize, 1e-3);
  EXPECT_NEAR(media.video.seconds, static_cast<double>(c.frames) * c.sampleSize / c.timeScale, 0.002);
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

  // One blip at the start of second 9: 48000 × 9 = 432000, 2400 samples long,
  // beginning with a zero sample.
  ASSERT_EQ(media.audio.samples.size(), 528000u);
  EXPECT_EQ(media.audio.sampleRate, 48000);
  EXPECT_EQ(FirstAbove(media.audio.samples, 0.0f), 432001);
  EXPECT_EQ(LastAbove(media.audio.samples, 0.0f), 434399);
  EXPECT_NEAR(media.audio.samples[432000 + 1200], std::sin(1200 * 2 * M_PI * 1000 / 48000), 1e-5);
}

INSTANTIATE_TEST_SUITE_P(CommonRates, RenderAtRate,
                         ::testing::Values(RateCase{"23.976", 24000, 1001, 265}, RateCase{"24", 24, 1, 264},
                                           RateCase{"25", 25, 1, 275}, RateCase{"29.97", 30000, 1001, 331},
                                           RateCase{"30", 30, 1, 330}, RateCase{"50", 50, 1, 550},
                                           RateCase{"59.94", 60000, 1001, 661}, RateCase{"60", 60, 1, 660},
                                           RateCase{"12/1", 12, 1, 132}),
                         [](const auto& info) {
                           std::string name = info.param.rate;
                           for (char& ch : name)
                             if (ch == '.' || ch == '/') ch = '_';
                           return "fps_" + name;
                         });

// Every frame of a render on many threads is the frame the module draws
// alone for that number: none lost, repeated, reordered or taken from a
// cache entry that changed after it was stored.
TEST(RenderFrames, MatchStillsOfTheSameFrames) {
  ScratchFolder folder("render-vs-still");
  const std::string movie = folder.File("leader.mkv");
  const std::vector<std::string> look = {"--size", "160x90", "--rate", "30", "--wipe", "#3366CC", "--background",
                                         "#804020"};
  std::vector<std::string> args = {"render", movie, "--threads", "8"};
  args.insert(args.end(), look.begin(), look.end());
  ASSERT_EQ(RunStrobane(args).exitCode, 0);
  const std::vector<int64_t> frames = {0, 2, 5, 45, 89, 90, 100, 149, 228, 271, 285, 300, 329};
  const Media media = ReadMedia(movie, frames);
  for (size_t i = 0; i < frames.size(); ++i) {
    const std::string still = folder.File("still.png");
    std::vector<std::string> stillArgs = {"still", still, "--frame", std::to_string(frames[i])};
    stillArgs.insert(stillArgs.end(), look.begin(), look.end());
    ASSERT_EQ(RunStrobane(stillArgs).exitCode, 0);
    const Media alone = ReadMedia(still, {0});
    EXPECT_EQ(media.pictures[i].rgb, alone.pictures[0].rgb) << "frame " << frames[i];
  }
}

}  // namespace
}  // namespace host_test
