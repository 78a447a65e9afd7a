// ProRes is encoded on the worker threads, which share a few encoders: the
// file is the same whatever the number of threads and encoders, with either
// encoder, and whether or not the encoders split pictures into slices on
// the cores a small memory budget leaves idle.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "command_runner.h"
#include "media_reader.h"

namespace host_test {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WorkerEncoding, SameFileWhateverTheThreads) {
  for (const char* encoder : {"prores", "prores_ks"}) {
    ScratchFolder folder(std::string("workers-") + encoder);
    std::string first;
    // "--memory 64M": two threads fit, and the other cores go to slices.
    for (const std::string threads : {"1", "3", "6", "--memory 64M"}) {
      const bool budget = threads[0] == '-';
      const std::string out = folder.File((budget ? "budget" : "j" + threads) + ".mov");
      std::vector<std::string> args = {"render", out, "--size", "64x36", "--prores-encoder", encoder, "--verbose"};
      if (budget) {
        args.insert(args.end(), {"--memory", "64M"});
      } else {
        args.insert(args.end(), {"--threads", threads});
      }
      const CommandResult result = RunStrobane(args);
      ASSERT_EQ(result.exitCode, 0) << encoder << " " << threads << ": " << result.err;
      if (threads == "6") {
        EXPECT_NE(result.err.find("threads: 6 sharing 5 encoders"), std::string::npos) << result.err;
      }
      if (budget) {
        EXPECT_NE(result.err.find("threads: 2, "), std::string::npos) << result.err;
        const bool slices = std::string(encoder) == "prores_ks" && std::thread::hardware_concurrency() >= 4;
        EXPECT_EQ(result.err.find("slice threads") != std::string::npos, slices) << result.err;
      }
      const std::string bytes = ReadFile(out);
      ASSERT_FALSE(bytes.empty());
      if (first.empty()) {
        first = bytes;
        const Media media = ReadMedia(out);
        EXPECT_EQ(media.video.codec, "prores");
        EXPECT_EQ(media.video.frames, 264);
        continue;
      }
      EXPECT_TRUE(bytes == first) << encoder << ": " << threads << " wrote another file than -j1";
    }
  }
}

}  // namespace
}  // namespace host_test
