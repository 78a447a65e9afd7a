// Output names to output kinds; number patterns filled without printf.
#include <gtest/gtest.h>

#include "cli/cli_error.h"
#include "cli/output_target.h"

namespace strobane_cli {
namespace {

// The extension is matched without regard to case and taken from the last part of the path, so the
// dot in "my.dir" plays no role.
TEST(ClassifyOutput, KindsByExtension) {
  struct Case {
    const char* name;
    OutputKind kind;
  };
  const Case cases[] = {
      {"a.mov", OutputKind::kMov},
      {"dir/A.MOV", OutputKind::kMov},
      {"a.mp4", OutputKind::kMp4},
      {"a.mkv", OutputKind::kMkv},
      {"a.MXF", OutputKind::kMxf},
      {"a.wav", OutputKind::kWav},
      {"a.y4m", OutputKind::kY4mFile},
      {"-", OutputKind::kY4mStdout},
      {"f/%04d.png", OutputKind::kPngSequence},
      {"f/x%d.PNG", OutputKind::kPngSequence},
      {"my.dir/a.mkv", OutputKind::kMkv},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyOutput(c.name).kind, c.kind) << c.name;
  EXPECT_TRUE(ClassifyOutput("a.mov").hasAudio());
  EXPECT_FALSE(ClassifyOutput("a.wav").hasVideo());
  EXPECT_FALSE(ClassifyOutput("-").hasAudio());
}

// A pattern needs exactly one decimal field and a .png ending. An extension on a folder does not
// count, and neither does a name that is nothing but an extension.
TEST(ClassifyOutput, Refused) {
  for (const char* name : {"", "a.avi", "a", "a.png", "dir.mov/a", ".mov", "f/%04d.jpg", "f/%s.png", "f/%d%d.png",
                           "f/%n.png", "f/%x.png", "f/%-4d.png"})
    EXPECT_THROW(ClassifyOutput(name), UsageError) << name;
}

TEST(NumberPattern, FillsTheOneField) {
  EXPECT_EQ(ClassifyOutput("frames/%04d.png").pattern.NameOf(7), "frames/0007.png");
  EXPECT_EQ(ClassifyOutput("frames/%04d.png").pattern.NameOf(12345), "frames/12345.png");
  EXPECT_EQ(ClassifyOutput("f/%d.png").pattern.NameOf(0), "f/0.png");
  // "%%" becomes one percent sign. The field is filled with zeros even without a leading 0, so %3d
  // turns 5 into 005, where printf would pad with spaces.
  EXPECT_EQ(ClassifyOutput("100%%/%3d.png").pattern.NameOf(5), "100%/005.png");
}

}  // namespace
}  // namespace strobane_cli
