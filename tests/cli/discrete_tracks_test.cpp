// --tracks read back: as many sound tracks as asked, each with its own
// channel count and label, the blip on every channel of every track at
// the same sample and the same level.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "command_runner.h"
#include "tool_output.h"

namespace host_test {
namespace {

// Renders with --tracks through the command line and judges the file by what ffprobe and ffmpeg
// read from it. The parameterised test renders once for each TracksCase row, counts the audio
// streams, then walks tracks and channels, holding each channel's onset and peak against the first
// channel decoded. ReadChannel does the decoding and signals silence with an onset of -1. A plain
// test at the end covers command lines that must be refused with nothing written.
struct TracksCase {
  const char* name;
  const char* output;
  const char* size;
  const char* tracks;
  std::vector<int> channels;  // each track's
  const char* labelKey;       // where ffprobe shows the track's label; null: none
};

struct TrackSound {
  int64_t onset = -1;  // the first sample above a hundredth of full scale
  double peak = 0;
};

// One channel of audio stream 'track', decoded by ffmpeg as float samples.
TrackSound ReadChannel(const std::string& path, int track, int channel, int channels) {
  // The whole stream is decoded again on each call, so a stereo track is decoded twice, once a
  // channel. Empty output leaves onset at -1 and peak at 0.
  const std::string bytes = ToolOutput("ffmpeg", {"-v", "error", "-i", path, "-map", "0:a:" + std::to_string(track),
                                                  "-f", "f32le", "-acodec", "pcm_f32le", "-"});
  TrackSound sound;
  const size_t count = bytes.size() / sizeof(float);
  // Samples are interleaved: with channels = 2, channel 1 reads i = 1, 3, 5, and i = 5 is sample 5
  // / 2 = 2 of that channel. The division lets onsets be compared between mono and stereo tracks.
  for (size_t i = channel; i < count; i += channels) {
    float sample;
    std::memcpy(&sample, bytes.data() + i * sizeof(float), sizeof sample);
    if (sound.onset < 0 && std::fabs(sample) > 0.01f) sound.onset = static_cast<int64_t>(i / channels);
    sound.peak = std::max(sound.peak, static_cast<double>(std::fabs(sample)));
  }
  return sound;
}

class DiscreteTracks : public ::testing::TestWithParam<TracksCase> {};

TEST_P(DiscreteTracks, EachTrackItsChannelsLabelAndTheBlip) {
  const TracksCase& c = GetParam();
  ScratchFolder folder(std::string("tracks-") + c.name);
  const std::string out = folder.File(c.output);
  const CommandResult result = RunStrobane({"render", out, "--size", c.size, "--rate", "25", "--tracks", c.tracks});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string all = ToolOutput(
      "ffprobe", {"-v", "error", "-select_streams", "a", "-show_entries", "stream=index", "-of", "csv=p=0", out});
  // ffprobe prints one stream index a line here, so the newlines count the audio streams.
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), static_cast<long>(c.channels.size())) << all;

  TrackSound first;
  for (size_t track = 0; track < c.channels.size(); ++track) {
    const int channels = c.channels[track];
    const std::string probe =
        ToolOutput("ffprobe", {"-v", "error", "-select_streams", "a:" + std::to_string(track), "-show_entries",
                               "stream=channels:stream_tags=title,handler_name", "-of", "default=nw=1", out});
    EXPECT_EQ(ProbeValue(probe, "channels"), std::to_string(channels)) << track;
    // Only mono and stereo have a layout word, so a row with a labelKey must keep its tracks to
    // one or two channels.
    const std::string layout = channels == 1 ? "mono" : channels == 2 ? "stereo" : "";
    if (c.labelKey != nullptr)
      EXPECT_EQ(ProbeValue(probe, c.labelKey), "Sound " + std::to_string(track + 1) + " (" + layout + ")");
    for (int channel = 0; channel < channels; ++channel) {
      const TrackSound sound = ReadChannel(out, static_cast<int>(track), channel, channels);
      // An ASSERT, so that a silent channel ends the test before it can become the reference in
      // 'first'.
      ASSERT_GE(sound.onset, 0) << "track " << track << " channel " << channel << " is silent";
      if (first.onset < 0) first = sound;
      EXPECT_EQ(sound.onset, first.onset) << "track " << track << " channel " << channel;
      EXPECT_NEAR(sound.peak, first.peak, 1e-4) << "track " << track << " channel " << channel;
    }
  }
  // The reference level, -20 dBFS.
  EXPECT_NEAR(first.peak, 0.1, 0.002);
}

// Each item of the tracks option is count x channels: "1x2,6x1" is one stereo track and then six
// mono, hence {2, 1, 1, 1, 1, 1, 1}. The channels list must be kept in step by hand.
INSTANTIATE_TEST_SUITE_P(
    Containers, DiscreteTracks,
    ::testing::Values(TracksCase{"mov_8x1", "a.mov", "64x48", "8x1", {1, 1, 1, 1, 1, 1, 1, 1}, "TAG:handler_name"},
                      TracksCase{"mkv_1x2_6x1", "a.mkv", "64x48", "1x2,6x1", {2, 1, 1, 1, 1, 1, 1}, "TAG:title"},
                      TracksCase{"mxf_1x2_2x1", "a.mxf", "hd720", "1x2,2x1", {2, 1, 1}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DiscreteTracks, RefusedWhereTheOutputHoldsOneStream) {
  struct Case {
    const char* output;
    std::vector<std::string> extra;
    const char* message;
  };
  // The first three rows are refused for what the output can hold, the last for giving the channel
  // count twice.
  const Case cases[] = {
      {"a.mp4", {}, "--tracks: discrete tracks go into .mov, .mxf and .mkv"},
      {"a.wav", {}, "--tracks: discrete tracks go into .mov, .mxf and .mkv"},
      {"a.mxf", {"--size", "pal", "--rate", "25"}, "--tracks: IMX/D-10 .mxf carries its sound as one element"},
      {"a.mov", {"--channels", "2"}, "--tracks sets each track's channels: leave out --channels"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder("tracks-refused");
    std::vector<std::string> args = {"render", folder.File(c.output), "--tracks", "2x1"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const CommandResult result = RunStrobane(args);
    EXPECT_EQ(result.exitCode, 2) << c.output;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    // A refusal must come before the output is created: even an empty file left behind fails here.
    EXPECT_TRUE(folder.Entries().empty()) << c.output;
  }
}

}  // namespace
}  // namespace host_test
