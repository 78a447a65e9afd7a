// A frame that repeats the one before reuses its converted or encoded
// picture: what comes back out is the same as when every frame is prepared.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <numeric>

#include "command_runner.h"
#include "media_reader.h"

namespace host_test {
namespace {

constexpr int64_t kFrames = 264;  // 11 s at 24 fps

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ReuseCase {
  const char* name;
  const char* output;
  std::vector<std::string> extra;
  bool decode;  // false: compare the files' bytes
};

class RepeatedFrames : public ::testing::TestWithParam<ReuseCase> {};

TEST_P(RepeatedFrames, SameFramesAsPreparingEach) {
  const ReuseCase& c = GetParam();
  std::vector<std::string> outputs;
  std::vector<Media> decoded;
  std::vector<int64_t> every(kFrames);
  std::iota(every.begin(), every.end(), 0);
  ScratchFolder folder(std::string("reuse-") + c.name);
  for (const char* reuse : {"--reuse", "--no-reuse"}) {
    const std::string out = folder.File(std::string(reuse + 2) + "-" + c.output);
    std::vector<std::string> args = {"render", out, "--size", "64x36", "--threads", "3", reuse};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const CommandResult result = RunStrobane(args);
    ASSERT_EQ(result.exitCode, 0) << reuse << ": " << result.err;
    if (c.decode) decoded.push_back(ReadMedia(out, every));
    outputs.push_back(out);
  }
  if (!c.decode) {
    EXPECT_EQ(ReadFile(outputs[0]), ReadFile(outputs[1]));
    return;
  }
  ASSERT_EQ(decoded[0].pictures.size(), static_cast<size_t>(kFrames));
  ASSERT_EQ(decoded[1].pictures.size(), static_cast<size_t>(kFrames));
  int different = 0;
  for (size_t i = 0; i < static_cast<size_t>(kFrames); ++i)
    if (decoded[0].pictures[i].rgb != decoded[1].pictures[i].rgb) ++different;
  EXPECT_EQ(different, 0) << "decoded frames unlike those of a render that encodes every frame";
  // The leader repeats many frames, and they must still be there, in order.
  int repeats = 0;
  for (size_t i = 1; i < static_cast<size_t>(kFrames); ++i)
    if (decoded[0].pictures[i].rgb == decoded[0].pictures[i - 1].rgb) ++repeats;
  EXPECT_GT(repeats, 50);
  EXPECT_NEAR(decoded[0].video.seconds, 11.0, 0.001);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, RepeatedFrames,
    ::testing::Values(ReuseCase{"prores", "leader.mov", {}, true},
                      ReuseCase{"prores_ks", "leader.mov", {"--prores-encoder", "prores_ks"}, true},
                      ReuseCase{"h264", "leader.mp4", {}, true}, ReuseCase{"ffv1", "leader.mkv", {}, true},
                      // Y4M converts every frame (cheaper than telling a repeat), so it has nothing to compare.
                      ReuseCase{"raw", "leader.bgrx", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A PNG sequence: every file the same as when each frame is encoded.
TEST(RepeatedFrames, PngSequenceFilesAreTheSame) {
  ScratchFolder reused("reuse-png-on"), every("reuse-png-off");
  for (const auto& [folder, reuse] : {std::pair{&reused, "--reuse"}, std::pair{&every, "--no-reuse"}}) {
    const CommandResult result =
        RunStrobane({"render", folder->File("%04d.png"), "--size", "64x36", "--threads", "3", reuse});
    ASSERT_EQ(result.exitCode, 0) << result.err;
  }
  ASSERT_EQ(reused.Entries().size(), static_cast<size_t>(kFrames));
  int different = 0;
  for (const std::string& name : reused.Entries())
    if (ReadFile(reused.File(name)) != ReadFile(every.File(name))) ++different;
  EXPECT_EQ(different, 0);
}

}  // namespace
}  // namespace host_test
