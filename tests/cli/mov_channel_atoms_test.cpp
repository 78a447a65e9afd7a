// The 'chan' atom of each sound track in .mov, read from the file's bytes:
// what a QuickTime reader takes a track's channel layout from.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "command_runner.h"

namespace host_test {
namespace {

// QuickTime's layout tags.
constexpr uint32_t kMono = 100u << 16 | 1;
constexpr uint32_t kStereo = 101u << 16 | 2;
constexpr uint32_t kNone = 0;  // a sound track without a chan atom

uint32_t Big32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// Walks the boxes in [from, to); each 24-bit PCM sample entry starts a
// track's entry in 'tags', which its chan atom fills.
void Walk(const std::string& bytes, size_t from, size_t to, std::vector<uint32_t>& tags) {
  for (size_t at = from; at + 8 <= to;) {
    const size_t size = Big32(bytes, at);
    const std::string type = bytes.substr(at + 4, 4);
    if (size < 8 || at + size > to) return;
    if (type == "moov" || type == "trak" || type == "mdia" || type == "minf" || type == "stbl" || type == "wave") {
      Walk(bytes, at + 8, at + size, tags);
    } else if (type == "stsd") {
      Walk(bytes, at + 16, at + size, tags);
    } else if (type == "in24") {
      tags.push_back(kNone);
      // Sound descriptions of versions 0, 1 and 2 are 36, 52 and 72 bytes before their atoms.
      const int version = static_cast<uint8_t>(bytes[at + 16]) << 8 | static_cast<uint8_t>(bytes[at + 17]);
      Walk(bytes, at + (version == 2 ? 72 : version == 1 ? 52 : 36), at + size, tags);
    } else if (type == "chan" && !tags.empty() && size >= 24) {
      tags.back() = Big32(bytes, at + 12);
    }
    at += size;
  }
}

std::vector<uint32_t> ChannelLayoutTags(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<uint32_t> tags;
  Walk(bytes, 0, bytes.size(), tags);
  return tags;
}

// A mono track alone says Mono and a stereo track Stereo. Several mono
// tracks say nothing: FFmpeg 5.1's .mov writer takes mono tracks of one
// language and one sample format for the channels of one set, and leaves
// out their chan atoms.
TEST(MovChannelAtoms, EachSoundTracksLayout) {
  struct Case {
    std::vector<std::string> args;
    std::vector<uint32_t> tags;
  };
  const Case cases[] = {
      {{}, {kMono}},
      {{"--channels", "2"}, {kStereo}},
      {{"--tracks", "1x2,1x1"}, {kStereo, kMono}},
      {{"--tracks", "1x2,2x1"}, {kStereo, kNone, kNone}},
      {{"--tracks", "8x1"}, std::vector<uint32_t>(8, kNone)},
  };
  for (const Case& c : cases) {
    ScratchFolder folder("mov-chan");
    const std::string out = folder.File("a.mov");
    std::vector<std::string> args = {"render", out, "--size", "64x48"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandResult result = RunStrobane(args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ChannelLayoutTags(out), c.tags) << (c.args.empty() ? "mono" : c.args.back());
  }
}

}  // namespace
}  // namespace host_test
