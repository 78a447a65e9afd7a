// The pure parts of a delivery: the colour standard of a frame size, the
// Y4M header's length, and the sound's channels and gain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cli/cli_error.h"
#include "cli/colour_standard.h"
#include "cli/leader_timecode.h"
#include "cli/sound_shape.h"
#include "cli/y4m_writer.h"

namespace strobane_cli {
namespace {

TEST(ColourStandardFor, SdByLinesHdAbove) {
  struct Case {
    FrameSize size;
    YuvMatrix matrix;
    AVColorSpace space;
    AVColorPrimaries primaries;
  };
  for (const Case& c : {Case{{720, 480}, YuvMatrix::kBt601, AVCOL_SPC_SMPTE170M, AVCOL_PRI_SMPTE170M},
                        Case{{720, 486}, YuvMatrix::kBt601, AVCOL_SPC_SMPTE170M, AVCOL_PRI_SMPTE170M},
                        Case{{160, 90}, YuvMatrix::kBt601, AVCOL_SPC_SMPTE170M, AVCOL_PRI_SMPTE170M},
                        Case{{720, 488}, YuvMatrix::kBt601, AVCOL_SPC_BT470BG, AVCOL_PRI_BT470BG},
                        Case{{720, 576}, YuvMatrix::kBt601, AVCOL_SPC_BT470BG, AVCOL_PRI_BT470BG},
                        Case{{1024, 578}, YuvMatrix::kBt709, AVCOL_SPC_BT709, AVCOL_PRI_BT709},
                        Case{{1280, 720}, YuvMatrix::kBt709, AVCOL_SPC_BT709, AVCOL_PRI_BT709},
                        Case{{3840, 2160}, YuvMatrix::kBt709, AVCOL_SPC_BT709, AVCOL_PRI_BT709}}) {
    const ColourStandard s = ColourStandardFor(c.size);
    EXPECT_EQ(s.matrix, c.matrix) << c.size.height;
    EXPECT_EQ(s.space, c.space) << c.size.height;
    EXPECT_EQ(s.primaries, c.primaries) << c.size.height;
    EXPECT_EQ(s.transfer, AVCOL_TRC_BT709) << c.size.height;
  }
}

TEST(LeaderTimecode, LabelsAcrossDroppedMinutes) {
  struct Case {
    FrameRate rate;
    int64_t frames;
    TimecodeChoice choice;
    const char* first;
    const char* last;
    const char* after;
  };
  for (const Case& c :
       {Case{{24, 1}, 264, {}, "00:59:49:00", "00:59:59:23", "01:00:00:00"},
        Case{{30000, 1001}, 330, {}, "00:59:49;00", "00:59:59;29", "01:00:00;00"},
        // Above 99 frames a second the frames take three digits, as FFmpeg writes them.
        Case{{120000, 1001}, 1320, {}, "00:59:49;000", "00:59:59;119", "01:00:00;000"},
        Case{{120000, 1001}, 2, {"00:00:59;119", false}, "00:00:59;119", "00:01:00;008", "00:01:00;009"},
        // 00:01:00;00 and ;01 do not exist: ;29 is followed by ;02.
        Case{{30000, 1001}, 2, {"00:00:59;29", false}, "00:00:59;29", "00:01:00;02", "00:01:00;03"},
        Case{{60000, 1001}, 2, {"00:00:59;59", false}, "00:00:59;59", "00:01:00;04", "00:01:00;05"},
        Case{{30000, 1001}, 2, {"00:00:59:29", true}, "00:00:59:29", "00:01:00:00", "00:01:00:01"},
        // Midnight: the default start of a leader ending at 00:00:00:00 is the day before.
        Case{{25, 1}, 275, {"23:59:49:00", false}, "23:59:49:00", "23:59:59:24", "00:00:00:00"}}) {
    const LeaderTimecode timecode(c.rate, c.frames, c.choice);
    EXPECT_EQ(timecode.First(), c.first);
    EXPECT_EQ(timecode.Label(c.frames - 1), c.last) << c.first;
    EXPECT_EQ(timecode.AfterLeader(), c.after) << c.first;
  }
}

TEST(Y4mHeader, UnderEightyCharactersWithWhatFits) {
  struct Case {
    LeaderFormat format;
    const char* header;
  };
  LeaderFormat hd;
  LeaderFormat ntsc;
  ntsc.size = {720, 486};
  ntsc.rate = {30000, 1001};
  ntsc.aspect = {10, 11};
  LeaderFormat widest;
  widest.size = {16384, 16384};
  widest.rate = {99999999, 99999998};
  widest.aspect = {65535, 65521};
  for (const Case& c : {Case{hd, "YUV4MPEG2 W1920 H1080 F24:1 Ip A1:1 C420jpeg XCOLORRANGE=LIMITED\n"},
                        Case{ntsc, "YUV4MPEG2 W720 H486 F30000:1001 Ip A10:11 C420jpeg XCOLORRANGE=LIMITED\n"},
                        // The colour range would pass the limit: left out.
                        Case{widest, "YUV4MPEG2 W16384 H16384 F99999999:99999998 Ip A65535:65521 C420jpeg\n"}}) {
    const std::string header = Y4mHeader(c.format);
    EXPECT_EQ(header, c.header);
    EXPECT_LT(header.size(), kY4mHeaderLimit);
  }
}

TEST(SoundShape, EveryChannelTheSameTimesTheGain) {
  const std::vector<float> mono = {0.0f, 0.5f, -1.0f, 1.0f};
  const SoundShape shape{3, -20.0};
  EXPECT_NEAR(shape.gain(), 0.1, 1e-15);

  // Planar float: one plane a channel.
  std::vector<std::vector<float>> planes(3, std::vector<float>(4, 9.0f));
  uint8_t* planar[3] = {reinterpret_cast<uint8_t*>(planes[0].data()), reinterpret_cast<uint8_t*>(planes[1].data()),
                        reinterpret_cast<uint8_t*>(planes[2].data())};
  StoreShapedSamples(mono.data(), 4, shape, AV_SAMPLE_FMT_FLTP, planar);
  for (const auto& plane : planes) EXPECT_EQ(plane, (std::vector<float>{0.0f, 0.05f, -0.1f, 0.1f}));

  // Packed 24-bit in 32-bit words: interleaved, rounded to the nearest step.
  std::vector<int32_t> words(12, 7);
  uint8_t* packed[1] = {reinterpret_cast<uint8_t*>(words.data())};
  StoreShapedSamples(mono.data(), 4, shape, AV_SAMPLE_FMT_S32, packed);
  const int32_t half = 419430 * 256;   // 0.05 × 2^23 = 419430.4
  const int32_t tenth = 838861 * 256;  // 0.1 × 2^23 = 838860.8
  EXPECT_EQ(words, (std::vector<int32_t>{0, 0, 0, half, half, half, -tenth, -tenth, -tenth, tenth, tenth, tenth}));

  // Full scale: the crest stops one step short, the trough reaches -1.
  std::vector<int32_t> full(2);
  uint8_t* fullOut[1] = {reinterpret_cast<uint8_t*>(full.data())};
  const float extremes[2] = {1.0f, -1.0f};
  StoreShapedSamples(extremes, 2, SoundShape{1, 0.0}, AV_SAMPLE_FMT_S32, fullOut);
  EXPECT_EQ(full, (std::vector<int32_t>{8388607 * 256, -8388608 * 256}));

  // Every step rounds as lrint does: to the nearest, halves to the even
  // step (k / 2^24 falls halfway between steps for odd k), beyond full scale
  // to the ends; mono and interleaved alike.
  std::vector<float> many;
  for (int k = -(1 << 24) - 64; k <= (1 << 24) + 64; k += 997) many.push_back(static_cast<float>(k) / (1 << 24));
  for (int k = -41; k <= 41; ++k) many.push_back(static_cast<float>(k) / (1 << 24));
  many.push_back(2.5f), many.push_back(-3.0f);
  for (const double level : {0.0, -6.0, -20.0}) {
    const SoundShape stereo{2, level};
    std::vector<int32_t> out(2 * many.size());
    uint8_t* interleaved[1] = {reinterpret_cast<uint8_t*>(out.data())};
    StoreShapedSamples(many.data(), static_cast<int>(many.size()), stereo, AV_SAMPLE_FMT_S32, interleaved);
    for (size_t i = 0; i < many.size(); ++i) {
      const long step =
          std::clamp(std::lrint(static_cast<double>(many[i]) * stereo.gain() * 8388608.0), -8388608L, 8388607L);
      ASSERT_EQ(out[2 * i], static_cast<int32_t>(step) * 256) << many[i] << " at " << level << " dBFS";
      ASSERT_EQ(out[2 * i + 1], out[2 * i]);
    }
  }
}

TEST(SoundOptionsParse, ChannelsAndLevel) {
  EXPECT_EQ(ParseChannels("1"), 1);
  EXPECT_EQ(ParseChannels("8"), 8);
  EXPECT_DOUBLE_EQ(ParseLevel("-20"), -20.0);
  EXPECT_DOUBLE_EQ(ParseLevel("-18.5"), -18.5);
  EXPECT_DOUBLE_EQ(ParseLevel("0"), 0.0);
  EXPECT_DOUBLE_EQ(ParseLevel("-100"), -100.0);
  for (const char* bad : {"0", "9", "", "2x", "-1"}) EXPECT_THROW(ParseChannels(bad), UsageError) << bad;
  for (const char* bad : {"0.1", "-100.5", "", "-20dB", "nan", "inf"}) EXPECT_THROW(ParseLevel(bad), UsageError) << bad;
}

}  // namespace
}  // namespace strobane_cli
