// The outputs for measuring and piping: raw frames as the module drew them,
// and the null outputs that keep nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "command_runner.h"
#include "media_reader.h"

namespace host_test {
namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 54;
constexpr size_t kFrameBytes = 4u * kWidth * kHeight;
constexpr int64_t kFrames = 264;  // 11 s at 24 fps

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Frame 'index' of a raw file against the same frame written by 'still'.
void ExpectFrameMatchesStill(const std::vector<uint8_t>& raw, int64_t index, const ScratchFolder& folder) {
  const std::string png = folder.File("still" + std::to_string(index) + ".png");
  const CommandResult still = RunStrobane({"still", png, "--size", "96x54", "--frame", std::to_string(index)});
  ASSERT_EQ(still.exitCode, 0) << still.err;
  const Media media = ReadMedia(png, {0});
  ASSERT_EQ(media.pictures.size(), 1u);
  const Picture& picture = media.pictures[0];
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* pixel = raw.data() + static_cast<size_t>(index) * kFrameBytes + 4u * (y * kWidth + x);
      const Rgb expected = picture.At(x, y);
      if (pixel[0] != expected.b || pixel[1] != expected.g || pixel[2] != expected.r) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "frame " << index << ": pixels unlike the still";
}

struct RawCase {
  const char* name;
  std::vector<std::string> args;  // "@" stands for the output
  bool toStdout;
};

class RawFrames : public ::testing::TestWithParam<RawCase> {};

TEST_P(RawFrames, EveryFrameTopRowFirstWithItsSizePrinted) {
  const RawCase& c = GetParam();
  ScratchFolder folder(std::string("raw-") + c.name);
  const std::string out = folder.File("frames.bgrx");
  std::vector<std::string> args = {"render", "--size", "96x54"};
  for (const std::string& arg : c.args) args.push_back(arg == "@" ? out : arg);
  const CommandResult result = RunStrobane(args, c.toStdout ? out : std::string());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "strobane: raw frames: bgr0 96x54 at 24 fps, 20736 bytes each, top row first\n");
  const std::vector<uint8_t> raw = ReadAll(out);
  ASSERT_EQ(raw.size(), kFrameBytes * kFrames);
  // A head card (picture not symmetric top to bottom), a countdown frame
  // with the sweep and numeral, and the last frame.
  for (const int64_t index : {int64_t{0}, int64_t{160}, kFrames - 1}) ExpectFrameMatchesStill(raw, index, folder);
}

INSTANTIATE_TEST_SUITE_P(Targets, RawFrames,
                         ::testing::Values(RawCase{"file_by_extension", {"@"}, false},
                                           RawCase{"stdout", {"--raw", "-"}, true},
                                           RawCase{"any_name", {"--raw", "@"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NullOutput, DrawsEveryFrameAndWritesNothing) {
  for (const char* mode : {"--null", "--null=convert"}) {
    const CommandResult result = RunStrobaneOnTerminal({"render", mode, "--size", "96x54", "--threads", "2"});
    ASSERT_EQ(result.exitCode, 0) << mode << ": " << result.err;
    EXPECT_NE(result.err.find("wrote nothing: 264 frames, 96x54 at 24 fps"), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace host_test
