// Each output kind, read back: the codecs and formats the name asks for,
// the pixel aspect in the file's metadata, a known pixel, and sound that
// lines up with the pictures.
#include <gtest/gtest.h>

#include <filesystem>

#include "command_runner.h"
#include "media_reader.h"

namespace host_test {
namespace {

constexpr uint32_t kWipe = 0x3366CC;
constexpr int64_t kFrames = 275;    // 11 s at 25 fps
constexpr int64_t kWipeFrame = 38;  // 1.52 s: a plain wipe-coloured frame

// One row of expectations. A null codec is a claim too: the test then requires that the file has
// no such stream.
struct FormatCase {
  const char* name;
  const char* output;      // file name in the scratch folder; "-" for standard output
  const char* videoCodec;  // null: no picture
  const char* pixelFormat;
  const char* audioCodec;  // null: no sound
  int colourTolerance;     // 0 for lossless pictures
  // Zero also marks the sound as lossless: the onset must then be exact, the threshold is zero and
  // no extra samples are allowed at the end.
  int64_t blipSlack;       // samples the blip's onset may move (lossy sound)
};

class RenderFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(RenderFormat, CodecsAspectPixelAndSound) {
  const FormatCase& c = GetParam();
  ScratchFolder folder(std::string("format-") + c.name);
  // For "-" the command's standard output is captured in a scratch file, which is then read back
  // like any other output.
  const bool toStdout = std::string(c.output) == "-";
  const std::string out = toStdout ? folder.File("stdout.y4m") : folder.File(c.output);
  const CommandResult result = RunStrobane({"render", toStdout ? "-" : out, "--size", "160x90", "--rate", "25",
                                            "--pixel-aspect", "10:11", "--wipe", "#3366CC", "--threads", "3"},
                                           toStdout ? out : std::string());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "") << "not a terminal: no progress bar";

  const bool sequence = std::string(c.output).find('%') != std::string::npos;
  if (sequence) {
    // One file per frame, 0000 to 0274, with no sound file or staging folder beside them.
    EXPECT_EQ(folder.Entries().size(), static_cast<size_t>(kFrames));
    ASSERT_TRUE(std::filesystem::exists(folder.File("0000.png")));
    ASSERT_TRUE(std::filesystem::exists(folder.File("0274.png")));
    // File 0038 is kWipeFrame. Each PNG holds a single picture, so it is picture 0 of its own
    // file.
    const Media still = ReadMedia(folder.File("0038.png"), {0});
    EXPECT_EQ(still.video.codec, "png");
    // Pixels 10:11 (narrower than tall): 11 across and 10 down a unit.
    const PngPhysical physical = ReadPngPhysical(folder.File("0038.png"));
    ASSERT_TRUE(physical.present);
    EXPECT_EQ(physical.across, 11u);
    EXPECT_EQ(physical.down, 10u);
    // Unit 0 in a PNG means that no real length is given, so 11 and 10 state only a ratio. A pixel
    // is 1/11 wide and 1/10 tall, which makes 10/11.
    EXPECT_EQ(physical.unit, 0);
    EXPECT_NEAR(physical.pixelAspect, 10.0 / 11.0, 1e-6);
    EXPECT_TRUE(Near(still.pictures[0].At(80, 45), FromHex(kWipe), 0));
    // The checks below expect one file that holds everything, which a sequence is not.
    return;
  }
  EXPECT_EQ(folder.Entries().size(), 1u) << "only the output, no staging file left";

  const Media media = ReadMedia(out, {kWipeFrame});
  if (c.videoCodec != nullptr) {
    ASSERT_TRUE(media.video.present);
    EXPECT_EQ(media.video.codec, c.videoCodec);
    EXPECT_EQ(media.video.pixelFormat, c.pixelFormat);
    // 275 frames at 25 fps are the 11.0 seconds checked below.
    EXPECT_EQ(media.video.frames, kFrames);
    EXPECT_EQ(media.video.aspectNum, 10);
    EXPECT_EQ(media.video.aspectDen, 11);
    EXPECT_NEAR(media.video.seconds, 11.0, 0.001);
    EXPECT_EQ(media.video.startSeconds, 0.0);
    // (80, 45) is the middle of the 160x90 picture. The frame is one flat colour, so the tolerance
    // has to cover only the conversion to YUV and the codec's loss, not blurred edges.
    EXPECT_TRUE(Near(media.pictures[0].At(80, 45), FromHex(kWipe), c.colourTolerance))
        << media.pictures[0].At(80, 45).r << " " << media.pictures[0].At(80, 45).g << " "
        << media.pictures[0].At(80, 45).b;
  } else {
    EXPECT_FALSE(media.video.present);
  }
  if (c.audioCodec != nullptr) {
    ASSERT_TRUE(media.audio.present);
    EXPECT_EQ(media.audio.codec, c.audioCodec);
    EXPECT_EQ(media.audio.channels, 1);
    EXPECT_EQ(media.audio.sampleRate, 48000);
    EXPECT_EQ(media.audio.startSeconds, 0.0) << "sound starts with the first picture";
    // The blip starts with the picture of the numeral 2, at 9 s.
    // Lossy: where it passes a twentieth of its -20 dBFS peak.
    const int64_t onset = FirstAbove(media.audio.samples, c.blipSlack ? 0.005f : 0.0f);
    // 9 × 48000 is 432000, and the blip's first sample is zero, so the first one above the
    // threshold is 432001. Lossless sound must hit it exactly; the AAC case may be off by 64 + 40
    // = 104 samples, about 2 ms.
    EXPECT_NEAR(static_cast<double>(onset), 432001.0, static_cast<double>(c.blipSlack) + (c.blipSlack ? 40 : 0));
    // Lossy sound ends on a whole codec frame: up to one frame (1024) more.
    EXPECT_GE(media.audio.samples.size(), 528000u);
    // 11 × 48000 is 528000. With no slack the two bounds meet and the length must be exact.
    EXPECT_LE(media.audio.samples.size(), 528000u + (c.blipSlack ? 1024u : 0u));
  } else {
    EXPECT_FALSE(media.audio.present);
  }
}

// The tolerance follows the pixel format: the YUV outputs get 3 or 4, while FFV1 in bgr0 keeps RGB
// values and must match exactly. The stdout row expects the same as the y4m row, so piping may not
// change the stream.
INSTANTIATE_TEST_SUITE_P(Outputs, RenderFormat,
                         ::testing::Values(FormatCase{"mov", "leader.mov", "prores", "yuv422p10le", "pcm_s24le", 3, 0},
                                           FormatCase{"mp4", "leader.mp4", "h264", "yuv420p", "aac", 4, 64},
                                           FormatCase{"mkv", "leader.mkv", "ffv1", "bgr0", "flac", 0, 0},
                                           FormatCase{"wav", "leader.wav", nullptr, nullptr, "pcm_s24le", 0, 0},
                                           FormatCase{"y4m", "leader.y4m", "rawvideo", "yuv420p", nullptr, 3, 0},
                                           FormatCase{"stdout", "-", "rawvideo", "yuv420p", nullptr, 3, 0},
                                           FormatCase{"png", "%04d.png", "png", "rgb24", nullptr, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BlipCase {
  std::vector<std::string> switches;
  std::vector<int> seconds;  // seconds that start with a blip
  // Not looked at when no blip is expected.
  int lastFrequency;         // of the last blip, Hz
};

class CueBlipSwitches : public ::testing::TestWithParam<BlipCase> {};

// Zero crossings in the blip's steady 40 ms give its frequency.
int FrequencyAt(const std::vector<float>& samples, int64_t start, int rate) {
  int crossings = 0;
  // Skips the first 5 ms of the blip and measures the next 40 ms, which ends 5 ms before the blip
  // does. At 32000 Hz that is 160 samples skipped and 1280 measured.
  const int64_t from = start + rate / 200, to = from + rate / 25;
  for (int64_t i = from; i < to; ++i) crossings += (samples[i] < 0) != (samples[i + 1] < 0);
  // A cycle crosses zero twice and the window is 1/25 s, so 80 crossings give 80 × 25 / 2 = 1000
  // Hz. One crossing more or less moves the result by about 12 Hz.
  return crossings * 25 / 2;
}

TEST_P(CueBlipSwitches, ReachTheSound) {
  const BlipCase& c = GetParam();
  ScratchFolder folder("blips");
  const std::string out = folder.File("blips.wav");
  // 32000 Hz differs from the 48000 Hz of the format test, so positions here are whole multiples
  // of 32000: second 9 starts at sample 288000.
  std::vector<std::string> args = {"render", out, "--sample-rate", "32000"};
  args.insert(args.end(), c.switches.begin(), c.switches.end());
  ASSERT_EQ(RunStrobane(args).exitCode, 0);
  const Media media = ReadMedia(out);
  ASSERT_EQ(media.audio.samples.size(), 352000u);
  std::vector<int> found;
  // 'at' is the second sample of a blip and a blip is 1600 samples long, so searching on from at +
  // 1600 starts just past its end. A negative result means that no further sound was found.
  for (int64_t at = FirstAbove(media.audio.samples, 0.0f); at >= 0;
       at = FirstAbove(media.audio.samples, 0.0f, at + 1600)) {
    EXPECT_EQ(at % 32000, 1) << "a blip begins with a zero sample at the second's start";
    // The copy stops 100 samples after the blip's expected end, so that later blips cannot be
    // taken for its last sample. A blip from s to s + 1599 has 'at' = s + 1, hence at + 1598.
    EXPECT_EQ(LastAbove({media.audio.samples.begin(), media.audio.samples.begin() + at + 1700}, 0.0f), at + 1598)
        << "50 ms long";
    // Whole division drops the odd sample: 288001 / 32000 is 9.
    found.push_back(static_cast<int>(at / 32000));
  }
  EXPECT_EQ(found, c.seconds);
  // back() on an empty vector is undefined, and the cases without blips end up with one.
  if (!found.empty()) {
    // 25 Hz allows for two miscounted crossings, far less than the gap between 1000 and 2000 Hz.
    EXPECT_NEAR(FrequencyAt(media.audio.samples, found.back() * 32000, 32000), c.lastFrequency, 25);
  }
}

// By default only second 9 has a blip. With --cue-blip-all there is one in every second from 3 to
// 9, and the last is then an octave higher. --no-cue-blip-on-2 alone already leaves silence, and
// adding the fourth row's second switch must not bring anything back.
INSTANTIATE_TEST_SUITE_P(Switches, CueBlipSwitches,
                         ::testing::Values(BlipCase{{}, {9}, 1000},
                                           BlipCase{{"--cue-blip-all"}, {3, 4, 5, 6, 7, 8, 9}, 2000},
                                           BlipCase{{"--no-cue-blip-on-2"}, {}, 0},
                                           BlipCase{{"--no-cue-blip-on-2", "--no-cue-blip-on-out"}, {}, 0}));

TEST(Progress, BarOnATerminalOnly) {
  ScratchFolder folder("progress");
  const CommandResult shown =
      RunStrobaneOnTerminal({"render", folder.File("a.mov"), "--size", "160x90", "--threads", "1"});
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  // A carriage return goes back to the start of the line without a new one, which is how the bar
  // overwrites itself.
  EXPECT_NE(shown.err.find("\r"), std::string::npos) << "redrawn in place";
  EXPECT_NE(shown.err.find("/264 frames"), std::string::npos) << shown.err;
  EXPECT_NE(shown.err.find(" fps "), std::string::npos) << shown.err;
  EXPECT_NE(shown.err.find(" left"), std::string::npos) << shown.err;
  EXPECT_NE(shown.err.find("wrote " + folder.File("a.mov") + ": 264 frames"), std::string::npos) << shown.err;
  // Also run on a terminal, so the silence must come from --quiet and not from the missing
  // terminal that keeps the format test's errors empty.
  const CommandResult quiet = RunStrobaneOnTerminal({"render", folder.File("b.mov"), "--size", "160x90", "--quiet"});
  ASSERT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.err, "");
}

// More threads than an encoder takes still render: the encoder gets its most.
TEST(RenderFormat, ManyThreads) {
  ScratchFolder folder("many-threads");
  // Each container brings its own encoder: ProRes, H.264 and FFV1.
  for (const char* name : {"leader.mov", "leader.mp4", "leader.mkv"}) {
    const std::string out = folder.File(name);
    const CommandResult result = RunStrobane({"render", out, "--size", "64x36", "--threads", "100", "--quiet"});
    ASSERT_EQ(result.exitCode, 0) << name << ": " << result.err;
    // The full 11 seconds at 24 fps; a frame dropped among so many threads would show in the
    // count.
    EXPECT_EQ(ReadMedia(out).video.frames, 264) << name;
  }
}

// Both of FFmpeg's ProRes encoders write 422 HQ; the default is the fast one.
TEST(RenderFormat, ProResIsTheHqProfileFromEitherEncoder) {
  // No switch tests the default encoder; the other two name one each and also cover both
  // spellings, with a space and with an equals sign.
  for (const std::vector<std::string>& choice :
       std::vector<std::vector<std::string>>{{}, {"--prores-encoder", "prores"}, {"--prores-encoder=prores_ks"}}) {
    ScratchFolder folder("prores-profile");
    const std::string out = folder.File("leader.mov");
    std::vector<std::string> args = {"render", out, "--size", "64x36", "--quiet", "--wipe", "#3366CC"};
    args.insert(args.end(), choice.begin(), choice.end());
    const CommandResult result = RunStrobane(args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Frame 36 at 24 fps is 1.5 s, inside the same plain wipe that the format test samples at 1.52
    // s.
    const Media media = ReadMedia(out, {36});
    // FFmpeg numbers the ProRes profiles from 0 for Proxy through LT and Standard to 3 for HQ.
    EXPECT_EQ(media.video.profile, 3) << "ProRes 422 HQ";
    EXPECT_EQ(media.video.frames, 264);
    EXPECT_EQ(media.audio.bitsPerSample, 24);
    // Must stop the test here, since the next line indexes the first picture.
    ASSERT_EQ(media.pictures.size(), 1u);
    EXPECT_TRUE(Near(media.pictures[0].At(32, 18), FromHex(0x3366CC), 3)) << "a plain wipe-coloured frame";
  }
}

}  // namespace
}  // namespace host_test
