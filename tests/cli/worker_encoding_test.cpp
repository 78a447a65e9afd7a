// ProRes is encoded on the worker threads, which share a few encoders: the
// file is the same whatever the number of threads and encoders, with either
// encoder.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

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
    for (const char* threads : {"1", "3", "6"}) {
      const std::string out = folder.File(std::string("j") + threads + ".mov");
      const CommandResult result = RunStrobane(
          {"render", out, "--size", "64x36", "--threads", threads, "--prores-encoder", encoder, "--verbose"});
      ASSERT_EQ(result.exitCode, 0) << encoder << " -j" << threads << ": " << result.err;
      if (std::string(threads) == "6") {
        EXPECT_NE(result.err.find("threads: 6 sharing 5 encoders"), std::string::npos) << result.err;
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
      EXPECT_TRUE(bytes == first) << encoder << ": -j" << threads << " wrote another file than -j1";
    }
  }
}

}  // namespace
}  // namespace host_test
