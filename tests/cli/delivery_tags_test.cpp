// What a delivery checker reads from the files: the colour standard by
// frame size (and pictures converted with the same matrix), progressive
// field order, the Matroska default duration, and Y4M headers that
// GStreamer's y4mdec takes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "command_runner.h"
#include "media_reader.h"

namespace host_test {
namespace {

// Renders files with the built command and reads them back by separate routes: ReadMedia for tags
// and pictures, a byte search for one Matroska element, and GStreamer's gst-launch-1.0 for what
// another reader makes of them. ReadBytes feeds DefaultDuration, while CommandOutput runs the
// GStreamer pipelines through a shell. The Y4M test opens its own pipe to the command instead,
// because it stops reading after two frames.
struct TagCase {
  const char* name;
  const char* output;
  const char* size;
  int height;
  // The Matroska rows expect "gbr": their pictures are stored as RGB, with no YUV matrix to name,
  // while the primaries still follow the frame size.
  const char* space;
  const char* primaries;
  // FFmpeg's names: "tv" is limited range, "pc" full range.
  const char* range;
};

class ColourTags : public ::testing::TestWithParam<TagCase> {};

TEST_P(ColourTags, StandardBySizeAndConvertedWithIt) {
  const TagCase& c = GetParam();
  ScratchFolder folder(std::string("tags-") + c.name);
  const std::string out = folder.File(c.output);
  const CommandResult result =
      RunStrobane({"render", out, "--size", c.size, "--rate", "12", "--wipe", "#3366CC", "--background", "#804020"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // Frame 18 (1.5 s) is all wipe; frame 84 (7 s) has the background in its corners.
  const Media media = ReadMedia(out, {18, 84});
  EXPECT_EQ(media.video.height, c.height);
  EXPECT_EQ(media.video.colourSpace, c.space);
  EXPECT_EQ(media.video.primaries, c.primaries);
  EXPECT_EQ(media.video.transfer, "bt709");
  EXPECT_EQ(media.video.colourRange, c.range);
  EXPECT_EQ(media.video.fieldOrder, 1) << "progressive";
  // Read back with the matrix the file names, the colours come out as drawn:
  // a picture converted with the other matrix misses by far more.
  EXPECT_TRUE(Near(media.pictures[0].At(40, 40), FromHex(0x3366CC), 3)) << "wipe";
  // Index 1 is the second frame asked for, number 84, not the file's frame 1.
  EXPECT_TRUE(Near(media.pictures[1].At(2, 2), FromHex(0x804020), 3)) << "background";
}

// Rows of 480 and 486 lines expect smpte170m primaries, 576 lines bt470bg, and 720 or more bt709,
// whatever the container.
INSTANTIATE_TEST_SUITE_P(Outputs, ColourTags,
                         ::testing::Values(TagCase{"ntsc_mov", "a.mov", "ntsc", 486, "smpte170m", "smpte170m", "tv"},
                                           TagCase{"ntsc_mp4", "a.mp4", "ntsc", 486, "smpte170m", "smpte170m", "tv"},
                                           TagCase{"ntsc_mkv", "a.mkv", "ntsc", 486, "gbr", "smpte170m", "pc"},
                                           TagCase{"dv_mp4", "a.mp4", "720x480", 480, "smpte170m", "smpte170m", "tv"},
                                           // ProRes names BT.601's matrix by one code only.
                                           TagCase{"pal_mov", "a.mov", "pal", 576, "smpte170m", "bt470bg", "tv"},
                                           TagCase{"pal_mp4", "a.mp4", "pal", 576, "bt470bg", "bt470bg", "tv"},
                                           TagCase{"pal_mkv", "a.mkv", "pal", 576, "gbr", "bt470bg", "pc"},
                                           TagCase{"hd720_mov", "a.mov", "hd720", 720, "bt709", "bt709", "tv"},
                                           TagCase{"hd720_mp4", "a.mp4", "hd720", 720, "bt709", "bt709", "tv"},
                                           TagCase{"hd_mkv", "a.mkv", "hd", 1080, "gbr", "bt709", "pc"}),
                         [](const auto& info) { return std::string(info.param.name); });

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The value of the first Matroska DefaultDuration element (ID 23 E3 83), in ns.
int64_t DefaultDuration(const std::string& file) {
  // The three ID bytes are followed by a length field and then a big-endian value. At 24 fps, a
  // length byte of 0x84 means four bytes, and 02 7B C8 6B reads as 41666667 ns.
  const size_t at = file.find("\x23\xE3\x83");
  // The length byte is at + 3 and the value starts no earlier than at + 4. The -1 returned
  // otherwise lies far outside the caller's tolerance.
  if (at == std::string::npos || at + 4 >= file.size()) return -1;
  const auto first = static_cast<uint8_t>(file[at + 3]);
  int length = 1;
  while (length <= 8 && !(first & (0x80 >> (length - 1)))) ++length;
  // The position of the first set bit gives the width of the length field, and the mask removes
  // that bit. For 40 04 the width is 2, 0x40 & 0x3F leaves 0, and the next byte makes the size 4.
  int64_t size = first & (0xFF >> length);
  for (int i = 1; i < length; ++i) size = size << 8 | static_cast<uint8_t>(file[at + 3 + i]);
  int64_t value = 0;
  // The cast matters where char is signed: a byte such as 0xC8 would otherwise extend its sign
  // over the bytes already gathered.
  for (int64_t i = 0; i < size; ++i) value = value << 8 | static_cast<uint8_t>(file[at + 3 + length + i]);
  return value;
}

std::string CommandOutput(const std::string& command) {
  std::string text;
  // A pipe that can't be opened gives empty text, so the callers' searches fail. Only standard
  // output is captured, hence the 2>&1 in their commands.
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, got);
    // Waits for the command to end. Its exit status is dropped, so a caller that needs it has the
    // shell print it.
    pclose(pipe);
  }
  return text;
}

struct MkvRateCase {
  const char* rate;
  int64_t num, den;
};

class MatroskaRate : public ::testing::TestWithParam<MkvRateCase> {};

// One frame's length in nanoseconds, which GStreamer reads back as the
// exact fraction.
TEST_P(MatroskaRate, DefaultDurationOfOneFrame) {
  const MkvRateCase& c = GetParam();
  ScratchFolder folder("mkv-rate");
  const std::string out = folder.File("a.mkv");
  ASSERT_EQ(RunStrobane({"render", out, "--size", "32x18", "--rate", c.rate}).exitCode, 0);
  // Multiplying by num keeps the comparison in whole numbers. At 24 fps, 41666667 × 24 =
  // 1000000008, which is 8 away from 10^9 and within the 24 allowed.
  const int64_t exactTimesNum = 1'000'000'000 * c.den;  // ns × num
  const int64_t duration = DefaultDuration(ReadBytes(out));
  EXPECT_LE(std::llabs(duration * c.num - exactTimesNum), c.num) << "within a nanosecond of " << c.den << "/" << c.num;
  // The -v option prints the caps agreed between elements, including the frame rate the demuxer
  // worked out.
  const std::string caps = CommandOutput("gst-launch-1.0 -v filesrc location='" + out +
                                         "' ! matroskademux name=d d.video_0 ! fakesink 2>&1");
  EXPECT_NE(caps.find("framerate=(fraction)" + std::to_string(c.num) + "/" + std::to_string(c.den)), std::string::npos)
      << caps.substr(0, 2000);
}

INSTANTIATE_TEST_SUITE_P(Rates, MatroskaRate,
                         ::testing::Values(MkvRateCase{"23.976", 24000, 1001}, MkvRateCase{"24", 24, 1},
                                           MkvRateCase{"25", 25, 1}, MkvRateCase{"29.97", 30000, 1001},
                                           MkvRateCase{"50", 50, 1}, MkvRateCase{"59.94", 60000, 1001}),
                         [](const auto& info) {
                           // Test names can't contain a dot, so "23.976" becomes fps_23_976.
                           std::string name = info.param.rate;
                           for (char& ch : name)
                             if (ch == '.') ch = '_';
                           return "fps_" + name;
                         });

struct Y4mCase {
  const char* name;
  std::vector<std::string> args;
  const char* header;
  // Counts the "FRAME\n" marker before each picture as well as its samples.
  size_t frameBytes;
};

class Y4mReaders : public ::testing::TestWithParam<Y4mCase> {};

// The start of the stream (header and two frames) is what y4mdec judges;
// the render is stopped there rather than written out in full.
TEST_P(Y4mReaders, GStreamerTakesTheHeader) {
  const Y4mCase& c = GetParam();
  ScratchFolder folder(std::string("y4m-") + c.name);
  // The arguments are joined unquoted into a shell command, so rows must hold plain words without
  // spaces or shell characters.
  std::string command = std::string(STROBANE_COMMAND) + " render - --quiet";
  for (const std::string& arg : c.args) command += " " + arg;
  std::string head;
  if (std::FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    std::vector<char> buffer(1 << 16);
    const size_t wanted = std::string(c.header).size() + 2 * c.frameBytes;
    while (head.size() < wanted) {
      // Asks for no more than is still wanted, so head ends exactly after the second frame.
      const size_t got = std::fread(buffer.data(), 1, std::min(buffer.size(), wanted - head.size()), pipe);
      if (got == 0) break;
      head.append(buffer.data(), got);
    }
    // Closes the reading end before waiting, so a render still writing meets a broken pipe and
    // ends. Its exit status says nothing useful after that and is ignored.
    pclose(pipe);
  }
  // Also catches a pipe that never opened or a render that ended early.
  ASSERT_EQ(head.size(), std::string(c.header).size() + 2 * c.frameBytes);
  EXPECT_EQ(head.substr(0, head.find('\n') + 1), c.header);
  EXPECT_LT(std::string(c.header).size(), 80u);
  EXPECT_EQ(head.substr(std::string(c.header).size(), 6), "FRAME\n");
  const std::string path = folder.File("head.y4m");
  std::ofstream(path, std::ios::binary) << head;
  // The echoed status is that of gst-launch-1.0, the last command before it.
  const std::string said =
      CommandOutput("gst-launch-1.0 -q filesrc location='" + path + "' ! y4mdec ! fakesink 2>&1; echo \"rc=$?\"");
  EXPECT_NE(said.find("rc=0"), std::string::npos) << said;
  const Media media = ReadMedia(path, {1});
  EXPECT_EQ(media.video.frames, 2);
}

// 4:2:0 stores a full luma plane and two quarter-size chroma planes, 3/2 bytes a pixel, after the
// six bytes of "FRAME\n". For 720x486 that is 524880 + 6 = 524886. Both dimensions must be even.
constexpr size_t Frame420(size_t width, size_t height) { return 6 + width * height * 3 / 2; }

INSTANTIATE_TEST_SUITE_P(
    Formats, Y4mReaders,
    ::testing::Values(Y4mCase{"ntsc",
                              {"--size", "ntsc", "--rate", "29.97"},
                              "YUV4MPEG2 W720 H486 F30000:1001 Ip A10:11 C420jpeg XCOLORRANGE=LIMITED\n",
                              Frame420(720, 486)},
                      Y4mCase{"hd720_29_97",
                              {"--size", "hd720", "--rate", "29.97"},
                              "YUV4MPEG2 W1280 H720 F30000:1001 Ip A1:1 C420jpeg XCOLORRANGE=LIMITED\n",
                              Frame420(1280, 720)},
                      Y4mCase{"uhd_59_94",
                              {"--size", "uhd", "--rate", "59.94"},
                              "YUV4MPEG2 W3840 H2160 F60000:1001 Ip A1:1 C420jpeg XCOLORRANGE=LIMITED\n",
                              Frame420(3840, 2160)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace host_test
