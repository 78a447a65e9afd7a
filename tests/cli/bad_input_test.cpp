// Every bad input ends with one clear line, the right exit code and no file
// under the output name; an interrupted render leaves nothing either.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "command_runner.h"

namespace host_test {
namespace {

// One command line and how it must fail. The name also becomes the test's name and part of the
// scratch folder's, so it has to be unique and made of letters, digits and underscores.
struct BadCase {
  const char* name;
  std::vector<std::string> args;  // "@" stands for the scratch folder
  // 2 when the command line itself is refused, 1 when the arguments are well formed but a file,
  // folder or module cannot be used.
  int exitCode;
  // A fragment to be found somewhere in the error text, not the whole line. It may hold one "@" as
  // well.
  const char* message;
};

class BadInput : public ::testing::TestWithParam<BadCase> {};

// Runs the command once for each case and checks everything a user or script would see: exit code,
// wording, number of lines, empty standard output and an untouched folder.
TEST_P(BadInput, MessageExitCodeAndNoOutput) {
  const BadCase& c = GetParam();
  // A folder for each case keeps the listing at the end free of what other cases leave.
  ScratchFolder folder(std::string("bad-") + c.name);
  // Ten bytes, for the case that expects "is 10 bytes, not 24". It is written for all cases, so it
  // has to be taken out of the listing below.
  std::ofstream(folder.File("short.settings"), std::ios::binary) << "0123456789";
  std::vector<std::string> args;
  for (std::string arg : c.args) {
    // Only the first "@" in an argument is replaced, so an argument can name one path in the
    // scratch folder.
    if (const size_t at = arg.find('@'); at != std::string::npos) arg.replace(at, 1, folder.path());
    args.push_back(arg);
  }
  const CommandResult result = RunStrobane(args);
  EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
  std::string message = c.message;
  if (const size_t at = message.find('@'); at != std::string::npos) message.replace(at, 1, folder.path());
  EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
  // rfind with position 0 can match only at the very start, so this tests for the prefix.
  EXPECT_EQ(result.err.rfind("strobane: ", 0), 0u) << result.err;
  // Counting line ends also proves that the last line is finished. A second message, such as one
  // from a cleanup step, would raise the count.
  const size_t lines = static_cast<size_t>(std::count(result.err.begin(), result.err.end(), '\n'));
  EXPECT_EQ(lines, c.exitCode == 2 ? 2u : 1u) << "the message, and for usage errors a pointer to --help";
  // A usage error of a subcommand points to that subcommand's help.
  const std::string& first = c.args.front();
  // An unknown command such as "paint" has no help of its own, so the subcommand hint is not asked
  // of it.
  if (c.exitCode == 2 && (first == "render" || first == "still" || first == "info")) {
    EXPECT_NE(result.err.find("Try 'strobane " + first + " --help'"), std::string::npos) << result.err;
  }
  // Errors belong on standard error alone, so a script that reads standard output never takes a
  // message for data.
  EXPECT_EQ(result.out, "");
  std::vector<std::string> left = folder.Entries();
  std::erase(left, "short.settings");
  // The streamed text is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(left.empty()) << left.front();
}

// Some limits can be worked out. The leader lasts 11 s, so 24 fps gives 264 frames, numbered 0 to
// 263, and frame 264 is the first one refused. At 640x360 the pixel aspect may run from 1:640 to
// 360:1, and the two cases 1000:1 and 1:641 fall outside at either end. A display aspect of
// 65535:65521 at 16383x16381 needs the pixel aspect 357842945:357810181 in lowest terms, far past
// 65535:65535.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Values(
        BadCase{"colour", {"render", "@/o.mov", "--wipe", "#12345"}, 2, "bad colour '#12345' for --wipe"},
        BadCase{"colour_digits", {"render", "@/o.mov", "--numeral=#GG0000"}, 2, "bad colour '#GG0000' for --numeral"},
        BadCase{"size", {"render", "@/o.mov", "--size", "1920"}, 2, "bad size '1920'"},
        BadCase{"size_zero", {"render", "@/o.mov", "--size", "0x90"}, 2, "bad size '0x90'"},
        BadCase{"odd_size", {"render", "@/o.mov", "--size", "161x90"}, 2, "needs an even width"},
        BadCase{"aac_sample_rate",
                {"render", "@/o.mp4", "--size", "64x36", "--sample-rate", "192000"},
                2,
                "sample rate 192000: AAC in .mp4 takes 7350, 8000, 11025"},
        BadCase{"rate", {"render", "@/o.mov", "--rate", "fast"}, 2, "bad frame rate 'fast'"},
        BadCase{"rate_zero", {"render", "@/o.mov", "--rate", "0/1"}, 2, "bad frame rate '0/1'"},
        BadCase{"aspect", {"render", "@/o.mov", "--pixel-aspect", "4"}, 2, "bad pixel aspect '4'"},
        BadCase{"aspect_zero", {"render", "@/o.mov", "--pixel-aspect", "0:1"}, 2, "bad pixel aspect '0:1'"},
        BadCase{"aspect_refused",
                {"render", "@/o.mov", "--aspect", "4:3"},
                2,
                "--aspect is not an option: give the pixel aspect with --pixel-aspect (--sar) N:D or the picture's "
                "with --display-aspect (--dar) N:D"},
        BadCase{"aspect_short_refused", {"render", "@/o.mov", "-a", "4:3"}, 2, "--aspect is not an option"},
        BadCase{"aspect_both",
                {"render", "@/o.mov", "--sar", "1:1", "--dar", "16:9"},
                2,
                "give the pixel aspect (--pixel-aspect) or the display aspect (--display-aspect), not both"},
        BadCase{"display_aspect", {"render", "@/o.mov", "--display-aspect", "4"}, 2, "bad display aspect '4'"},
        BadCase{"display_aspect_far",
                {"render", "@/o.mov", "--size", "16383x16381", "--dar", "65535:65521"},
                2,
                "past 65535:65535"},
        BadCase{"start_number_not_sequence",
                {"render", "@/o.mov", "--start-number", "86400"},
                2,
                "--start-number numbers the files of a PNG sequence"},
        BadCase{"start_number", {"render", "@/%04d.png", "--start-number", "-1"}, 2, "bad start number '-1'"},
        BadCase{"progress_and_output_on_stdout",
                {"render", "-", "--progress", "-"},
                2,
                "--progress - and the output '-' would both go to standard output"},
        BadCase{"progress_unwritable",
                {"render", "@/o.mov", "--size", "64x36", "--progress", "@/no/p.txt"},
                1,
                "cannot write progress to '@/no/p.txt'"},
        BadCase{"quiet_and_verbose", {"render", "@/o.mov", "-q", "-v"}, 2, "--quiet and --verbose cannot go together"},
        BadCase{"switch", {"render", "@/o.mov", "--cue-blip-all=maybe"}, 2, "expected on or off"},
        BadCase{"threads", {"render", "@/o.mov", "--threads", "0"}, 2, "bad thread count '0'"},
        BadCase{"extension", {"render", "@/o.avi"}, 2, "unknown output extension '.avi'"},
        BadCase{"pattern", {"render", "@/%04d.jpg"}, 2, "must end in .png"},
        BadCase{"option", {"render", "@/o.mov", "--frobnicate"}, 2, "unknown option '--frobnicate'"},
        BadCase{"no_output", {"render"}, 2, "needs an output name"},
        BadCase{"null_with_output", {"render", "--null", "@/o.mov"}, 2, "'render --null' takes no output name"},
        BadCase{"prores_encoder", {"render", "@/o.mov", "--prores-encoder", "fast"}, 2, "bad --prores-encoder 'fast'"},
        BadCase{"null_value", {"render", "--null=encode"}, 2, "bad --null value 'encode'"},
        BadCase{"null_and_raw", {"render", "--null", "--raw", "@/o.bgrx"}, 2, "--null and --raw cannot go together"},
        BadCase{"command", {"paint"}, 2, "unknown command 'paint'"},
        BadCase{"still_time", {"still", "@/s.png"}, 2, "needs either --time SECONDS or --frame N"},
        BadCase{"still_png", {"still", "@/s.jpg", "--time", "1"}, 2, "does not end in .png"},
        BadCase{"still_frame",
                {"still", "@/s.png", "--frame", "264"},
                2,
                "frame 264 is past the end: --frame runs from 0 to 263 at 24 fps"},
        BadCase{"still_time_late",
                {"still", "@/s.png", "--time", "11"},
                2,
                "time 11 s is outside the leader: --time runs from 0 up to 11.000 s, not including it"},
        BadCase{"still_time_late_real_time",
                {"still", "@/s.png", "--time", "11.04", "--rate", "29.97", "--real-time"},
                2,
                "--time runs from 0 up to 331000/30000 s (11.0333 s), not including it"},
        BadCase{"still_time_decimals",
                {"still", "@/s.png", "--time", "0.0000000001"},
                2,
                "bad time '0.0000000001': at most 9 decimals"},
        BadCase{"still_time_early", {"still", "@/s.png", "--time", "-0.5"}, 2, "time -0.5 s is outside the leader"},
        BadCase{"settings_size", {"render", "@/o.mov", "--settings", "@/short.settings"}, 1, "is 10 bytes, not 24"},
        BadCase{"settings_folder",
                {"render", "@/o.mov", "--settings", "@"},
                1,
                "cannot read settings file '@': Is a directory"},
        BadCase{"aspect_dropped_wide",
                {"render", "@/o.mov", "--size", "640x360", "--sar", "1000:1"},
                2,
                "pixel aspect 1000:1 cannot be stored at 640x360 in this output: it keeps pixel aspects from 1:640 to "
                "360:1"},
        BadCase{"aspect_dropped_tall",
                {"render", "@/o.y4m", "--size", "640x360", "--sar", "1:641"},
                2,
                "pixel aspect 1:641 cannot be stored"},
        BadCase{"settings_not_a_file",
                {"render", "@/o.mov", "--settings", "/proc/self/status"},
                1,
                "settings file '/proc/self/status' is not a regular file"},
        BadCase{"settings_device",
                {"render", "@/o.mov", "--settings", "/dev/zero"},
                1,
                "settings file '/dev/zero' is not a regular file"},
        BadCase{"settings_missing", {"render", "@/o.mov", "--settings", "@/none"}, 1, "cannot read settings file"},
        BadCase{"unwritable", {"render", "@/no/such/folder/o.mov", "--size", "64x36"}, 1, "cannot write"},
        BadCase{"output_is_folder", {"render", "@", "--size", "64x36"}, 2, "has no extension"},
        BadCase{"module", {"info", "--module", "@/libnothing.so"}, 1, "cannot load module"}),
    [](const auto& info) { return std::string(info.param.name); });

// The settings file read or written is never replaced by an output, under
// whatever name the output gives it.
TEST(SettingsFileAsOutput, RefusedAndLeftAsItWas) {
  struct Case {
    std::vector<std::string> args;  // "@" stands for the scratch folder
    // Relative to the scratch folder, while the arguments may spell the same file differently.
    const char* existing;           // the settings file, there beforehand
    const char* option;
  };
  // The output reaches the settings file by the same name, by a "./" detour, as frame 3 of a
  // numbered pattern, and with the settings path going through "f/..". Comparing the names as text
  // would catch only the first.
  const Case cases[] = {
      {{"render", "@/s.mov", "--settings", "@/s.mov"}, "s.mov", "--settings"},
      {{"render", "@/s.mov", "--size", "64x36", "--save-settings", "@/./s.mov"}, "s.mov", "--save-settings"},
      {{"render", "@/f/%04d.png", "--save-settings", "@/f/0003.png"}, "f/0003.png", "--save-settings"},
      {{"still", "@/s.png", "--time", "1", "--settings", "@/f/../s.png"}, "s.png", "--settings"},
  };
  // 24 bytes is the size a settings file must have, so the command cannot turn these down for
  // their length.
  const std::string record(24, '\x11');
  for (const Case& c : cases) {
    ScratchFolder folder("settings-as-output");
    // The folder f must exist even where it stays empty, because "f/../s.png" resolves only
    // through a real folder.
    std::filesystem::create_directories(folder.File("f"));
    std::ofstream(folder.File(c.existing), std::ios::binary) << record;
    std::vector<std::string> args;
    for (std::string arg : c.args) {
      if (const size_t at = arg.find('@'); at != std::string::npos) arg.replace(at, 1, folder.path());
      args.push_back(arg);
    }
    const CommandResult result = RunStrobane(args);
    EXPECT_EQ(result.exitCode, 2) << result.err;
    // The text stops at the scratch folder's path, so it matches whichever spelling of the file
    // name follows.
    EXPECT_NE(result.err.find(std::string("would replace the settings file '") + folder.path()), std::string::npos)
        << result.err;
    // The message must also name the option that brought the settings file in, since reading and
    // saving are both covered.
    EXPECT_NE(result.err.find(std::string("' of ") + c.option), std::string::npos) << result.err;
    std::ifstream in(folder.File(c.existing), std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Compares the whole content. With --save-settings this shows that the refusal comes before
    // the settings are written, not just before the render.
    EXPECT_EQ(kept, record) << c.existing;
    // Entries() lists only the top level, so a settings file inside f counts as f alone and the
    // total is 1 instead of 2.
    EXPECT_EQ(folder.Entries().size(), std::string(c.existing).find('/') == std::string::npos ? 2u : 1u)
        << "nothing but the settings file and the folder f";
    // The empty braces make a default directory_iterator, which is the end of any listing, so the
    // distance is the number of entries in f.
    const auto inF = std::distance(std::filesystem::directory_iterator(folder.File("f")), {});
    EXPECT_EQ(inF, std::string(c.existing).find('/') == std::string::npos ? 0 : 1) << "no frame written";
  }
}

// Starts a real render, waits until it has begun to write, interrupts it and checks that it cleans
// up after itself.
TEST(Interrupted, RenderLeavesNoFile) {
  // Declared before the command so that it is destroyed after it: if a check ends the test early,
  // the child is killed before its folder is removed.
  ScratchFolder folder("interrupted");
  const std::string out = folder.File("leader.mov");
  RunningCommand render({"render", out, "--threads", "2"});
  // Wait for the staging file, proof that the render is under way.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Any entry counts, whatever its name. Polling every 10 ms goes on as soon as the file appears,
  // and the deadline keeps a render that never starts from hanging the test.
  while (folder.Entries().empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Ends the test here if nothing appeared, since an interrupt before any output would prove
  // nothing about cleaning up.
  ASSERT_FALSE(folder.Entries().empty());
  // Leaves the render some time to get beyond creating the file.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  render.Signal(SIGINT);
  const CommandResult result = render.Wait();
  // 130 for SIGINT, which is 2. Reap() reports the same number for a process killed outright by
  // the signal, so the message and the empty folder below are what show that the command handled
  // it.
  EXPECT_EQ(result.exitCode, 128 + SIGINT) << result.err;
  EXPECT_NE(result.err.find("interrupted"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.rfind("strobane: ", 0), 0u) << "not a terminal: no line break ahead of the message";
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_TRUE(folder.Entries().empty()) << folder.Entries().front();
}

}  // namespace
}  // namespace host_test
