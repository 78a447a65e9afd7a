// Outputs refused before anything is written: a settings file as output,
// under any spelling, and pixel aspects that FFmpeg would drop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/cli_error.h"
#include "cli/output_conflicts.h"

namespace strobane_cli {
namespace {

namespace fs = std::filesystem;

// Neither file name decides by existing: kept.mov is on disk and new.mov is not, yet both must
// match under another spelling. A pattern claims each number it could produce, so %04d takes 0007
// and the wider 12345, but not 00a7 or the same name one folder up. The output "-" is standard
// output, so a file really called "-" does not clash with it.
TEST(OutputWrites, EverySpellingOfTheOutputAndEveryFrameOfAPattern) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("strobane-conflicts-" + std::to_string(getpid()));
  // The subfolder must exist for the spelling "/f/../kept.mov" to lead anywhere on disk.
  fs::create_directories(folder / "f");
  std::ofstream(folder / "kept.mov") << "x";
  const std::string dir = folder.string();
  struct Case {
    std::string output;
    std::string path;
    bool writes;
  };
  const Case cases[] = {
      {dir + "/kept.mov", dir + "/kept.mov", true},      {dir + "/kept.mov", dir + "/f/../kept.mov", true},
      {dir + "/new.mov", dir + "/./new.mov", true},      {dir + "/new.mov", dir + "/new.mov.settings", false},
      {dir + "/f/%04d.png", dir + "/f/0007.png", true},  {dir + "/f/%04d.png", dir + "/f/12345.png", true},
      {dir + "/f/%04d.png", dir + "/f/00a7.png", false}, {dir + "/f/%04d.png", dir + "/f/0007.png.bak", false},
      {dir + "/f/%04d.png", dir + "/0007.png", false},   {"-", dir + "/-", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OutputWrites(ClassifyOutput(c.output), c.path), c.writes) << c.output << " / " << c.path;
  fs::remove_all(folder);
}

TEST(FfmpegKeepsPixelAspect, FromOneOverTheWidthToTheHeight) {
  struct Case {
    PixelAspect aspect;
    bool kept;
  };
  // The limits are compared as ratios, not as numerators: 720:2 equals 360:1 and is kept, while
  // 721:2 is 360.5 and is dropped. At the other end 2:1280 equals 1:640.
  const FrameSize size{640, 360};
  const Case cases[] = {{{1, 1}, true},    {{10, 11}, true},  {{360, 1}, true},    {{720, 2}, true},
                        {{361, 1}, false}, {{721, 2}, false}, {{1000, 1}, false},  {{1, 640}, true},
                        {{2, 1280}, true}, {{1, 641}, false}, {{65535, 1}, false}, {{1, 65535}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(FfmpegKeepsPixelAspect(size, c.aspect), c.kept) << c.aspect.num << ":" << c.aspect.den;
}

TEST(RefuseDroppedPixelAspect, OnlyForFormatsThatWouldDropIt) {
  LeaderFormat format;
  format.size = {640, 360};
  format.aspect = {1000, 1};
  for (const char* output : {"a.mov", "a.mp4", "a.mkv", "a.y4m", "-"}) {
    try {
      RefuseDroppedPixelAspect(ClassifyOutput(output), format);
      // Reached only if nothing was thrown; the failure is recorded and the loop goes on to the
      // next output.
      ADD_FAILURE() << output << ": accepted";
    } catch (const UsageError& error) {
      EXPECT_STREQ(error.what(),
                   "pixel aspect 1000:1 cannot be stored at 640x360 in this output: it keeps pixel aspects from "
                   "1:640 to 360:1");
    }
  }
  // PNG's pHYs holds any aspect; a sound file and raw frames hold none.
  for (const char* output : {"f/%04d.png", "a.wav"})
    EXPECT_NO_THROW(RefuseDroppedPixelAspect(ClassifyOutput(output), format));
  EXPECT_NO_THROW(RefuseDroppedPixelAspect(ClassifyOutput("a.bgrx", true), format));
}

}  // namespace
}  // namespace strobane_cli
