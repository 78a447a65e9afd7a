// Frames made on several threads reach the consumer in order, within the
// window; an error or a stop ends the run on the calling thread.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <stdexcept>
#include <thread>

#include "cli/cli_error.h"
#include "cli/frame_scheduler.h"

namespace strobane_cli {
namespace {

PreparedPicture Tagged(int64_t index) {
  PreparedPicture picture;
  picture.bytes.assign(reinterpret_cast<const uint8_t*>(&index), reinterpret_cast<const uint8_t*>(&index) + 8);
  return picture;
}

int64_t TagOf(const PreparedPicture& picture) {
  int64_t index;
  std::memcpy(&index, picture.bytes.data(), 8);
  return index;
}

TEST(FrameScheduler, InOrderWithinTheWindow) {
  for (int threads : {1, 3, 8}) {
    std::atomic<int64_t> highestClaimed{-1};
    std::atomic<int> producers{0};
    std::vector<int64_t> seen;
    const ScheduleShape shape{200, threads, 2 * threads + 2};
    RunFramesInOrder(
        shape,
        [&] {
          ++producers;
          // Held by shared_ptr so that the producer can be copied and still advance one generator
          // from a lambda that is not mutable.
          auto random = std::make_shared<std::mt19937>(producers.load());
          return [&, random](int64_t index) {
            // Keeps a running maximum without a lock: a failed exchange reloads 'previous', so
            // index 5 gives up once another thread has recorded 7.
            int64_t previous = highestClaimed.load();
            while (index > previous && !highestClaimed.compare_exchange_weak(previous, index)) {
            }
            // Uneven delays of 0 to 299 microseconds make frames finish out of order, so the order
            // seen is the scheduler's doing.
            std::this_thread::sleep_for(std::chrono::microseconds((*random)() % 300));
            return Tagged(index);
          };
        },
        [&](int64_t index, PreparedPicture picture) {
          EXPECT_EQ(TagOf(picture), index);
          // With 3 threads the window is 8: while frame 10 is consumed, the highest index started
          // may be 18 but not 19.
          EXPECT_LT(highestClaimed.load(), index + shape.window + 1) << "no more than the window ahead";
          seen.push_back(index);
        },
        [] {});
    ASSERT_EQ(seen.size(), 200u);
    for (int64_t i = 0; i < 200; ++i) EXPECT_EQ(seen[i], i);
    EXPECT_EQ(producers.load(), threads) << "one producer per thread";
  }
}

TEST(FrameScheduler, WorkerErrorReachesTheCaller) {
  int consumed = 0;
  EXPECT_THROW(RunFramesInOrder(
                   {100, 4, 8},
                   [] {
                     return [](int64_t index) {
                       if (index == 37) throw std::runtime_error("frame 37");
                       return Tagged(index);
                     };
                   },
                   [&](int64_t, PreparedPicture) { ++consumed; }, [] {}),
               std::runtime_error);
  // Frames 0 to 36 are all that can precede the error, and the run may end before handing over
  // every one of them.
  EXPECT_LE(consumed, 37);
}

TEST(FrameScheduler, StopCheckEndsAStalledRun) {
  std::atomic<bool> release{false};
  const auto started = std::chrono::steady_clock::now();
  EXPECT_THROW(RunFramesInOrder(
                   {10, 2, 4},
                   [&] {
                     // Frame 0 holds its worker until released, and without it nothing can be
                     // consumed in order, so only the stop check can end this run.
                     return [&](int64_t index) {
                       while (index == 0 && !release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                       return Tagged(index);
                     };
                   },
                   [](int64_t, PreparedPicture) {},
                   [&] {
                     if (std::chrono::steady_clock::now() - started > std::chrono::milliseconds(100)) {
                       // Must come before the throw: a worker still waiting in frame 0 could never
                       // be joined.
                       release.store(true);
                       throw std::runtime_error("stop");
                     }
                   }),
               std::runtime_error);
}

// In a child process whose user may run no more threads than it has: the
// run ends with a Failure naming the thread, after joining those started.
TEST(FrameScheduler, AThreadThatCannotStartIsAFailure) {
  enum ChildExit { kFailureRaised = 10, kNoError, kOtherError, kWrongMessage, kCannotLimit };
  // The lowered limit and the change of user cannot be undone, so they are confined to a child,
  // which reports by exit code.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit, which skips the exit handlers inherited from the test process.
  // The group is changed before the user, since that right goes with root.
  if (child == 0) {
    // Root is not held to the process limit; an unprivileged user is.
    if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(kCannotLimit);
    // The limit counts all threads of the user, so 50 workers cannot start; which one fails first
    // varies, and the message check leaves its number open.
    const rlimit limit{3, 3};
    if (setrlimit(RLIMIT_NPROC, &limit) != 0) _exit(kCannotLimit);
    try {
      RunFramesInOrder(
          {100, 50, 100}, [] { return [](int64_t index) { return Tagged(index); }; }, [](int64_t, PreparedPicture) {},
          [] {});
      _exit(kNoError);
    } catch (const Failure& failure) {
      const std::string message = failure.what();
      const bool named = message.rfind("cannot start worker thread ", 0) == 0 &&
                         message.find(" of 50: Resource temporarily unavailable") != std::string::npos;
      _exit(named ? kFailureRaised : kWrongMessage);
    } catch (...) {
      _exit(kOtherError);
    }
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A thread destroyed without being joined would abort the child, which shows here as a signal.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  if (WEXITSTATUS(status) == kCannotLimit) GTEST_SKIP() << "cannot limit the threads of a user here";
  EXPECT_EQ(WEXITSTATUS(status), kFailureRaised);
}

}  // namespace
}  // namespace strobane_cli
