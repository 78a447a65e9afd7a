// What a render killed outright leaves beside its output (a staged file, a
// staging folder) is removed by the next render of that output; what a
// render still running has there is left alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "command_runner.h"

namespace host_test {
namespace {

namespace fs = std::filesystem;

// The hidden names a render stages under in the folder.
std::vector<std::string> StagedNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 5 && (name.compare(name.size() - 5, 5, ".part") == 0 || name.rfind(".strobane-frames-", 0) == 0))
      names.push_back(name);
  }
  return names;
}

// A render that reports its progress into a FIFO the test reads: its first
// block comes once the output is open and the first frame written.
class ReportingRender {
 public:
  ReportingRender(const ScratchFolder& folder, std::vector<std::string> args) : fifo_(folder.File("progress")) {
    if (mkfifo(fifo_.c_str(), 0666) != 0) throw std::runtime_error("cannot make " + fifo_);
    reader_ = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    args.insert(args.end(), {"--progress", fifo_});
    render_.emplace(args);
  }
  ~ReportingRender() {
    render_.reset();
    close(reader_);
    unlink(fifo_.c_str());
  }
  // Whether a first block came within a minute.
  bool WaitForFirstBlock() {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (text.find("progress=") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd ready{reader_, POLLIN, 0};
      poll(&ready, 1, 20);
      char block[4096];
      const ssize_t got = read(reader_, block, sizeof block);
      if (got > 0) text.append(block, static_cast<size_t>(got));
    }
    return text.find("progress=") != std::string::npos;
  }
  // Reads the rest, so that the render never waits on the FIFO, until it ends.
  CommandResult Finish() {
    const int flags = fcntl(reader_, F_GETFL);
    fcntl(reader_, F_SETFL, flags & ~O_NONBLOCK);
    char block[4096];
    while (read(reader_, block, sizeof block) > 0) {
    }
    return render_->Wait();
  }
  RunningCommand& command() { return *render_; }

 private:
  std::string fifo_;
  int reader_ = -1;
  std::optional<RunningCommand> render_;
};

TEST(LeftOvers, ARenderKilledOutrightLeavesNothingAfterTheNextRender) {
  struct Case {
    const char* output;
    const char* what;
  } const cases[] = {{"leader.mp4", "the staged file"}, {"f/%04d.png", "the staging folder"}};
  for (const Case& c : cases) {
    ScratchFolder folder("leftovers-dead");
    fs::create_directories(folder.File("f"));
    const fs::path beside = fs::path(folder.File(c.output)).parent_path();
    {
      ReportingRender killed(folder, {"render", folder.File(c.output), "--size", "1280x720", "--threads", "1"});
      ASSERT_TRUE(killed.WaitForFirstBlock()) << c.output;
      killed.command().Signal(SIGKILL);
      EXPECT_EQ(killed.command().Wait().exitCode, 128 + SIGKILL);
    }
    ASSERT_EQ(StagedNames(beside).size(), 1u) << c.what << " the killed render left";
    const CommandResult next = RunStrobane({"render", folder.File(c.output), "--size", "64x36", "-q", "-y"});
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_TRUE(StagedNames(beside).empty()) << c.what << " is removed";
  }
}

TEST(LeftOvers, ARenderStillRunningKeepsItsStagedFile) {
  ScratchFolder folder("leftovers-live");
  const std::string output = folder.File("leader.mp4");
  ReportingRender running(folder, {"render", output, "--size", "1920x1080", "--threads", "1", "-y"});
  ASSERT_TRUE(running.WaitForFirstBlock());
  ASSERT_EQ(StagedNames(folder.path()).size(), 1u);
  const CommandResult meanwhile = RunStrobane({"render", output, "--size", "64x36", "-q", "-y"});
  EXPECT_EQ(meanwhile.exitCode, 0) << meanwhile.err;
  EXPECT_EQ(StagedNames(folder.path()).size(), 1u) << "the running render's file is kept";
  const CommandResult result = running.Finish();
  EXPECT_EQ(result.exitCode, 0) << "the running render ends as it would have: " << result.err;
  EXPECT_TRUE(StagedNames(folder.path()).empty());
}

}  // namespace
}  // namespace host_test
