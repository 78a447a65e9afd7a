// The pure choices behind house formats: track layouts read from --tracks,
// the tracks each output gets, and the MXF flavour a raster and rate take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_error.h"
#include "cli/mxf_flavour.h"
#include "cli/sound_tracks.h"

namespace strobane_cli {
namespace {

// A group is a track count, an x, then the channels in each track. "1x2,6x1" therefore gives one 2
// followed by six 1s, one entry per track. 16x1 is the largest count taken; its vector is built
// with parentheses, as braces would make the two elements 16 and 1.
TEST(ParseTracks, GroupsInOrder) {
  struct Case {
    const char* text;
    std::vector<int> tracks;
  };
  const Case cases[] = {
      {"8x1", {1, 1, 1, 1, 1, 1, 1, 1}}, {"1x2,6x1", {2, 1, 1, 1, 1, 1, 1}}, {"2x1,1x6", {1, 1, 6}}, {"1x8", {8}},
      {"16x1", std::vector<int>(16, 1)},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseTracks(c.text), c.tracks) << c.text;
}

// A trailing comma leaves an empty group, named '', while a wholly empty text gets a message of
// its own. In "9x1,8x1" each group passes alone, but together they make 17 tracks, so the limit
// applies to the sum.
TEST(ParseTracks, RefusesNamingTheBadGroup) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"", "--tracks needs groups"},
      {"8", "bad --tracks group '8'"},
      {"8x", "bad --tracks group '8x'"},
      {"x1", "bad --tracks group 'x1'"},
      {"1x2,", "bad --tracks group ''"},
      {"1x2,6y1", "bad --tracks group '6y1'"},
      {"0x1", "bad --tracks group '0x1': at least one track of 1 to 8 channels"},
      {"1x9", "bad --tracks group '1x9'"},
      {"2x-1", "bad --tracks group '2x-1'"},
      {"9x1,8x1", "at most 16 tracks"},
  };
  for (const Case& c : cases) {
    try {
      ParseTracks(c.text);
      ADD_FAILURE() << c.text << " taken";
    } catch (const UsageError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.text << ": " << error.what();
    }
  }
}

// The bool does not mean what it does in CheckTracksFit: here true splits the channels into mono
// tracks and false keeps them in one, while there true stands for D-10. A layout that was asked
// for wins even where its channels, 2 + 1, differ from the channel count of 1.
TEST(TracksFor, AskedElseOneStreamElseOneMonoTrackAChannel) {
  EXPECT_EQ(TracksFor(OutputKind::kMov, false, 2, {}), std::vector<int>{2});
  EXPECT_EQ(TracksFor(OutputKind::kMxf, true, 4, {}), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(TracksFor(OutputKind::kMxf, false, 4, {}), std::vector<int>{4}) << "one AES3 element";
  EXPECT_EQ(TracksFor(OutputKind::kMkv, false, 1, {2, 1}), (std::vector<int>{2, 1}));
}

TEST(CheckTracksFit, DiscreteTracksOnlyWhereTheContainerHoldsThem) {
  const std::vector<int> tracks = {1, 1};
  for (const OutputKind kind : {OutputKind::kMov, OutputKind::kMkv, OutputKind::kMxf})
    EXPECT_NO_THROW(CheckTracksFit(kind, false, tracks));
  for (const OutputKind kind : {OutputKind::kMp4, OutputKind::kWav, OutputKind::kY4mFile})
    EXPECT_THROW(CheckTracksFit(kind, false, tracks), UsageError);
  EXPECT_THROW(CheckTracksFit(OutputKind::kMxf, true, tracks), UsageError) << "D-10";
  // An empty list means no layout was asked for, so it passes even for a container that refuses
  // discrete tracks.
  EXPECT_NO_THROW(CheckTracksFit(OutputKind::kMp4, false, {})) << "not asked";
}

// Rates are compared by value: 50/2 counts as 25. Both 486 and 480 rows count as the 29.97 D-10
// raster.
TEST(ChooseMxfFlavour, ByRasterAndRate) {
  struct Case {
    FrameSize size;
    FrameRate rate;
    MxfFlavour flavour;
  };
  const Case cases[] = {
      {{1920, 1080}, {25, 1}, MxfFlavour::kXdcamHd422},
      {{1920, 1080}, {24000, 1001}, MxfFlavour::kXdcamHd422},
      {{1920, 1080}, {30000, 1001}, MxfFlavour::kXdcamHd422},
      {{1280, 720}, {50, 1}, MxfFlavour::kXdcamHd422},
      {{1280, 720}, {60000, 1001}, MxfFlavour::kXdcamHd422},
      {{720, 576}, {25, 1}, MxfFlavour::kD10},
      {{720, 576}, {50, 2}, MxfFlavour::kD10},
      {{720, 486}, {30000, 1001}, MxfFlavour::kD10},
      {{720, 480}, {30000, 1001}, MxfFlavour::kD10},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseMxfFlavour(c.size, c.rate), c.flavour) << c.size.width << "x" << c.size.height;
}

// 24 and 60 are refused although 24000/1001 and 60000/1001 are taken, so a near match is not
// enough. 50 suits 1280x720 but not 1920x1080. For a known raster the message lists its rates; for
// an unknown one it lists the rasters.
TEST(ChooseMxfFlavour, RefusesNamingWhatItTakes) {
  struct Case {
    FrameSize size;
    FrameRate rate;
    const char* message;
  };
  const Case cases[] = {
      {{1920, 1080}, {24, 1}, "1920x1080: .mxf (XDCAM HD422) takes it at 23.976, 25 or 29.97"},
      {{1920, 1080}, {50, 1}, "1920x1080: .mxf (XDCAM HD422)"},
      {{1280, 720}, {60, 1}, "1280x720: .mxf (XDCAM HD422) takes it at 23.976, 25, 29.97, 50 or 59.94"},
      {{720, 576}, {30000, 1001}, "720x576: .mxf (IMX/D-10) takes it at 25"},
      {{720, 486}, {25, 1}, "720x486: .mxf (IMX/D-10) takes it at 29.97"},
      {{720, 512}, {30000, 1001}, "720x512: .mxf takes 1920x1080 or 1280x720"},
      {{3840, 2160}, {25, 1}, "3840x2160: .mxf takes"},
  };
  for (const Case& c : cases) {
    try {
      ChooseMxfFlavour(c.size, c.rate);
      ADD_FAILURE() << c.size.width << "x" << c.size.height << " taken";
    } catch (const UsageError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

// FFmpeg's D-10 writer takes only frames of its unit size (a 50 Mb/s
// second's bytes over the frames, rounded down); the MPEG-2 encoder fills
// each frame to the whole bits of its rate a frame, which must be that size.
TEST(D10RatesFor, EveryFrameTheWritersUnitSize) {
  // 50 Mb/s is 6,250,000 bytes a second. At 25 fps that is 250,000 bytes a frame; at 30000/1001 it
  // is 208,541.67, rounded down to 208,541.
  struct Case {
    FrameRate rate;
    int64_t frameBytes;
  };
  for (const Case& c : {Case{{25, 1}, 250000}, Case{{30000, 1001}, 208541}}) {
    EXPECT_EQ(D10FrameBytes(c.rate), c.frameBytes) << c.rate.timeScale;
    const D10EncoderRates rates = D10RatesFor(c.rate);
    // At 29.97 a full 50,000,000 would give 1,668,333 whole bits a frame, five more than 208,541 ×
    // 8 = 1,668,328. The rate must therefore lie slightly lower, from 49,999,841 to 49,999,870.
    // The product passes 5 × 10^10, so it needs 64 bits.
    EXPECT_EQ(rates.bitRate * c.rate.sampleSize / c.rate.timeScale, c.frameBytes * 8) << c.rate.timeScale;
    // Multiplying both sides avoids a division, whose rounding could hide a buffer that is a
    // fraction of a bit short.
    EXPECT_GE(rates.bufferBits * c.rate.timeScale, rates.bitRate * c.rate.sampleSize) << "a frame's share fits";
    EXPECT_LE(rates.bitRate, 50000000) << c.rate.timeScale;
  }
  // At 25 fps the division is exact, 2,000,000 bits a frame, so the rate must stay at the full 50
  // Mb/s.
  EXPECT_EQ(D10RatesFor({25, 1}).bitRate, 50000000);
}

}  // namespace
}  // namespace strobane_cli
