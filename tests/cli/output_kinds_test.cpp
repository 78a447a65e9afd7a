// Outputs that are not regular files: a FIFO or a character device is
// written into, a symlink is followed, and a file of one kind is never
// replaced by a file of another.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "command_runner.h"

namespace host_test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a missing output shows up as a failed
// comparison. Symlinks are followed, unlike in KindOf.
std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Uses lstat, so a symlink is reported as S_IFLNK and not as the kind of its target. A missing
// name gives 0, which equals none of the kinds the tests expect.
mode_t KindOf(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & S_IFMT;
}

// A character device of the test's own in its scratch folder: minor 3 of
// major 1 takes every byte, minor 7 refuses every write as a full disk.
// Empty when the test may not make one (not root, or a nodev folder).
std::string MakeMemoryDevice(const ScratchFolder& folder, const std::string& name, unsigned minor) {
  const std::string path = folder.File(name);
  if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0) return {};
  // On a nodev folder mknod can succeed while opening the node fails, so only this probe shows
  // whether the device is usable. It writes nothing.
  const int probe = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (probe < 0) return {};
  close(probe);
  return path;
}

constexpr const char* kNoDevice =
    "making a character device needs root and a folder that allows devices (CI runs these tests as root)";

// Reads a FIFO on a thread of its own until Stop, without ever blocking:
// a writer that never comes leaves it empty rather than hung.
class FifoReader {
 public:
  // With O_NONBLOCK a read-only open of a FIFO returns at once even when there is no writer. The
  // read end is therefore open as soon as the constructor returns, and a command started
  // afterwards finds a reader waiting.
  explicit FifoReader(const std::string& path) : descriptor_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    // The thread starts in the constructor's body, after all members are initialised, so it can
    // use stop_ and bytes_ from its first pass.
    reader_ = std::thread([this] {
      bool last = false;
      while (true) {
        // The flag is sampled before the drain, not after it. Once Stop has set it, one more
        // complete drain follows, so bytes written just before Stop are still collected; testing
        // the flag after the reads could lose them.
        last = stop_.load();
        char block[65536];
        // A read gives 0 when no writer has the FIFO open and -1 when one has but the pipe is
        // empty. Both end the inner loop only, and the outer loop tries again two milliseconds
        // later.
        ssize_t got;
        while ((got = read(descriptor_, block, sizeof block)) > 0) bytes_.append(block, static_cast<size_t>(got));
        if (last) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  ~FifoReader() { Stop(); }
  // Everything written up to now, once the writer has gone.
  const std::string& Stop() {
    // The order matters: the flag ends the loop, the join waits for the last drain, and only then
    // is the descriptor closed and bytes_ read from this thread. A second call, such as the
    // destructor's after an explicit Stop, finds nothing to join or close.
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (descriptor_ >= 0) close(descriptor_);
    descriptor_ = -1;
    return bytes_;
  }

 private:
  int descriptor_;
  std::atomic<bool> stop_{false};
  std::string bytes_;
  std::thread reader_;
};

TEST(OutputKinds, SaveSettingsWritesIntoACharacterDeviceAndLeavesItOne) {
  ScratchFolder folder("kinds-settings-device");
  const std::string takesAll = MakeMemoryDevice(folder, "null", 3);
  if (takesAll.empty()) GTEST_SKIP() << kNoDevice;
  const std::string full = MakeMemoryDevice(folder, "full", 7);
  const CommandResult taken = RunStrobane({"info", "--save-settings", takesAll});
  EXPECT_EQ(taken.exitCode, 0) << taken.err;
  EXPECT_EQ(KindOf(takesAll), S_IFCHR) << "still a device";
  const CommandResult refused = RunStrobane({"info", "--save-settings", full});
  EXPECT_EQ(refused.exitCode, 1) << refused.err;
  EXPECT_NE(refused.err.find("No space left on device"), std::string::npos) << refused.err;
  EXPECT_EQ(KindOf(full), S_IFCHR) << "still a device";
  // Exactly the two device nodes may remain in the folder, which a temporary file beside either of
  // them would push to three.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2) << "nothing staged left";
}

TEST(OutputKinds, SaveSettingsGivesAFifosReaderTheRecord) {
  ScratchFolder folder("kinds-settings-fifo");
  const std::string fifo = folder.File("record");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  // The reader has to exist before the command runs, because opening a FIFO for writing blocks, or
  // fails when non-blocking, while nobody reads it.
  FifoReader reader(fifo);
  const CommandResult result = RunStrobane({"info", "--save-settings", fifo, "--wipe", "#102030"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(reader.Stop().size(), 24u) << "the whole record through the FIFO";
  EXPECT_EQ(KindOf(fifo), S_IFIFO);
}

TEST(OutputKinds, RawFramesIntoAFifoReachItsReaderByteForByte) {
  ScratchFolder folder("kinds-raw-fifo");
  const std::string fifo = folder.File("frames");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  // Both runs share these arguments and differ only in the output name appended last, so their
  // bytes can be compared.
  const std::vector<std::string> render = {"render", "--raw", "--size", "64x36", "-q", "-y"};
  std::vector<std::string> toFile = render;
  toFile.push_back(folder.File("frames.bgrx"));
  ASSERT_EQ(RunStrobane(toFile).exitCode, 0);
  FifoReader reader(fifo);
  std::vector<std::string> toFifo = render;
  toFifo.push_back(fifo);
  const CommandResult result = RunStrobane(toFifo);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::string& streamed = reader.Stop();
  // 264 frames of 64 by 36 pixels at 4 bytes each make 2,433,024 bytes. That is far more than a
  // pipe holds by default, so the render only finishes because the reader drains it meanwhile.
  EXPECT_EQ(streamed.size(), 264u * 64 * 36 * 4);
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing megabytes of binary data.
  EXPECT_TRUE(streamed == Contents(folder.File("frames.bgrx"))) << "the same bytes as the file";
  EXPECT_EQ(KindOf(fifo), S_IFIFO);
}

TEST(OutputKinds, ASymlinkedOutputIsReplacedThroughTheLink) {
  ScratchFolder folder("kinds-symlink");
  fs::create_directories(folder.File("real"));
  std::ofstream(folder.File("real/old.y4m")) << "earlier file";
  struct Case {
    const char* link;
    const char* target;  // relative to the link's folder
  } const cases[] = {{"old.y4m", "real/old.y4m"}, {"dangling.y4m", "real/new.y4m"}, {"chain.y4m", "old.y4m"}};
  // The order of the cases counts: chain.y4m points at the link old.y4m made by the first case, so
  // it reaches real/old.y4m in two steps. The dangling link's target does not exist until its
  // render creates it.
  for (const Case& c : cases) {
    fs::create_symlink(c.target, folder.File(c.link));
    const CommandResult result = RunStrobane({"render", folder.File(c.link), "--size", "64x36", "-q", "-y"});
    EXPECT_EQ(result.exitCode, 0) << c.link << ": " << result.err;
    EXPECT_EQ(KindOf(folder.File(c.link)), S_IFLNK) << c.link << " is still a link";
    EXPECT_EQ(fs::read_symlink(folder.File(c.link)), c.target) << c.link;
    // Searching backwards from position 0 can match only at the very start, so this tests for the
    // Y4M signature as a prefix. Contents reads through the link.
    EXPECT_EQ(Contents(folder.File(c.link)).rfind("YUV4MPEG2 ", 0), 0u) << c.link << ": the target is the new file";
  }
  // Three renders leave two files, since the first and the last share real/old.y4m.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.File("real")), fs::directory_iterator()), 2)
      << "the targets and nothing staged beside them";
}

TEST(OutputKinds, YesStreamsIntoADeviceOnlyWhatCanBeStreamed) {
  ScratchFolder folder("kinds-device");
  const std::string device = MakeMemoryDevice(folder, "device", 3);
  if (device.empty()) GTEST_SKIP() << kNoDevice;
  // A name with the extension, linked to the device, chooses the format.
  struct Case {
    const char* name;
    int exitCode;
  } const cases[] = {{"leader.mov", 1}, {"leader.mkv", 0}, {"leader.mp4", 0},
                     {"leader.wav", 0}, {"leader.y4m", 0}, {"leader.bgrx", 0}};
  for (const Case& c : cases) {
    // The target is relative, so it resolves against the link's own folder, where the device lies.
    fs::create_symlink("device", folder.File(c.name));
    const CommandResult result = RunStrobane({"render", folder.File(c.name), "--size", "64x36", "-q", "-y"});
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name << ": " << result.err;
    // Only the .mov is refused, and -y does not override that. The message has to give the name
    // the user typed, which is the link, and the kind of file behind it.
    if (c.exitCode != 0) {
      EXPECT_NE(result.err.find(folder.File(c.name)), std::string::npos) << result.err;
      EXPECT_NE(result.err.find("character device"), std::string::npos) << result.err;
    }
    EXPECT_EQ(KindOf(device), S_IFCHR) << c.name << ": the device is still one";
    EXPECT_EQ(KindOf(folder.File(c.name)), S_IFLNK) << c.name;
  }
}

TEST(OutputKinds, AProgressFifoWithoutAReaderFailsBeforeTheRender) {
  ScratchFolder folder("kinds-progress-fifo");
  const std::string fifo = folder.File("progress");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  // Should the command wait for a reader for ever, one comes after ten
  // seconds, so that the test fails instead of hanging.
  std::atomic<bool> ended{false};
  std::thread rescue([&] {
    for (int i = 0; i < 1000 && !ended; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!ended) FifoReader(fifo).Stop();
  });
  const auto start = std::chrono::steady_clock::now();
  const CommandResult result =
      RunStrobane({"render", folder.File("leader.y4m"), "--size", "64x36", "--progress", fifo, "-q"});
  const auto waited = std::chrono::steady_clock::now() - start;
  // Lets the rescue thread leave at its next 10 ms check; without it the join would last the full
  // ten seconds.
  ended = true;
  rescue.join();
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_NE(result.err.find(fifo), std::string::npos) << result.err;
  // The bound lies below the ten seconds of the rescue, so a command that was only freed by the
  // late reader fails here.
  EXPECT_LT(waited, std::chrono::seconds(8));
  EXPECT_FALSE(fs::exists(folder.File("leader.y4m"))) << "nothing rendered";
}

TEST(OutputKinds, AProgressTargetThatFailsStopsTheRenderBeforeTheOutputIsWritten) {
  ScratchFolder folder("kinds-progress-full");
  const std::string full = MakeMemoryDevice(folder, "full", 7);
  if (full.empty()) GTEST_SKIP() << kNoDevice;
  // The probe in MakeMemoryDevice has shown that this device opens, so the failure comes from
  // writing progress and not from opening its target.
  const CommandResult result =
      RunStrobane({"render", folder.File("leader.y4m"), "--size", "64x36", "--progress", full, "-q"});
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_NE(result.err.find("progress"), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(folder.File("leader.y4m"))) << "the output is not committed";
  EXPECT_EQ(KindOf(full), S_IFCHR);
}

}  // namespace
}  // namespace host_test
