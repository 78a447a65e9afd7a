// What an FFmpeg user expects of the command line: existing outputs kept
// unless -y (asked on a terminal), machine-readable --progress, -v off a
// terminal, the display aspect turned into the pixel aspect, and PNG
// sequences numbered from --start-number.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "command_runner.h"
#include "media_reader.h"

namespace host_test {
namespace {

// Runs the built command in a scratch folder, then judges it from outside: by exit code, captured
// text and the files left in the folder. Rows of the case tables reach the tests through
// GetParam(), and where a row has a name it labels both the folder and the test. ProgressBlocks
// turns --progress text into maps, which the progress tests walk in order. ReadText serves images
// and reports alike and gives an empty string for a file that can't be opened.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One run against an output that already exists. 'replaced' fixes the expected exit code, 0 or 1,
// and 'asked' says whether the prompt must appear. The two are independent: -y on a terminal
// replaces without asking, and the answer "n" is asked for without replacing.
struct OverwriteCase {
  const char* name;
  std::vector<std::string> flags;
  bool terminal;
  // Reaches the command in terminal rows alone; off a terminal the test drops it.
  const char* typed;
  bool replaced;
  // An empty message skips the text check, even where the prompt is expected, as in
  // terminal_answer_yes. A refusal off a terminal must give everything the line says after the
  // file name, because that line is compared exactly; terminal rows may give a fragment.
  const char* message;  // in what the command says; empty: nothing asked or refused
  bool asked;
};

class ExistingOutput : public ::testing::TestWithParam<OverwriteCase> {};

TEST_P(ExistingOutput, KeptReplacedOrAsked) {
  const OverwriteCase& c = GetParam();
  ScratchFolder folder(std::string("overwrite-") + c.name);
  const std::string out = folder.File("frame.png");
  // The temporary stream is destroyed at the semicolon, which flushes and closes the file before
  // the command starts.
  std::ofstream(out, std::ios::binary) << "keep me";
  std::vector<std::string> args = {"still", out, "--time", "7.6", "--size", "64x36"};
  args.insert(args.end(), c.flags.begin(), c.flags.end());
  const CommandResult result = c.terminal ? RunStrobaneOnTerminal(args, c.typed) : RunStrobane(args);

  EXPECT_EQ(result.exitCode, c.replaced ? 0 : 1) << result.err;
  const std::string content = ReadText(out);
  if (c.replaced) {
    // A PNG file opens with the byte 0x89 and the letters follow at index 1. The old content would
    // give "eep" here.
    EXPECT_EQ(content.substr(1, 3), "PNG") << "replaced by the new frame";
  } else {
    EXPECT_EQ(content, "keep me") << "left as it was";
  }
  // Searched for rather than compared, because terminal output also carries the echo of the typed
  // answer and carriage returns.
  const bool asked = result.err.find("' already exists. Overwrite? [y/N] ") != std::string::npos;
  EXPECT_EQ(asked, c.asked) << result.err;
  if (*c.message) {
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  // With no terminal echo in the way, the whole of standard error is known: the program name, the
  // quoted path, the row's message and a newline. Any extra line fails here.
  if (!c.terminal && !c.replaced) {
    EXPECT_EQ(result.err, "strobane: '" + out + "' " + c.message + "\n") << "one line";
  }
  // The folder was empty before frame.png was planted, so a second entry would have come from the
  // command.
  std::vector<std::string> left = folder.Entries();
  EXPECT_EQ(left, std::vector<std::string>{"frame.png"}) << "no staging file left beside it";
}

// The terminal_n row types "y" and still expects a refusal without a prompt, so -n must win over a
// waiting answer. Row names become test names, which GoogleTest requires to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Flags, ExistingOutput,
    ::testing::Values(
        OverwriteCase{"off_terminal", {}, false, "", false, "already exists; add -y to overwrite it", false},
        OverwriteCase{"off_terminal_n", {"-n"}, false, "", false, "already exists; not overwritten (-n)", false},
        OverwriteCase{"off_terminal_y", {"-y"}, false, "", true, "", false},
        OverwriteCase{"off_terminal_long_y", {"--overwrite"}, false, "", true, "", false},
        OverwriteCase{
            "off_terminal_long_n", {"--no-overwrite"}, false, "", false, "already exists; not overwritten (-n)", false},
        OverwriteCase{"terminal_answer_yes", {}, true, "y\n", true, "", true},
        OverwriteCase{"terminal_answer_no", {}, true, "n\n", false, "already exists; not overwritten", true},
        OverwriteCase{"terminal_answer_empty", {}, true, "\n", false, "not overwritten", true},
        OverwriteCase{"terminal_n", {"-n"}, true, "y\n", false, "not overwritten (-n)", false},
        OverwriteCase{"terminal_y", {"-y"}, true, "", true, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A PNG sequence is an existing output when any of its files exists; none
// of them is touched when it is refused.
// A command refused by its own checks writes no settings file either.
struct RefusedCase {
  const char* name;
  std::vector<std::string> args;  // "out" stands for the output in the scratch folder
  // File name inside the scratch folder; its full path takes the place of "out" in args.
  const char* output;
  // Set in the rows that pass -n, which are refused because the file is there. The other rows are
  // refused with no file present.
  bool outputExists;
  const char* message;  // why it is refused
};

class RefusedCommand : public ::testing::TestWithParam<RefusedCase> {};

// Each row is a command bound to fail, with --save-settings and a wipe colour added so that there
// is a setting to save. Checking the reason as well as the exit code matters: a mistyped option
// would also fail and leave no settings, proving nothing about the refusal meant.
TEST_P(RefusedCommand, SavesNoSettings) {
  const RefusedCase& c = GetParam();
  ScratchFolder folder(std::string("refused-") + c.name);
  const std::string settings = folder.File("chosen.settings");
  std::vector<std::string> args;
  const std::string out = folder.File(c.output);
  for (const std::string& arg : c.args) args.push_back(arg == "out" ? out : arg);
  if (c.outputExists) std::ofstream(out, std::ios::binary) << "keep me";
  args.insert(args.end(), {"--save-settings", settings, "--wipe", "#102030"});
  const CommandResult result = RunStrobane(args);

  EXPECT_NE(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  // Opening for reading doesn't create a file, so good() is false when the command wrote none.
  EXPECT_FALSE(std::ifstream(settings).good()) << "settings written by a refused command";
}

// The leader lasts 11 seconds, so --time 11 is the first moment outside it: the end is exclusive.
INSTANTIATE_TEST_SUITE_P(Refusals, RefusedCommand,
                         ::testing::Values(RefusedCase{"still_kept_output",
                                                       {"still", "out", "--time", "7.6", "--size", "64x36", "-n"},
                                                       "f.png",
                                                       true,
                                                       "not overwritten"},
                                           RefusedCase{"still_time_past_end",
                                                       {"still", "out", "--time", "11", "--size", "64x36"},
                                                       "f.png",
                                                       false,
                                                       "outside the leader"},
                                           RefusedCase{"still_frame_past_end",
                                                       {"still", "out", "--frame", "5000", "--size", "64x36"},
                                                       "f.png",
                                                       false,
                                                       "past the end"},
                                           RefusedCase{"render_kept_output",
                                                       {"render", "out", "--size", "64x36", "-n"},
                                                       "a.mov",
                                                       true,
                                                       "not overwritten"}),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(ExistingSequence, AnyFrameCounts) {
  ScratchFolder folder("overwrite-sequence");
  // The 264 frames numbered from 100 run to 100 + 263 = 363, so the two planted files are the
  // first and the last of the range. The command must look at the whole range to report "and 1
  // other file".
  std::ofstream(folder.File("0100.png"), std::ios::binary) << "keep me";
  std::ofstream(folder.File("0363.png"), std::ios::binary) << "keep me too";
  const std::vector<std::string> args = {"render", folder.File("%04d.png"), "--size", "64x36", "--start-number", "100"};
  const CommandResult refused = RunStrobane(args);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err,
            "strobane: '" + folder.File("0100.png") + "' and 1 other file already exist; add -y to overwrite it\n");
  // A refusal that came after some frames were written would leave more than the two planted
  // files.
  EXPECT_EQ(folder.Entries().size(), 2u);
  EXPECT_EQ(ReadText(folder.File("0363.png")), "keep me too");

  std::vector<std::string> replace = args;
  replace.push_back("-y");
  ASSERT_EQ(RunStrobane(replace).exitCode, 0);
  std::vector<std::string> names = folder.Entries();
  // Four padded digits make text order the same as number order, so front and back are the lowest
  // and highest frames.
  std::sort(names.begin(), names.end());
  // 11 s at 24 fps is 264 files, the two planted ones replaced among them. Stopping here on a
  // mismatch also keeps front() and back() off an empty vector.
  ASSERT_EQ(names.size(), 264u);
  EXPECT_EQ(names.front(), "0100.png");
  EXPECT_EQ(names.back(), "0363.png");
  EXPECT_NE(ReadText(folder.File("0363.png")), "keep me too");
}

// --start-number past the pattern's width widens the names, as printf does.
TEST(StartNumber, NamesTheFirstFile) {
  ScratchFolder folder("start-number");
  ASSERT_EQ(
      RunStrobane({"render", folder.File("f%03d.png"), "--size", "64x36", "--rate", "12", "--start-number", "990"})
          .exitCode,
      0);
  std::vector<std::string> names = folder.Entries();
  // Widths differ here, so text order is not number order: "f1000.png" comes before "f990.png"
  // because '1' sorts before '9'. The lowest and highest numbers are therefore looked up by name
  // below.
  std::sort(names.begin(), names.end());
  // 11 s at 12 fps is 132 files, numbered 990 to 990 + 131 = 1121.
  ASSERT_EQ(names.size(), 132u);
  EXPECT_EQ(names.front(), "f1000.png") << "990 + 10 onwards sort first";
  EXPECT_NE(std::find(names.begin(), names.end(), "f990.png"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "f1121.png"), names.end());
  // The first file is the leader's first frame.
  const Media first = ReadMedia(folder.File("f990.png"), {0});
  ASSERT_EQ(first.pictures.size(), 1u);
}

using Block = std::map<std::string, std::string>;

// Splits --progress output into its blocks; every line is key=value and
// every block ends with a progress line.
std::vector<Block> ProgressBlocks(const std::string& text) {
  // The last element is the block being filled. A progress line closes it and opens a new one, so
  // two complete blocks leave three elements, the third empty and dropped at the end. Empty text
  // gives no blocks, which callers must check before using back().
  std::vector<Block> blocks(1);
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t eq = line.find('=');
    // GoogleTest's ASSERT macros need a function returning void, so this one records the failure
    // and then skips the line. Without the skip, npos + 1 would wrap to 0 and store the whole line
    // as its own value.
    EXPECT_NE(eq, std::string::npos) << "not key=value: " << line;
    if (eq == std::string::npos) continue;
    // Splits at the first '=', so a value may contain another. A key repeated within a block keeps
    // its last value.
    blocks.back()[line.substr(0, eq)] = line.substr(eq + 1);
    if (line.starts_with("progress=")) blocks.emplace_back();
  }
  EXPECT_TRUE(blocks.back().empty()) << "text after the last progress line";
  blocks.pop_back();
  return blocks;
}

struct ProgressCase {
  const char* name;
  std::vector<std::string> args;  // after "render OUT"
  const char* output;
  const char* frames;
  // Compared as text, so the form counts as well as the number: 330 frames at 30000/1001 fps last
  // 330 × 1001 / 30000 = 11.011 s, written 00:00:11.011000.
  const char* outTime;
};

class Progress : public ::testing::TestWithParam<ProgressCase> {};

// "--progress -" puts the report on standard output, apart from messages on standard error, so
// each stream is checked by itself. Every block must be complete and in order, and the last must
// hold the totals.
TEST_P(Progress, BlocksEndingWithEnd) {
  const ProgressCase& c = GetParam();
  ScratchFolder folder(std::string("progress-") + c.name);
  std::vector<std::string> args = {"render", folder.File(c.output), "--progress", "-"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const CommandResult result = RunStrobane(args);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "") << "off a terminal, without -v";
  const std::vector<Block> blocks = ProgressBlocks(result.out);
  ASSERT_FALSE(blocks.empty());
  long long lastFrame = -1;
  for (size_t i = 0; i < blocks.size(); ++i) {
    const Block& b = blocks[i];
    // A map counts a key as 0 or 1, so this tests presence and names the block at fault. The at()
    // calls below throw if their key is missing.
    for (const char* key : {"frame", "total_frames", "fps", "out_time_us", "out_time", "speed", "progress"})
      EXPECT_EQ(b.count(key), 1u) << "block " << i << " lacks " << key;
    EXPECT_EQ(b.at("progress"), i + 1 == blocks.size() ? "end" : "continue");
    // Equal counts are allowed between blocks: the sound-only row stays at frame 0 to its end.
    EXPECT_GE(std::stoll(b.at("frame")), lastFrame);
    lastFrame = std::stoll(b.at("frame"));
  }
  const Block& last = blocks.back();
  EXPECT_EQ(last.at("frame"), c.frames);
  EXPECT_EQ(last.at("out_time"), c.outTime);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, Progress,
    ::testing::Values(ProgressCase{"mkv_24", {"--size", "64x36"}, "a.mkv", "264", "00:00:11.000000"},
                      ProgressCase{
                          "mkv_29_97", {"--size", "64x36", "--rate", "29.97"}, "a.mkv", "330", "00:00:11.011000"},
                      ProgressCase{"wav", {}, "a.wav", "0", "00:00:11.000000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Progress, ToAFile) {
  ScratchFolder folder("progress-file");
  const std::string report = folder.File("progress.txt");
  const CommandResult result =
      RunStrobane({"render", folder.File("a.y4m"), "--size", "64x36", "--rate", "25", "--progress", report});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // A report sent to a file must not also appear on standard output.
  EXPECT_EQ(result.out, "");
  const std::vector<Block> blocks = ProgressBlocks(ReadText(report));
  ASSERT_FALSE(blocks.empty());
  EXPECT_EQ(blocks.back().at("progress"), "end");
  // 11 s at 25 fps is 275 frames, so the last block has reached the total.
  EXPECT_EQ(blocks.back().at("frame"), "275");
  EXPECT_EQ(blocks.back().at("total_frames"), "275");
}

// -v: a line a stage and the closing line, with nothing on a terminal.
TEST(Verbose, StagesAndSummaryOffTerminal) {
  ScratchFolder folder("verbose");
  const std::string out = folder.File("a.mkv");
  const CommandResult result = RunStrobane({"render", out, "--size", "64x36", "--rate", "29.97", "-v"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  std::vector<std::string> lines;
  std::istringstream text(result.err);
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 9u) << result.err;
  EXPECT_TRUE(lines[0].starts_with("module /") && lines[0].ends_with("libstrobane.so")) << lines[0];
  // 330 frames last 11.011 s, and 11.011 × 48000 = 528528 samples. Made at 48048 Hz, the same
  // samples fill exactly 11 timecode seconds: 11 × 48048 = 528528.
  EXPECT_EQ(lines[1],
            "clip: 330 frames at 29.97 fps, 528528 samples at 48000 Hz (timecode seconds: described at 30 fps, "
            "sound made at 48048 Hz)");
  // The memory plan: threads as the cores allow (small frames), a cache of
  // eight 64x36 frames.
  EXPECT_TRUE(lines[2].starts_with("threads: ") &&
              lines[2].ends_with(" frames in flight, frame cache 72 KiB; threads one a core"))
      << lines[2];
  // 330 labels at 30 a second span 11 seconds. Drop-frame counting skips no label here, since the
  // one minute boundary crossed is the full hour, and every tenth minute keeps its labels.
  EXPECT_EQ(lines[3], "timecode 00:59:49;00 to 00:59:59;29, 01:00:00;00 after the leader");
  EXPECT_EQ(lines[4], "writing " + out);
  EXPECT_EQ(lines[5], "330 frames drawn and written");
  // The countdown holds each picture for a while: FFV1 takes every frame,
  // a repeat as the picture the frame before was converted to.
  EXPECT_EQ(lines[6], "frames: 330 drawn, 128 repeated (the frame before reused), 202 converted, 330 encoded");
  EXPECT_EQ(lines[7], "528528 samples of sound written");
  // The line ends with the time taken, which differs between runs, so its start alone is compared.
  EXPECT_TRUE(lines[8].starts_with("wrote " + out + ": 330 frames, 64x36 at 29.97 fps, in ")) << lines[8];

  const CommandResult still =
      RunStrobane({"still", folder.File("s.png"), "--time", "1", "--size", "64x36", "--verbose"});
  ASSERT_EQ(still.exitCode, 0) << still.err;
  EXPECT_NE(still.err.find("wrote " + folder.File("s.png") + ": 64x36 at 1 s\n"), std::string::npos) << still.err;
}

// The display aspect becomes the pixel aspect of the frame size; --sar
// and --dar are the short names.
struct AspectCase {
  std::vector<std::string> args;
  // The stored pixel aspect in lowest terms.
  int num, den;
};

class AspectOptions : public ::testing::TestWithParam<AspectCase> {};

TEST_P(AspectOptions, StoredPixelAspect) {
  ScratchFolder folder("aspect-options");
  const std::string out = folder.File("a.mkv");
  std::vector<std::string> args = {"render", out, "--rate", "12"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const CommandResult result = RunStrobane(args);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const Media media = ReadMedia(out);
  EXPECT_EQ(media.video.aspectNum, GetParam().num);
  EXPECT_EQ(media.video.aspectDen, GetParam().den);
}

// Pixel aspect is display aspect × height / width: 4:3 at 720x480 gives 4/3 × 480/720 = 8/9, and
// 16:9 gives 32/27. The first two rows put the aspect before and after --size, so the result must
// not depend on option order. A pixel aspect given directly is stored as it is.
INSTANTIATE_TEST_SUITE_P(Cases, AspectOptions,
                         ::testing::Values(AspectCase{{"--display-aspect", "4:3", "--size", "720x480"}, 8, 9},
                                           AspectCase{{"--size", "720x480", "--dar", "16:9"}, 32, 27},
                                           AspectCase{{"--size", "pal", "--dar", "4:3"}, 16, 15},
                                           AspectCase{{"--size", "ntsc", "--sar", "10:11"}, 10, 11},
                                           AspectCase{{"--size", "pal", "--pixel-aspect", "1:1"}, 1, 1}));

}  // namespace
}  // namespace host_test
