// A PNG sequence is written whole or not at all: an interrupted render
// leaves the earlier sequence exactly as it was, and a second render of the
// same pattern while one runs is refused.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "command_runner.h"

namespace host_test {
namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as an empty string, with no error. Comparisons
// with non-empty text then fail by themselves, so the tests need no separate check that a file
// exists.
std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// PNG files anywhere under the folder, hidden folders included.
int PngFilesUnder(const fs::path& folder) {
  // Counts by the PNG signature at the start of the contents, not by name. The text files planted
  // under .png names are therefore not counted, and only pictures really rendered are.
  int count = 0;
  std::error_code error;
  // The error_code forms keep a scan from throwing when the running render moves or deletes
  // entries under it. A failed step ends the scan with the count so far, and the caller's next
  // poll starts afresh.
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error) && Contents(it->path()).rfind("\x89PNG", 0) == 0) ++count;
  }
  return count;
}

// Waits until the render has written a few frames.
bool WaitForFrames(const fs::path& folder, int frames) {
  // A render that dies early is noticed only when this minute has passed, as the loop watches the
  // files and not the process.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (PngFilesUnder(folder) < frames) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The index is part of the text, so a frame that ended up under another frame's name would also
// count as changed.
std::string OldFrame(int index) { return "frame " + std::to_string(index) + " of the earlier sequence"; }

TEST(PngSequence, AnInterruptedRenderLeavesTheEarlierSequenceAsItWas) {
  ScratchFolder folder("sequence-interrupted");
  const fs::path frames = folder.File("f");
  fs::create_directories(frames);
  char name[16];
  for (int i = 0; i < 264; ++i) {
    std::snprintf(name, sizeof name, "%04d.png", i);
    // The temporary stream closes at the end of the statement, so each file is complete on disk
    // before the render starts.
    std::ofstream(frames / name, std::ios::binary) << OldFrame(i);
  }
  RunningCommand render({"render", (frames / "%04d.png").string(), "--size", "1920x1080", "--threads", "2", "-y"});
  // The signal must arrive in the middle of writing. Three real PNG files prove that, since the
  // 264 planted ones are not counted.
  ASSERT_TRUE(WaitForFrames(frames, 3));
  render.Signal(SIGTERM);
  const CommandResult result = render.Wait();
  ASSERT_EQ(result.exitCode, 128 + SIGTERM) << "the render ended before the signal: " << result.err;
  EXPECT_NE(result.err.find("interrupted"), std::string::npos) << result.err;
  // Counting the matches gives one failure with a total instead of up to 264 separate ones.
  int kept = 0;
  for (int i = 0; i < 264; ++i) {
    std::snprintf(name, sizeof name, "%04d.png", i);
    if (Contents(frames / name) == OldFrame(i)) ++kept;
  }
  EXPECT_EQ(kept, 264) << "every earlier frame as it was";
  // directory_iterator also lists hidden entries and folders, so a staging folder left behind
  // would make this 265.
  EXPECT_EQ(std::distance(fs::directory_iterator(frames), fs::directory_iterator()), 264)
      << "nothing else left beside them";
}

TEST(PngSequence, ASecondRenderOfTheSamePatternIsRefusedWhileOneRuns) {
  ScratchFolder folder("sequence-twice");
  const fs::path frames = folder.File("f");
  fs::create_directories(frames);
  RunningCommand first({"render", (frames / "%04d.png").string(), "--size", "1920x1080", "--threads", "2"});
  // The second render is started only once the first has a picture on disk and so is surely under
  // way.
  ASSERT_TRUE(WaitForFrames(frames, 1));
  // The same pattern, spelt another way.
  const CommandResult second = RunStrobane({"render", folder.path() + "/f/../f/%04d.png", "--size", "64x36", "-y"});
  // The second render has -y, so permission to overwrite is not what it lacks; the message checked
  // next pins down the reason.
  EXPECT_EQ(second.exitCode, 1) << second.err;
  EXPECT_NE(second.err.find("another render is writing"), std::string::npos) << second.err;
  first.Signal(SIGTERM);
  // Ending by the signal shows that the first render was still running when the second was
  // refused, and that the refusal did not disturb it.
  const CommandResult result = first.Wait();
  EXPECT_EQ(result.exitCode, 128 + SIGTERM) << result.err;
  EXPECT_TRUE(fs::is_empty(frames)) << "neither render left anything";
}

// Names beside the frames that only look like frames of "%04d.png".
const char* const kLookAlikes[] = {"00700.png", "0700.png.bak", "x0700.png", "0700.PNG", "notes.txt", "0700"};

// Four digits is the least width, not the most: 7 gives 0007.png and 12345 gives 12345.png.
std::string FourDigits(int64_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "%04lld.png", static_cast<long long>(number));
  return name;
}

TEST(PngSequence, AShorterRenderReplacesTheWholeSequence) {
  struct Case {
    const char* start;  // --start-number of the second render
    int64_t first;
  } const cases[] = {{"0", 0}, {"100", 100}};
  // The first render leaves 660 frames, 0000 to 0659. The second writes 264, either 0000 to 0263
  // or 0100 to 0363. Both ranges lie inside the old one, so each case replaces 264 and removes
  // 396, from one end or from both.
  for (const Case& c : cases) {
    ScratchFolder folder("sequence-shorter");
    const fs::path frames = folder.File("f");
    fs::create_directories(frames);
    const std::string pattern = (frames / "%04d.png").string();
    ASSERT_EQ(RunStrobane({"render", pattern, "--size", "64x36", "--rate", "60", "-q"}).exitCode, 0);
    for (const char* name : kLookAlikes) std::ofstream(frames / name) << "not a frame";
    // This is how "%04d.png" spells 12345, so it belongs to the sequence despite the gap.
    // 00700.png does not, because 700 is spelt 0700.
    std::ofstream(frames / "12345.png") << "a frame of the pattern far beyond the others";
    const CommandResult refused =
        RunStrobane({"render", pattern, "--size", "64x36", "--rate", "24", "--start-number", c.start, "-n"});
    EXPECT_EQ(refused.exitCode, 1) << refused.err;
    // 264 replaced or 396 + 1 removed: every one of the 661 counts.
    EXPECT_NE(refused.err.find("and 660 other files already exist"), std::string::npos) << c.start << refused.err;

    // The same command with -y in place of -n, run on the folder the refused one left.
    const CommandResult result =
        RunStrobane({"render", pattern, "--size", "64x36", "--rate", "24", "--start-number", c.start, "-q", "-y"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    int64_t files = 0;
    for (const auto& entry : fs::directory_iterator(frames)) files += entry.is_regular_file() ? 1 : 0;
    // 264 new frames and the six look-alikes make 270; a leftover old frame or a lost look-alike
    // changes the sum.
    EXPECT_EQ(files, 264 + static_cast<int64_t>(std::size(kLookAlikes))) << c.start;
    for (int64_t number = c.first; number < c.first + 264; ++number)
      EXPECT_EQ(Contents(frames / FourDigits(number)).rfind("\x89PNG", 0), 0u) << FourDigits(number);
    for (const char* name : kLookAlikes) EXPECT_EQ(Contents(frames / name), "not a frame") << name;
    EXPECT_FALSE(fs::exists(frames / "12345.png"));
  }
}

}  // namespace
}  // namespace host_test
