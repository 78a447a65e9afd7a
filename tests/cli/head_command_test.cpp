// strobane head and tail as a user runs them, read back with FFmpeg: frames
// and timecode up to FFOA, the pop on its frame's first sample 2 s before
// FFOA, the tone's level and pitch, black that is black, bars that are
// libavfilter's, and bad input refused with nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

extern "C" {
#include <libavutil/timecode.h>
}

#include "command_runner.h"
#include "media_reader.h"

namespace host_test {
namespace {

std::string CountOn(const std::string& first, int rateNum, int rateDen, int64_t frames) {
  AVTimecode tc{};
  if (av_timecode_init_from_string(&tc, AVRational{rateNum, rateDen}, first.c_str(), nullptr) < 0) return "?";
  tc.flags |= AV_TIMECODE_FLAG_24HOURSMAX;
  char text[AV_TIMECODE_STR_SIZE];
  return av_timecode_make_string(&tc, text, static_cast<int>(frames));
}

double PeakOf(const std::vector<float>& samples, int64_t from, int64_t to) {
  double peak = 0;
  for (int64_t i = std::max<int64_t>(from, 0); i < std::min<int64_t>(to, samples.size()); ++i)
    peak = std::max(peak, std::abs(static_cast<double>(samples[i])));
  return peak;
}

double Db(double level) { return 20 * std::log10(level); }

struct HeadCase {
  const char* name;
  const char* rate;
  int rateNum, rateDen;
  int fps;  // nominal
  int64_t frames;
  const char* first;
  const char* ffoa;         // the label after the head
  int64_t barsEndSample;    // the first sample after the bars
  int64_t popSample;        // the first sample of the frame 2 s before FFOA
  int64_t samplesPerFrame;  // rounded down
  int64_t totalSamples;     // as long as the picture
};

class DefaultHead : public ::testing::TestWithParam<HeadCase> {};

TEST_P(DefaultHead, FramesTimecodePopToneAndBlack) {
  const HeadCase& c = GetParam();
  ScratchFolder folder(std::string("head-") + c.name);
  const std::string out = folder.File("head.mov");
  const int64_t blackFrame = 60 * c.fps + 5 * c.fps;  // within the first black
  const CommandResult result =
      RunStrobane({"head", out, "--size", "64x36", "--rate", c.rate, "--title", "T", "--programme-id", "P1"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const Media media = ReadMedia(out, {0, blackFrame, c.frames - 1});
  EXPECT_EQ(media.video.frames, c.frames);
  ASSERT_TRUE(media.video.timecodeTrack);
  EXPECT_EQ(media.video.trackTimecode, c.first);
  EXPECT_EQ(CountOn(c.first, c.rateNum, c.rateDen, c.frames), c.ffoa) << "the frame after the head is FFOA";

  const std::vector<float>& sound = media.audio.samples;
  ASSERT_EQ(media.audio.sampleRate, 48000);
  // Tone: -20 dBFS to the hundredth, 1 kHz (a thousand rises through zero
  // a second), up to the last sample of the bars and no further.
  EXPECT_NEAR(Db(PeakOf(sound, 0, c.barsEndSample)), -20.0, 0.01);
  int rises = 0;
  for (int64_t i = 1; i <= 48000; ++i) rises += sound[i - 1] < 0 && sound[i] >= 0;
  EXPECT_NEAR(rises, 1000, 1);
  EXPECT_GT(PeakOf(sound, c.barsEndSample - c.samplesPerFrame, c.barsEndSample), 0.09);
  EXPECT_EQ(PeakOf(sound, c.barsEndSample, c.popSample + 1), 0.0) << "silence from the bars to the pop";
  // The pop: on the first sample of its frame (a zero, the sine's start),
  // one frame long, at the reference level.
  EXPECT_EQ(FirstAbove(sound, 0.0f, c.barsEndSample), c.popSample + 1);
  EXPECT_LT(LastAbove(sound, 0.0f), c.popSample + c.samplesPerFrame);
  EXPECT_NEAR(Db(PeakOf(sound, c.popSample, c.popSample + c.samplesPerFrame)), -20.0, 0.05);
  EXPECT_EQ(static_cast<int64_t>(sound.size()), c.totalSamples) << "sound ends with the picture";

  ASSERT_EQ(media.pictures.size(), 3u);
  const Picture& black = media.pictures[1];
  int brightest = 0;
  for (const uint8_t v : black.rgb) brightest = std::max<int>(brightest, v);
  EXPECT_LE(brightest, 1) << "black frames are black";
  EXPECT_GT(media.pictures[0].At(4, 4).r + media.pictures[0].At(4, 4).g, 100) << "bars are not black";
}

// 2 min at 24 frames a second, drop-frame labels at 29.97 (3600 frames span
// 1:59:26 of labels), and the pop 48, 50 and 60 frames before FFOA.
INSTANTIATE_TEST_SUITE_P(Rates, DefaultHead,
                         ::testing::Values(HeadCase{"fps_23_976", "23.976", 24000, 1001, 24, 2880, "00:58:00:00",
                                                    "01:00:00:00", 2882880, 5669664, 2002, 5765760},
                                           HeadCase{"fps_25", "25", 25, 1, 25, 3000, "00:58:00:00", "01:00:00:00",
                                                    2880000, 5664000, 1920, 5760000},
                                           HeadCase{"fps_29_97_df", "29.97", 30000, 1001, 30, 3600, "00:57:59;26",
                                                    "01:00:00;00", 2882880, 5669664, 1601, 5765760}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bars as libavfilter draws them, decoded from their YUV with their own
// matrix, as 8-bit RGB: the reference the lossless .mkv must match.
std::vector<uint8_t> LibavfilterBars(const std::string& source, const char* matrix, int width, int height,
                                     const std::string& path) {
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  const std::string command = "ffmpeg -v error -y -f lavfi -i '" + source + "=size=" + size +
                              ":rate=1,scale=in_color_matrix=" + matrix +
                              ":in_range=tv,format=rgb24' -frames:v 1 -f rawvideo '" + path + "'";
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size() || a.empty()) return 0;
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return sum == 0 ? 1000 : 10 * std::log10(255.0 * 255.0 * a.size() / sum);
}

TEST(HeadBars, LibavfiltersOwnForEveryRaster) {
  const struct {
    std::vector<std::string> args;
    const char* source;
    const char* matrix;
    int width, height;
  } cases[] = {
      {{"--size", "1280x720"}, "smptehdbars", "bt709", 1280, 720},
      {{"--size", "720x486", "--pixel-aspect", "10:11"}, "smptebars", "bt601", 720, 486},
      {{"--size", "720x576", "--pixel-aspect", "12:11"}, "pal75bars", "bt601", 720, 576},
      {{"--size", "320x180", "--bars", "pal100bars"}, "pal100bars", "bt601", 320, 180},
  };
  ScratchFolder folder("head-bars");
  for (const auto& c : cases) {
    const std::string out = folder.File(std::string(c.source) + ".mkv");
    std::vector<std::string> args = {"head", out, "--layout", "bars:3f,black:1f"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandResult result = RunStrobane(args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Media media = ReadMedia(out, {0, 2, 3});
    ASSERT_EQ(media.pictures.size(), 3u);
    const std::vector<uint8_t> reference =
        LibavfilterBars(c.source, c.matrix, c.width, c.height, folder.File(std::string(c.source) + ".rgb"));
    ASSERT_EQ(reference.size(), 3u * c.width * c.height) << "ffmpeg drew no " << c.source;
    EXPECT_GT(Psnr(media.pictures[0].rgb, reference), 50.0) << c.source;
    EXPECT_GT(Psnr(media.pictures[1].rgb, reference), 50.0) << c.source << ", its repeated frame";
    EXPECT_LT(Psnr(media.pictures[2].rgb, reference), 20.0) << "the black after the bars";
  }
}

// The slate read back by OCR: the given title and programme ID come back
// from the smallest raster with its narrow pixels and from UHD.
TEST(HeadSlate, ReadBackByOcr) {
  if (std::system("command -v tesseract >/dev/null 2>&1") != 0) GTEST_SKIP() << "tesseract is not installed";
  const struct {
    std::vector<std::string> args;
    const char* name;
  } cases[] = {
      {{"--size", "720x480", "--pixel-aspect", "10:11"}, "ntsc"},
      {{"--size", "3840x2160"}, "uhd"},
  };
  const std::string keep = KeptOutputFolder();
  for (const auto& c : cases) {
    ScratchFolder folder(std::string("head-slate-") + c.name);
    std::vector<std::string> args = {"head",           folder.File("%02d.png"), "--layout",   "slate:1f", "--title",
                                     "Harbour Lights", "--programme-id",        "HL-2041-07", "-y"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandResult result = RunStrobane(args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string picture = keep + "/head-slate-" + c.name + ".png";
    std::rename(folder.File("00.png").c_str(), picture.c_str());
    const std::string text = folder.File("ocr");
    ASSERT_EQ(std::system(("tesseract '" + picture + "' '" + text + "' >/dev/null 2>&1").c_str()), 0);
    std::ifstream file(text + ".txt");
    const std::string read{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_NE(read.find("Harbour Lights"), std::string::npos) << c.name << " read:\n" << read;
    EXPECT_NE(read.find("HL-2041-07"), std::string::npos) << c.name << " read:\n" << read;
  }
}

TEST(HeadInput, RefusedWithNothingWritten) {
  ScratchFolder folder("head-refused");
  const std::string binary = folder.File("slate.bin");
  {
    std::ofstream file(binary, std::ios::binary);
    file << "title: x\n" << '\0' << "\x89PNG";
  }
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"--layout", "bars:2,colour:1,leader"}, "bad layout piece 'colour:1': unknown segment"},
      {{"--layout", "black:-2,leader"}, "bad layout piece 'black:-2'"},
      {{"--layout", "black:two,leader"}, "bad layout piece 'black:two'"},
      {{"--ffoa", "00:01:00:00"}, "--ffoa 00:01:00:00 is too early"},
      {{"--title", "bell\x07"}, "bad slate field 'title': it holds a control character"},
      {{"--slate-file", binary}, "slate file '" + binary + "' is not text"},
  };
  const std::string out = folder.File("head.mov");
  for (const auto& c : cases) {
    std::vector<std::string> args = {"head", out, "--size", "64x36"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandResult result = RunStrobane(args);
    EXPECT_EQ(result.exitCode, 2) << c.said;
    EXPECT_EQ(result.err.rfind("strobane: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << "one line and the pointer to --help";
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"slate.bin"}) << c.said;
  }
}

// AAC overshoots what it is given; at the reference level the default 5.1
// head's true peak, as FFmpeg's loudness meter reads it, stays below 0 dBTP.
TEST(HeadSound, Mp4TruePeakBelowZero) {
  ScratchFolder folder("head-true-peak");
  const std::string out = folder.File("head.mp4");
  ASSERT_EQ(RunStrobane({"head", out, "--size", "64x36", "--channels", "6"}).exitCode, 0);
  const std::string log = folder.File("meter.txt");
  ASSERT_EQ(
      std::system(("ffmpeg -nostdin -v info -i '" + out + "' -af ebur128=peak=true -f null - 2>'" + log + "'").c_str()),
      0);
  std::ifstream file(log);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const size_t section = text.rfind("True peak:");
  ASSERT_NE(section, std::string::npos) << text;
  const size_t at = text.find("Peak:", section + 10);
  ASSERT_NE(at, std::string::npos) << text;
  const double truePeak = std::stod(text.substr(at + 5));
  EXPECT_LT(truePeak, 0.0) << "dBTP";
  EXPECT_GT(truePeak, -20.0) << "the tone is there, at about the reference level";
}

// The tail: black, and a one-frame pop exactly 2 s after its first frame.
TEST(Tail, PopTwoSecondsInOneFrameLong) {
  ScratchFolder folder("tail");
  const std::string out = folder.File("tail.mov");
  const CommandResult result = RunStrobane({"tail", out, "--size", "64x36", "--rate", "25", "--lfoa", "01:52:10:05"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const Media media = ReadMedia(out, {50});
  EXPECT_EQ(media.video.frames, 2 * 25 + 1 + 3 * 25);
  EXPECT_EQ(media.video.trackTimecode, "01:52:10:05");
  const std::vector<float>& sound = media.audio.samples;
  EXPECT_EQ(FirstAbove(sound, 0.0f), 96000 + 1);
  EXPECT_EQ(LastAbove(sound, 0.0f), 96000 + 1920 - 2) << "the release ends inside the frame";
  EXPECT_NEAR(Db(PeakOf(sound, 96000, 96000 + 1920)), -20.0, 0.01);
  int brightest = 0;
  for (const uint8_t v : media.pictures.at(0).rgb) brightest = std::max<int>(brightest, v);
  EXPECT_LE(brightest, 1) << "the pop's frame is black";
}

// render --pop-frames 1: the module's 50 ms blip cut to the frame of the 2.
TEST(RenderPop, OneFrameAtEveryRate) {
  ScratchFolder folder("render-pop");
  const struct {
    const char* rate;
    int64_t start, frameSamples;
  } cases[] = {{"24", 432000, 2000}, {"59.94", 432432, 800}, {"23.976", 432432, 2002}};
  for (const auto& c : cases) {
    const std::string out = folder.File(std::string("pop-") + c.rate + ".wav");
    ASSERT_EQ(RunStrobane({"render", out, "--rate", c.rate, "--pop-frames", "1"}).exitCode, 0);
    const Media media = ReadMedia(out);
    EXPECT_EQ(FirstAbove(media.audio.samples, 0.0f), c.start + 1) << c.rate;
    EXPECT_LT(LastAbove(media.audio.samples, 0.0f), c.start + c.frameSamples) << c.rate;
    EXPECT_GT(LastAbove(media.audio.samples, 0.0f), c.start + c.frameSamples - 60) << c.rate;
  }
}

}  // namespace
}  // namespace host_test
