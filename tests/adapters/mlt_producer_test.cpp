// The producer "strobane" rendered by melt to lossless files and read back:
// frame counts, pictures against the command's stills for the same
// settings and frame, and the cue blip to the sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "command_runner.h"
#include "editor_hosts.h"
#include "media_reader.h"

namespace adapter_test {
namespace {

using host_test::FirstAbove;
using host_test::LastAbove;
using host_test::Media;
using host_test::ReadMedia;
using host_test::ScratchFolder;

// melt renders 'producer' (arguments) at 'profile' into a lossless .mkv:
// FFV1 in 8-bit RGB (the producer is asked for RGB) and 32-bit float sound.
Media RenderWithMelt(const std::string& folder, const std::string& profile, const std::vector<std::string>& producer,
                     const std::vector<int64_t>& frames, const std::vector<std::string>& consumer = {}) {
  const std::string out = folder + "/melt.mkv";
  std::vector<std::string> argv = {"melt", "-quiet", "-profile", profile};
  argv.insert(argv.end(), producer.begin(), producer.end());
  argv.insert(argv.end(), {"-consumer", "avformat:" + out, "real_time=-1", "vcodec=ffv1", "pix_fmt=bgr0",
                           "acodec=pcm_f32le", "frequency=48000", "channels=2"});
  argv.insert(argv.end(), consumer.begin(), consumer.end());
  const ProgramResult result = RunProgram(argv, Editors().mlt);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  return ReadMedia(out, frames);
}

struct ProfileCase {
  const char* name;
  int width, height, rateNum, rateDen, aspectNum, aspectDen;
  const char* rate;    // the command's --rate
  int nominal;         // frames a timecode second
  int64_t frames;      // the module's frame count at this rate
  int64_t twoFrame;    // first frame that shows the 2
  int64_t blipSample;  // that frame's first sample at 48 kHz
};

class MeltAtProfile : public ::testing::TestWithParam<ProfileCase> {};

// Frames at 0.2 s (head cards), 3.0 s (the 8 begins), 7.8 s (the 4 with its
// sweep) and 10.95 s (the tail), in timecode seconds.
TEST_P(MeltAtProfile, FramesPicturesAndBlipAreTheModules) {
  const ProfileCase& c = GetParam();
  ScratchFolder folder(std::string("melt-") + c.name);
  const std::string profile =
      WriteProfile(folder.File("profile"), c.width, c.height, c.rateNum, c.rateDen, c.aspectNum, c.aspectDen);
  std::vector<int64_t> probes;
  for (double seconds : {0.2, 3.0, 7.8, 10.95}) probes.push_back(static_cast<int64_t>(seconds * c.nominal + 1e-9));
  const Media media = RenderWithMelt(folder.path(), profile, {"strobane:"}, probes);

  EXPECT_EQ(media.video.frames, c.frames);
  EXPECT_EQ(media.video.width, c.width);
  EXPECT_EQ(media.video.height, c.height);
  EXPECT_EQ(media.video.aspectNum, c.aspectNum);
  EXPECT_EQ(media.video.aspectDen, c.aspectDen);
  ASSERT_EQ(media.pictures.size(), probes.size());
  const std::vector<std::string> format = {
      "--size",         std::to_string(c.width) + "x" + std::to_string(c.height),       "--rate", c.rate,
      "--pixel-aspect", std::to_string(c.aspectNum) + ":" + std::to_string(c.aspectDen)};
  for (size_t i = 0; i < probes.size(); ++i) {
    const host_test::Picture still = Still(folder.path(), probes[i], format);
    const Difference d = Compare(media.pictures[i], still);
    EXPECT_EQ(d.maxChannel, 0) << "frame " << probes[i] << ": " << d.shareAbove4 * 100 << "% of pixels differ";
    SavePicture(media.pictures[i],
                host_test::KeptOutputFolder() + "/melt-" + c.name + "-frame-" + std::to_string(probes[i]) + ".png");
  }

  // Sound as long as the picture, silent up to the 2's first sample (a zero
  // sample: the blip starts at phase 0), then the blip.
  const int64_t samples = static_cast<int64_t>(std::llround(c.frames * 48000.0 * c.rateDen / c.rateNum));
  EXPECT_EQ(static_cast<int64_t>(media.audio.samples.size()), samples);
  EXPECT_EQ(FirstAbove(media.audio.samples, 0.0f), c.blipSample + 1);
  EXPECT_EQ(media.audio.channels, 2);
}

INSTANTIATE_TEST_SUITE_P(Profiles, MeltAtProfile,
                         ::testing::Values(ProfileCase{"hd_24", 1920, 1080, 24, 1, 1, 1, "24", 24, 264, 216, 432000},
                                           ProfileCase{"ntsc_29_97", 720, 486, 30000, 1001, 10, 11, "29.97", 30, 330,
                                                       270, 432432}),
                         [](const auto& info) { return std::string(info.param.name); });

// In real seconds the clip is 11 real seconds and a frame, and the blip sits
// at 9.000 s, as the command's --real-time has it.
TEST(MeltRealSeconds, ElevenRealSecondsAtNtscRate) {
  ScratchFolder folder("melt-real-seconds");
  const std::string profile = WriteProfile(folder.File("profile"), 160, 120, 30000, 1001, 1, 1);
  const Media media = RenderWithMelt(folder.path(), profile, {"strobane:", "real_seconds=1"}, {100});
  EXPECT_EQ(media.video.frames, 331);
  EXPECT_EQ(FirstAbove(media.audio.samples, 0.0f), 432001);
  ASSERT_EQ(media.pictures.size(), 1u);
  const Difference d =
      Compare(media.pictures[0], Still(folder.path(), 100, {"--size", "160x120", "--rate", "29.97", "--real-time"}));
  EXPECT_EQ(d.maxChannel, 0);
}

// A producer given its own in point (melt's "strobane: in=N") plays the
// clip from frame N, picture and sound, as a cut of it in a playlist does.
TEST(MeltInPoint, TheProducersOwnInPointStartsTheClipThere) {
  ScratchFolder folder("melt-in-point");
  const std::string profile = WriteProfile(folder.File("profile"), 160, 90, 24, 1, 1, 1);
  const Media media = RenderWithMelt(folder.path(), profile, {"strobane:", "in=214", "out=218"}, {0, 2});
  EXPECT_EQ(media.video.frames, 5);
  ASSERT_EQ(media.pictures.size(), 2u);
  const std::vector<std::string> format = {"--size", "160x90", "--rate", "24"};
  EXPECT_EQ(Compare(media.pictures[0], Still(folder.path(), 214, format)).maxChannel, 0) << "the 3's last frames";
  EXPECT_EQ(Compare(media.pictures[1], Still(folder.path(), 216, format)).maxChannel, 0) << "the 2";
  // The blip starts with frame 216, two frames (4000 samples) in.
  EXPECT_EQ(FirstAbove(media.audio.samples, 0.0f), 4000 + 1);
}

struct ParameterCase {
  const char* name;
  std::vector<std::string> properties;  // on the producer
  std::vector<std::string> options;     // the same for the command
  std::vector<int64_t> changed;         // frames that differ from the default leader
  std::vector<int64_t> unchanged;       // frames that do not
  std::vector<int> blipSeconds;         // where blips start, in seconds
};

class MeltParameters : public ::testing::TestWithParam<ParameterCase> {};

TEST_P(MeltParameters, ChangeWhatTheCommandsOptionsChange) {
  const ParameterCase& c = GetParam();
  ScratchFolder folder(std::string("melt-parameter-") + c.name);
  const std::string profile = WriteProfile(folder.File("profile"), 320, 180, 24, 1, 1, 1);
  std::vector<int64_t> frames = c.changed;
  frames.insert(frames.end(), c.unchanged.begin(), c.unchanged.end());
  std::vector<std::string> producer = {"strobane:"};
  producer.insert(producer.end(), c.properties.begin(), c.properties.end());
  const Media media = RenderWithMelt(folder.path(), profile, producer, frames);
  ASSERT_EQ(media.pictures.size(), frames.size());
  std::vector<std::string> options = {"--size", "320x180"};
  options.insert(options.end(), c.options.begin(), c.options.end());
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(Compare(media.pictures[i], Still(folder.path(), frames[i], options)).maxChannel, 0)
        << "frame " << frames[i] << " as the command draws it";
    const int defaultDifference =
        Compare(media.pictures[i], Still(folder.path(), frames[i], {"--size", "320x180"})).maxChannel;
    if (i < c.changed.size())
      EXPECT_GT(defaultDifference, 0) << "frame " << frames[i] << " changed";
    else
      EXPECT_EQ(defaultDifference, 0) << "frame " << frames[i] << " left alone";
  }
  std::vector<int> blips;
  for (int64_t from = 0; (from = FirstAbove(media.audio.samples, 0.0f, from)) >= 0;) {
    blips.push_back(static_cast<int>((from - 1) / 48000));
    from = (from / 48000 + 1) * 48000;  // the next second
  }
  EXPECT_EQ(blips, c.blipSeconds);
}

INSTANTIATE_TEST_SUITE_P(
    Properties, MeltParameters,
    ::testing::Values(
        ParameterCase{"defaults", {}, {}, {}, {4, 36, 187, 263}, {9}},
        // The wipe colours seconds 1 and 2 and the sweep, not the head cards or the tail.
        ParameterCase{"wipe", {"wipe=#3366cc"}, {"--wipe", "#3366CC"}, {36, 187}, {4, 252}, {9}},
        ParameterCase{"background_and_numeral",
                      {"background=#202020", "numeral=0xffffffff"},
                      {"--background", "#202020", "--numeral", "#FFFFFF"},
                      {187},
                      {252},
                      {9}},
        ParameterCase{"no_cue_mark", {"cue_blip_on_out=0"}, {"--no-cue-blip-on-out"}, {263}, {187, 252}, {9}},
        ParameterCase{"blips_every_second", {"cue_blip_all=1"}, {"--cue-blip-all"}, {}, {187}, {3, 4, 5, 6, 7, 8, 9}},
        ParameterCase{"no_blip", {"cue_blip_on_2=0"}, {"--no-cue-blip-on-2"}, {}, {187}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A project file as an editor writes it: the producer with a changed colour
// inside a playlist and a tractor.
TEST(MeltXml, AProjectFileWithTheProducerPlays) {
  ScratchFolder folder("melt-xml");
  const std::string project = folder.File("leader.mlt");
  std::ofstream(project) << R"(<?xml version="1.0" encoding="utf-8"?>
<mlt LC_NUMERIC="C" version="7.12.0">
  <profile description="320x180 24p" width="320" height="180" progressive="1" sample_aspect_num="1"
    sample_aspect_den="1" display_aspect_num="16" display_aspect_den="9" frame_rate_num="24" frame_rate_den="1"
    colorspace="709"/>
  <producer id="leader" in="0" out="263">
    <property name="mlt_service">strobane</property>
    <property name="wipe">#c03010</property>
    <property name="cue_blip_all">1</property>
  </producer>
  <playlist id="main">
    <entry producer="leader" in="0" out="263"/>
  </playlist>
  <tractor id="project">
    <track producer="main"/>
  </tractor>
</mlt>
)";
  const std::string out = folder.File("leader.mkv");
  const ProgramResult result = RunProgram({"melt", "-quiet", project, "-consumer", "avformat:" + out, "real_time=-1",
                                           "vcodec=ffv1", "pix_fmt=bgr0", "acodec=pcm_f32le"},
                                          Editors().mlt);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const Media media = ReadMedia(out, {36, 187});
  EXPECT_EQ(media.video.frames, 264);
  ASSERT_EQ(media.pictures.size(), 2u);
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(Compare(media.pictures[i], Still(folder.path(), i == 0 ? 36 : 187,
                                               {"--size", "320x180", "--wipe", "#C03010", "--cue-blip-all"}))
                  .maxChannel,
              0);
  EXPECT_EQ(FirstAbove(media.audio.samples, 0.0f), 3 * 48000 + 1) << "the first of the blips every second";
}

// Four threads drawing frames at once make the same file as one.
TEST(MeltParallel, FourRenderingThreadsMakeTheSameFrames) {
  ScratchFolder folder("melt-parallel");
  const std::string profile = WriteProfile(folder.File("profile"), 640, 360, 25, 1, 1, 1);
  std::vector<int64_t> frames;
  for (int64_t f = 0; f < 275; f += 5) frames.push_back(f);
  const Media one = RenderWithMelt(folder.path(), profile, {"strobane:"}, frames);
  const std::string four = folder.File("four.mkv");
  const ProgramResult result =
      RunProgram({"melt", "-quiet", "-profile", profile, "strobane:", "-consumer", "avformat:" + four, "real_time=-4",
                  "vcodec=ffv1", "pix_fmt=bgr0", "acodec=pcm_f32le"},
                 Editors().mlt);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const Media parallel = ReadMedia(four, frames);
  EXPECT_EQ(parallel.video.frames, 275);
  ASSERT_EQ(parallel.pictures.size(), one.pictures.size());
  for (size_t i = 0; i < frames.size(); ++i)
    EXPECT_EQ(Compare(parallel.pictures[i], one.pictures[i]).maxChannel, 0) << "frame " << frames[i];
  EXPECT_EQ(parallel.audio.samples, one.audio.samples);
}

struct YuvCase {
  const char* pixelFormat;            // what the encoder takes, and so what MLT asks the producer for
  const char* imageFormat = nullptr;  // what the consumer asks instead, if set
};

class MeltYuv : public ::testing::TestWithParam<YuvCase> {};

// Consumers that want YUV get it from the producer (converted with the
// profile's matrix);
// the pictures match the stills within the rounding of 8-bit YUV and its
// chroma subsampling at edges.
TEST_P(MeltYuv, MatchesTheStillsWithinYuvRounding) {
  ScratchFolder folder(std::string("melt-yuv-") + GetParam().pixelFormat);
  const std::string profile = WriteProfile(folder.File("profile"), 720, 486, 30000, 1001, 10, 11);
  const std::string out = folder.File("leader.mkv");
  std::vector<std::string> melt{
      "melt",      "-quiet",          "-profile",     profile,       "strobane:",
      "-consumer", "avformat:" + out, "real_time=-1", "vcodec=ffv1", std::string("pix_fmt=") + GetParam().pixelFormat,
      "an=1"};
  if (GetParam().imageFormat != nullptr) melt.push_back(std::string("mlt_image_format=") + GetParam().imageFormat);
  const ProgramResult result = RunProgram(melt, Editors().mlt);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const Media media = ReadMedia(out, {6, 234});
  ASSERT_EQ(media.pictures.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const int64_t frame = i == 0 ? 6 : 234;
    const Difference d = Compare(media.pictures[i], Still(folder.path(), frame, {"--size", "ntsc", "--rate", "29.97"}));
    EXPECT_LT(d.meanChannel, 1.5) << "frame " << frame;
    EXPECT_LT(d.shareAbove4, 0.03) << "frame " << frame;
    SavePicture(media.pictures[i], host_test::KeptOutputFolder() + "/melt-" + GetParam().pixelFormat + "-frame-" +
                                       std::to_string(frame) + ".png");
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, MeltYuv,
                         ::testing::Values(YuvCase{"yuv422p"}, YuvCase{"yuv420p"}, YuvCase{"yuv422p10le", "yuv422p16"}),
                         [](const auto& info) { return std::string(info.param.pixelFormat); });

struct ExactCase {
  const char* name;
  const char* profile;  // one of MLT's own
  int width, height;
  int64_t firstFrame;  // of three frames wholly in the wipe, 1.5 s in
  bool bt709;          // the profile's matrix
  const char* pixelFormat;
  int chromaHeightShift;
  const char* imageFormat = nullptr;  // what the consumer asks the producer for, if not its default
  int bits = 8;                       // of the codes written, in words of two bytes above 8
  double tolerance = 1.0;             // codes from the exact value
};

class MeltYuvCodes : public ::testing::TestWithParam<ExactCase> {};

// The wipe (#3366CC over the whole picture) written raw by MLT's avformat
// consumer: every code within one of the exact limited-range value of the
// profile's matrix, so the producer drew with that matrix and told MLT so
// (MLT converts pictures whose colorspace differs from the profile's, and
// the two matrices are two or more codes apart on this colour). A consumer
// asking 16-bit 4:2:2 for a ten-bit encoder gets the nearest ten-bit codes,
// drawn so by the producer (MLT's own conversion from RGBA is 0.5 to 1
// code off).
TEST_P(MeltYuvCodes, TheWipeHasTheProfilesExactCodes) {
  const ExactCase& c = GetParam();
  ScratchFolder folder(std::string("melt-yuv-codes-") + c.name);
  const std::string out = folder.File("wipe.yuv");
  constexpr int kFrames = 3;
  std::vector<std::string> melt{"melt",
                                "-quiet",
                                "-profile",
                                c.profile,
                                "strobane:",
                                "wipe=#3366cc",
                                "in=" + std::to_string(c.firstFrame),
                                "out=" + std::to_string(c.firstFrame + kFrames - 1),
                                "-consumer",
                                "avformat:" + out,
                                "real_time=-1",
                                "f=rawvideo",
                                std::string("pix_fmt=") + c.pixelFormat,
                                "an=1"};
  if (c.imageFormat != nullptr) melt.push_back(std::string("mlt_image_format=") + c.imageFormat);
  const ProgramResult result = RunProgram(melt, Editors().mlt);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  std::ifstream file(out, std::ios::binary);
  const std::vector<uint8_t> raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<int> codes(c.bits > 8 ? raw.size() / 2 : raw.size());
  for (size_t i = 0; i < codes.size(); ++i) codes[i] = c.bits > 8 ? raw[2 * i] | raw[2 * i + 1] << 8 : raw[i];
  const size_t lumaSize = static_cast<size_t>(c.width) * c.height;
  const size_t chromaSize = static_cast<size_t>(c.width / 2) * (c.height >> c.chromaHeightShift);
  const size_t frameSize = lumaSize + 2 * chromaSize;
  ASSERT_EQ(codes.size(), kFrames * frameSize);
  const double scale = 1 << (c.bits - 8);

  const double kr = c.bt709 ? 0.2126 : 0.299, kb = c.bt709 ? 0.0722 : 0.114;
  const double red = 0x33 / 255.0, green = 0x66 / 255.0, blue = 0xCC / 255.0;
  const double luma = kr * red + (1 - kr - kb) * green + kb * blue;
  const double exact[3] = {scale * (16 + 219 * luma), scale * (128 + 224 * (blue - luma) / (2 * (1 - kb))),
                           scale * (128 + 224 * (red - luma) / (2 * (1 - kr)))};
  for (int frame = 0; frame < kFrames; ++frame) {
    const int* planes[3] = {codes.data() + frame * frameSize, codes.data() + frame * frameSize + lumaSize,
                            codes.data() + frame * frameSize + lumaSize + chromaSize};
    const size_t sizes[3] = {lumaSize, chromaSize, chromaSize};
    for (int plane = 0; plane < 3; ++plane) {
      double worst = 0;
      for (size_t i = 0; i < sizes[plane]; ++i) worst = std::max(worst, std::abs(planes[plane][i] - exact[plane]));
      EXPECT_LE(worst, c.tolerance) << "frame " << c.firstFrame + frame << ", plane "
                                    << "YUV"[plane] << " (exact " << exact[plane] << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, MeltYuvCodes,
    ::testing::Values(
        ExactCase{"hd720_yuv422p", "atsc_720p_25", 1280, 720, 37, true, "yuv422p", 0},
        ExactCase{"hd720_yuv420p", "atsc_720p_25", 1280, 720, 37, true, "yuv420p", 1},
        ExactCase{"ntsc_yuv422p", "dv_ntsc", 720, 480, 45, false, "yuv422p", 0},
        ExactCase{"hd1080_yuv422p10", "atsc_1080p_24", 1920, 1080, 36, true, "yuv422p10le", 0, "yuv422p16", 10, 0.52},
        ExactCase{"ntsc_yuv422p10", "dv_ntsc", 720, 480, 45, false, "yuv422p10le", 0, "yuv422p16", 10, 0.52}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace adapter_test
