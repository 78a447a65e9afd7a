// What the command may do with a name, from the kind of file it leads to;
// which names are frames of a pattern; which names are a render's left-overs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "cli/leftover_names.h"
#include "cli/output_path_rule.h"
#include "cli/sequence_names.h"

namespace strobane_cli {
namespace {

// The modes carry permission bits besides the file type, so PathKindOf must judge by the type
// alone. Only FIFOs and character devices depend on the format; a regular or absent file is
// replaced either way, and the remaining kinds are refused either way.
TEST(OutputPathRule, EachKindOfFileIsReplacedStreamedIntoOrRefused) {
  struct Case {
    mode_t mode;  // 0: no file of that name
    PathAction streamable;
    PathAction notStreamable;  // .mov, a PNG sequence
  } const cases[] = {
      {0, PathAction::kReplace, PathAction::kReplace},
      {S_IFREG | 0644, PathAction::kReplace, PathAction::kReplace},
      {S_IFIFO | 0644, PathAction::kStream, PathAction::kRefuse},
      {S_IFCHR | 0666, PathAction::kStream, PathAction::kRefuse},
      {S_IFBLK | 0660, PathAction::kRefuse, PathAction::kRefuse},
      {S_IFSOCK | 0755, PathAction::kRefuse, PathAction::kRefuse},
      {S_IFDIR | 0755, PathAction::kRefuse, PathAction::kRefuse},
  };
  for (const Case& c : cases) {
    // Mode 0 has no file type to decode, so the absent kind is chosen here and PathKindOf is not
    // asked.
    const PathKind kind = c.mode == 0 ? PathKind::kAbsent : PathKindOf(c.mode);
    EXPECT_EQ(JudgeOutputPath(kind, true), c.streamable) << std::oct << c.mode;
    EXPECT_EQ(JudgeOutputPath(kind, false), c.notStreamable) << std::oct << c.mode;
  }
}

TEST(OutputPathRule, OnlyFormatsWrittenInOrderAreStreamed) {
  for (const OutputKind kind :
       {OutputKind::kMp4, OutputKind::kMkv, OutputKind::kWav, OutputKind::kY4mFile, OutputKind::kRawFile})
    EXPECT_TRUE(CanStream(kind)) << OutputWhat(kind);
  EXPECT_FALSE(CanStream(OutputKind::kMov));
  EXPECT_FALSE(CanStream(OutputKind::kPngSequence));
}

TEST(OutputPathRule, ARefusalNamesThePathAndItsKind) {
  // The two wordings follow the reason: a character device is refused because of the format, a
  // block device whatever would be written to it.
  EXPECT_EQ(RefusalText("out/x.mov", PathKind::kCharacterDevice, ".mov file"),
            "'out/x.mov' is a character device, and a .mov file cannot be written as a stream; name a regular file");
  EXPECT_EQ(RefusalText("/dev/sda", PathKind::kBlockDevice, "settings record"),
            "'/dev/sda' is a block device: not replaced by a settings record; name a regular file");
}

TEST(SequenceNames, OnlyTheNamesThePatternMakesAreItsFrames) {
  // A name counts only if the pattern would write that number in exactly this way. 12345 outgrows
  // the four digits and needs no padding, but 700 is written 0700, so neither 700 nor 00700 is a
  // frame.
  const NumberPattern pattern{"f/", ".png", 4, 0};
  struct Case {
    const char* name;
    int64_t number;  // -1: not a frame of the pattern
  } const cases[] = {
      {"f/0000.png", 0}, {"f/0700.png", 700}, {"f/12345.png", 12345}, {"f/00700.png", -1},
      {"f/700.png", -1}, {"f/0700.PNG", -1},  {"f/x0700.png", -1},    {"f/0700.png.bak", -1},
      {"f/.png", -1},    {"g/0700.png", -1},  {"f/-001.png", -1},     {"f/07a0.png", -1},
  };
  for (const Case& c : cases) {
    const std::optional<int64_t> number = FrameNumberOf(pattern, c.name);
    // -1 can stand for "no frame" because a signed number such as -001 is itself rejected.
    EXPECT_EQ(number.value_or(-1), c.number) << c.name;
  }
  // With a width of 0 nothing is padded, so 7 is a frame and 07 is not.
  const NumberPattern unpadded{"", "_x.png", 0, 0};
  EXPECT_EQ(FrameNumberOf(unpadded, "7_x.png").value_or(-1), 7);
  EXPECT_FALSE(FrameNumberOf(unpadded, "07_x.png"));
}

TEST(SequenceNames, StaleFramesAreThoseOutsideTheNewRange) {
  // Counting starts at 100, so 264 frames cover 0100 to 0363 and both neighbours, 0099 and 0364,
  // are stale. 00400 is outside the range too but is not a name the pattern makes, so it is left
  // alone like notes.txt.
  const NumberPattern pattern{"f/", ".png", 4, 100};
  const std::vector<std::string> entries = {".",        "..",        "0099.png",  "0100.png", "0363.png",
                                            "0364.png", "00400.png", "notes.txt", "0000.png"};
  // The entries are bare names, while the result carries the pattern's prefix and is in ascending
  // order whatever the order of the entries.
  EXPECT_EQ(StaleFrameNames(pattern, 264, entries),
            (std::vector<std::string>{"f/0000.png", "f/0099.png", "f/0364.png"}));
}

TEST(LeftOverNames, ARendersStagedNamesAreToldApartFromOthers) {
  EXPECT_TRUE(IsStagedFileOf(StagedFileName("leader.mov", 0xdeadbeef), "leader.mov"));
  EXPECT_FALSE(IsStagedFileOf(StagedFileName("leader.mov", 1), "leader.mp4"));
  // The tag must be eight hexadecimal digits: "g" is not one, and the next name has only seven.
  EXPECT_FALSE(IsStagedFileOf(".leader.mov.0000000g.part", "leader.mov"));
  EXPECT_FALSE(IsStagedFileOf(".leader.mov.0000000.part", "leader.mov"));
  EXPECT_FALSE(IsStagedFileOf("leader.mov", "leader.mov"));
  // With a dot in front, the tag and ".part", 250 characters would pass the usual limit of 255
  // bytes for a file name. The name is shortened when made, so the check must shorten it the same
  // way.
  const std::string longName(250, 'n');
  EXPECT_TRUE(IsStagedFileOf(StagedFileName(longName, 7), longName)) << "cut as it was made";
  const std::string tag = "0123456789abcdef";
  std::string folder = StagingFolderTemplate(tag);
  // Fills the last six characters as mkdtemp would, giving the name of a folder that was really
  // created.
  folder.replace(folder.size() - 6, 6, "a1B2c3");
  EXPECT_TRUE(IsStagingFolderOf(folder, tag));
  EXPECT_FALSE(IsStagingFolderOf(folder, "fedcba9876543210"));
  EXPECT_FALSE(IsStagingFolderOf(".strobane-frames-a1B2c3", tag)) << "another pattern's, or an older render's";
}

}  // namespace
}  // namespace strobane_cli
