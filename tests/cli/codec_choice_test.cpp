// The picture codec each container is written with (--codec) and the DNx
// profile a raster and rate take.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cli/cli_error.h"
#include "cli/dnx_profile.h"
#include "cli/video_codec.h"

namespace strobane_cli {
namespace {

// An empty "asked" stands for no --codec option. An empty "written" means that the container
// offers no choice, which is not an error as long as none was asked for.
TEST(CodecFor, EachContainerItsDefaultAndDnxInBoth) {
  struct Case {
    OutputKind kind;
    std::optional<VideoCodec> asked;
    std::optional<VideoCodec> written;
  };
  const Case cases[] = {
      {OutputKind::kMov, std::nullopt, VideoCodec::kProres},
      {OutputKind::kMov, VideoCodec::kProres, VideoCodec::kProres},
      {OutputKind::kMov, VideoCodec::kDnxhd, VideoCodec::kDnxhd},
      {OutputKind::kMxf, std::nullopt, VideoCodec::kMpeg2},
      {OutputKind::kMxf, VideoCodec::kMpeg2, VideoCodec::kMpeg2},
      {OutputKind::kMxf, VideoCodec::kDnxhd, VideoCodec::kDnxhd},
      {OutputKind::kMp4, std::nullopt, std::nullopt},
      {OutputKind::kPngSequence, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(CodecFor(c.kind, c.asked), c.written) << static_cast<int>(c.kind);
}

TEST(CodecFor, RefusesACodecTheContainerDoesNotTake) {
  struct Case {
    const char* name;
    OutputKind kind;
    const char* message;
  };
  const Case cases[] = {
      {"mpeg2", OutputKind::kMov, "--codec mpeg2: .mov takes prores (default) or dnxhd"},
      {"prores", OutputKind::kMxf, "--codec prores: .mxf takes mpeg2 (default) or dnxhd"},
      {"dnxhd", OutputKind::kMp4, "--codec dnxhd: only .mov and .mxf take a choice of codec"},
      {"prores", OutputKind::kMkv, "--codec prores: only .mov and .mxf"},
      {"dnxhd", OutputKind::kY4mFile, "--codec dnxhd: only .mov and .mxf"},
  };
  // Both calls can throw UsageError, but the names here all parse, and the message check ties the
  // error to the container's refusal. ADD_FAILURE is reached only if nothing was thrown.
  for (const Case& c : cases) {
    try {
      CodecFor(c.kind, ParseVideoCodec(c.name));
      ADD_FAILURE() << c.name << " taken";
    } catch (const UsageError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
  // Names must match exactly: capitals, the related name dnxhr and the encoder name prores_ks are
  // refused, and so is an empty name.
  for (const char* name : {"", "DNxHD", "dnxhr", "h264", "prores_ks"})
    EXPECT_THROW(ParseVideoCodec(name), UsageError) << name;
}

// DNxHD needs both the raster and the rate to fit. Anything else falls back to DNxHR without an
// error, as 1920x1080 at exactly 30 fps does although 30000/1001 is taken.
TEST(ChooseDnxProfile, DnxhdWhereTheTableHasTheRasterAndRateElseDnxhr) {
  struct Case {
    FrameSize size;
    FrameRate rate;
    bool dnxhr;
    // The bit rate that picks the DNxHD profile. It is 0 for DNxHR, where no such key applies.
    int64_t bitRateKey;
  };
  // Rates are compared by value: 50/2 must find the same profile as 25/1.
  const Case cases[] = {
      {{1920, 1080}, {24000, 1001}, false, 175000000},
      {{1920, 1080}, {25, 1}, false, 185000000},
      {{1920, 1080}, {50, 2}, false, 185000000},
      // Not in the list at 29.97: the same profile, picked by another of its keys.
      {{1920, 1080}, {30000, 1001}, false, 175000000},
      {{1920, 1080}, {60000, 1001}, false, 440000000},
      {{1280, 720}, {25, 1}, false, 90000000},
      {{1280, 720}, {50, 1}, false, 180000000},
      {{1280, 720}, {60000, 1001}, false, 220000000},
      {{1920, 1080}, {30, 1}, true, 0},
      {{1920, 1080}, {120, 1}, true, 0},
      {{1280, 720}, {48, 1}, true, 0},
      {{720, 576}, {25, 1}, true, 0},
      {{3840, 2160}, {25, 1}, true, 0},
      {{256, 120}, {24, 1}, true, 0},
  };
  for (const Case& c : cases) {
    const DnxProfile profile = ChooseDnxProfile(c.size, c.rate);
    EXPECT_EQ(profile.dnxhr, c.dnxhr) << c.size.width << "x" << c.size.height << " at " << c.rate.timeScale;
    EXPECT_EQ(profile.bitRateKey, c.bitRateKey) << c.size.width << "x" << c.size.height << " at " << c.rate.timeScale;
  }
}

// Interlaced pictures have no DNxHR fallback. 720x576 at 25 fps, which the progressive test above
// gives to DNxHR, is an error once a field order is set.
TEST(ChooseDnxProfile, InterlacedOnlyWhereDnxhdHasAnInterlacedProfile) {
  EXPECT_EQ(ChooseDnxProfile({1920, 1080}, {25, 1}, FieldOrder::kTopFirst).bitRateKey, 185000000);
  // The progressive profile's key at 29.97 is not the interlaced one's.
  EXPECT_EQ(ChooseDnxProfile({1920, 1080}, {30000, 1001}, FieldOrder::kTopFirst).bitRateKey, 220000000);
  // The field order does not affect the choice of profile, so both orders share one key.
  EXPECT_EQ(ChooseDnxProfile({1920, 1080}, {30000, 1001}, FieldOrder::kBottomFirst).bitRateKey, 220000000);
  // The first two have a fitting rate but the wrong raster, the third the right raster but the
  // wrong rate, so each condition is shown to be needed.
  for (const auto& [size, rate] :
       {std::pair{FrameSize{720, 576}, FrameRate{25, 1}}, std::pair{FrameSize{1280, 720}, FrameRate{25, 1}},
        std::pair{FrameSize{1920, 1080}, FrameRate{24, 1}}}) {
    try {
      ChooseDnxProfile(size, rate, FieldOrder::kTopFirst);
      ADD_FAILURE() << size.width << "x" << size.height << " taken";
    } catch (const UsageError& error) {
      EXPECT_NE(std::string(error.what()).find("interlaced DNx is DNxHD at 1920x1080, 25 or 29.97 fps"),
                std::string::npos)
          << error.what();
    }
  }
}

// 255x1080 and 1920x119 each miss by one pixel in one dimension, so width and height are checked
// separately. The smallest size allowed, 256x120, is accepted in the table test above.
TEST(ChooseDnxProfile, RefusesAPictureSmallerThanDnxhrTakes) {
  for (const FrameSize size : {FrameSize{255, 1080}, FrameSize{1920, 119}, FrameSize{16, 16}}) {
    try {
      ChooseDnxProfile(size, {25, 1});
      ADD_FAILURE() << size.width << "x" << size.height << " taken";
    } catch (const UsageError& error) {
      EXPECT_NE(std::string(error.what()).find("DNxHR takes at least 256x120"), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace strobane_cli
