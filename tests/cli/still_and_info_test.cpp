// One frame as PNG, the module's description as 'info' prints it, and the
// settings record stored and loaded as a host keeps it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "command_runner.h"
#include "media_reader.h"

namespace host_test {
namespace {

// A file that cannot be opened gives an empty vector, not an error, so callers notice it by
// comparing the content.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 7.6 s is second 7, 0.6 of a turn: the sweep has painted from 12 o'clock
// clockwise past 6 o'clock to about 7 o'clock; the upper left is untouched.
TEST(Still, SweepAtSevenPointSix) {
  const std::string out = KeptOutputFolder() + "/still-7.6.png";
  // This folder is not a scratch one, so a picture from an earlier run could still be there and
  // pass the checks below if this run wrote nothing.
  std::filesystem::remove(out);
  const CommandResult result =
      RunStrobane({"still", out, "--time", "7.6", "--size", "480x270", "--wipe", "#3366CC", "--background", "#E0C080"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const Media media = ReadMedia(out, {0});
  ASSERT_EQ(media.video.frames, 1);
  const Picture& picture = media.pictures[0];
  ASSERT_EQ(picture.width, 480);
  ASSERT_EQ(picture.height, 270);
  // Measured clockwise from 12 o'clock around the centre (240, 135), the three wipe points lie at
  // about 68°, 112° and 154°, short of the 216° (0.6 × 360) that the hand has reached. The three
  // background points lie at about 299°, 271° and 342°. PNG is lossless, so the colours are
  // compared with a tolerance of 0.
  const Rgb wipe = FromHex(0x3366CC);
  const Rgb background = FromHex(0xE0C080);
  // Swept: right edge high and low, bottom right; left of the hand's start.
  for (auto [x, y] : {std::pair{470, 40}, {470, 230}, {300, 260}})
    EXPECT_TRUE(Near(picture.At(x, y), wipe, 0)) << x << "," << y;
  // Not yet swept: upper left and lower left, well clear of the hand at 216°.
  for (auto [x, y] : {std::pair{10, 10}, {30, 130}, {200, 10}})
    EXPECT_TRUE(Near(picture.At(x, y), background, 0)) << x << "," << y;
}

TEST(Still, FrameNumberAndPixelAspect) {
  ScratchFolder folder("still-frame");
  const std::string out = folder.File("frame.png");
  // Frame 45 at 30 fps is 1.5 s: a plain wipe-coloured frame.
  const CommandResult result =
      RunStrobane({"still", out, "--frame", "45", "--rate", "30", "--size", "ntsc", "--wipe", "#102030"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const Media media = ReadMedia(out, {0});
  EXPECT_EQ(media.video.width, 720);
  EXPECT_EQ(media.video.height, 486);
  const PngPhysical physical = ReadPngPhysical(out);
  ASSERT_TRUE(physical.present) << "ntsc's pixel aspect in pHYs";
  EXPECT_NEAR(physical.pixelAspect, 10.0 / 11.0, 1e-6);
  // (360, 243) is the middle of the 720x486 picture.
  EXPECT_TRUE(Near(media.pictures[0].At(360, 243), FromHex(0x102030), 0));
}

// pHYs gives pixels per unit across and down: a pixel N wide by D high is
// D across and N down, the reading of libpng and of any viewer that honours it.
struct AspectCase {
  const char* aspect;
  // The two numbers stand in the opposite order to the aspect text: "12:11" is stored as 11 across
  // and 12 down.
  uint32_t across, down;
};

class StillAspect : public ::testing::TestWithParam<AspectCase> {};

TEST_P(StillAspect, WrittenAsThePngFormatDefinesIt) {
  ScratchFolder folder("still-aspect");
  const std::string out = folder.File("frame.png");
  ASSERT_EQ(RunStrobane({"still", out, "--time", "2", "--size", "64x36", "--pixel-aspect", GetParam().aspect}).exitCode,
            0);
  const PngPhysical physical = ReadPngPhysical(out);
  ASSERT_TRUE(physical.present);
  EXPECT_EQ(physical.across, GetParam().across);
  EXPECT_EQ(physical.down, GetParam().down);
  EXPECT_EQ(physical.unit, 0) << "aspect only, no physical size";
  // Down over across gives the aspect back: 12 / 11 is about 1.0909 for "12:11".
  EXPECT_NEAR(physical.pixelAspect, static_cast<double>(GetParam().down) / GetParam().across, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Aspects, StillAspect,
                         ::testing::Values(AspectCase{"1:1", 1, 1}, AspectCase{"12:11", 11, 12},
                                           AspectCase{"10:11", 11, 10}, AspectCase{"4:3", 3, 4},
                                           AspectCase{"40:33", 33, 40}),
                         [](const auto& info) {
                           // A colon is not allowed in a GoogleTest name, so "12:11" becomes
                           // "aspect_12_11".
                           std::string name = info.param.aspect;
                           std::replace(name.begin(), name.end(), ':', '_');
                           return "aspect_" + name;
                         });

// Each line is looked for on its own anywhere in the printed text. Neither the order of the lines
// nor extra output is checked, but the spacing inside a line must match exactly.
struct InfoCase {
  std::vector<std::string> options;
  std::vector<std::string> lines;
};

class Info : public ::testing::TestWithParam<InfoCase> {};

TEST_P(Info, DescribesTheClip) {
  std::vector<std::string> args = {"info"};
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  const CommandResult result = RunStrobane(args);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  for (const std::string& line : GetParam().lines)
    EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
}

// In the 29.97 case 11 timecode seconds are 330 frames, which last 330 × 1001 / 30000 = 11.011 s
// and hold 11.011 × 44100 = 485585 whole samples. The module is told 44100 × 1.001 = 44144.1 Hz to
// make up for being described at 30 fps. No name function is passed, so GoogleTest numbers these
// cases by position.
INSTANTIATE_TEST_SUITE_P(
    Formats, Info,
    ::testing::Values(
        InfoCase{{},
                 {"file type:     LEAD", "pixel format:  bgrx", "1920x1080, pixel aspect 1:1", "frame rate:    24 fps",
                  "clip time:     real seconds", "time scale 24, sample size 1, sample rate 48000",
                  "264 time units, 264 frames", "528000 samples at 48000 Hz", "wipe:              #A0A0A0",
                  "background:        #DADADA", "target:            #F0F0F0", "cue-blip-on-2:     on",
                  "cue-blip-all:      off"}},
        // Timecode seconds: described at 30 fps, sound made 0.1 % fast.
        InfoCase{{"--rate", "29.97", "--sample-rate", "44100", "--size", "pal"},
                 {"720x576, pixel aspect 12:11", "frame rate:    29.97 fps",
                  "clip time:     timecode seconds: described at 30 fps, sound made at 44144.1 Hz",
                  "time scale 30, sample size 1, sample rate 44144.1", "330 time units, 330 frames",
                  "330 frames at 29.97 fps (11.011 s)", "485585 samples at 44100 Hz"}},
        InfoCase{{"--rate", "59.94", "--real-time"},
                 {"frame rate:    59.94 fps", "clip time:     real seconds",
                  "time scale 60000, sample size 1001, sample rate 48000", "661000 time units, 661 frames",
                  "661 frames at 59.94 fps (11.028 s)", "528000 samples at 48000 Hz"}},
        InfoCase{{"--rate", "30", "--wipe=#123456", "--no-cue-blip-on-2", "--cue-blip-all", "--cue-blip-on-out=off"},
                 {"330 time units, 330 frames", "wipe:              #123456", "cue-blip-on-2:     off",
                  "cue-blip-all:      on", "cue-blip-on-out:   off"}}));

TEST(SettingsFile, SavedRecordIsTheModulesLayoutAndLoadsBack) {
  ScratchFolder folder("settings");
  const std::string saved = folder.File("leader.settings");
  ASSERT_EQ(RunStrobane({"info", "--wipe", "#112233", "--cue-blip-all", "--save-settings", saved}).exitCode, 0);
  const std::vector<uint8_t> bytes = ReadBytes(saved);
  // Each colour takes four bytes, red, green, blue and a zero: the wipe at 0, the default
  // background at 4, the default target at 12. Byte 20 marks the record as filled. The three bytes
  // after it are all 1 here, so this test would not notice if they changed places.
  const std::vector<uint8_t> expected = {0x11, 0x22, 0x33, 0, 0xDA, 0xDA, 0xDA, 0, 0, 0, 0, 0,
                                         0xF0, 0xF0, 0xF0, 0, 0,    0,    0,    0, 1, 1, 1, 1};
  // Comparing vectors also compares their lengths, so the file must be exactly 24 bytes long.
  EXPECT_EQ(bytes, expected);

  // Only the background is given this time. The wipe and cue-blip-all checked below differ from
  // the defaults (#A0A0A0 and off), so they can only have come from the saved file.
  const CommandResult loaded = RunStrobane({"info", "--settings", saved, "--background", "#000001"});
  ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
  EXPECT_NE(loaded.out.find("wipe:              #112233"), std::string::npos) << loaded.out;
  EXPECT_NE(loaded.out.find("background:        #000001"), std::string::npos) << "options win over the file";
  EXPECT_NE(loaded.out.find("cue-blip-all:      on"), std::string::npos);
}

TEST(SettingsFile, NeverFilledRecordGetsTheModulesDefaults) {
  ScratchFolder folder("settings-fresh");
  const std::string stored = folder.File("fresh.settings");
  // The 0x55 filler would print as #555555 if the record were believed, so seeing the default wipe
  // shows that the stored colours were ignored.
  std::vector<uint8_t> bytes(24, 0x55);
  bytes[20] = 0;  // not initialised: the module fills its defaults, as for a new clip
  // The unnamed stream closes at the end of this statement, which puts the bytes in the file
  // before the command reads it.
  std::ofstream(stored, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 24);
  const CommandResult result = RunStrobane({"info", "--settings", stored});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("wipe:              #A0A0A0"), std::string::npos) << result.out;
}

}  // namespace
}  // namespace host_test
