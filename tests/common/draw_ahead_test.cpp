// The draw-ahead window under random painters: whatever the delays, seeks,
// changes of look, failures and early ends, every picture handed out is the
// one for its position and look, in order, with no more pictures alive than
// the window allows, and every thread and painter gone at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

#include "common/draw_ahead.h"

namespace strobane_host_common {
namespace {

// Puts a draw-ahead window through random takes and checks each picture against the look and
// position asked for. The window's workers call painters that sleep for random times, and the run
// paints for itself when Take returns nothing. Counted members tally the live pictures and
// painters in shared atomics, which must be back at zero once the window is destroyed. The seed
// settles the window's shape and the choice of takes, but not how the threads interleave. Two
// tests at the end cover a caller that stops a wait and the exchange of painters after the last
// picture.
struct Look {
  int id = 0;
  bool operator==(const Look&) const = default;
};

// Counts the live objects that hold one.
class Counted {
 public:
  explicit Counted(std::atomic<int>& live) : live_(&live) { ++*live_; }
  // The source is left with null, so a picture moved through the window still counts once.
  Counted(Counted&& other) noexcept : live_(std::exchange(other.live_, nullptr)) {}
  Counted& operator=(Counted&& other) noexcept {
    // After the swap the other object holds this one's old counter and gives it back when it is
    // destroyed, so neither count is lost.
    std::swap(live_, other.live_);
    return *this;
  }
  ~Counted() {
    if (live_ != nullptr) --*live_;
  }

 private:
  std::atomic<int>* live_;
};

// Its Counted member can be moved but not copied, so a picture has one owner at a time.
struct Picture {
  int look = -1;
  int64_t position = -1;
  Counted counted;
};

using Window = DrawAhead<Look, Picture>;

// Which pictures fail: a few, different in each look.
bool Fails(int look, int64_t position, bool withFailures) {
  // In look 0 this picks positions 4, 27 and 50 (4 × 7 = 28, which leaves 5); in look 1 it picks
  // 20 and 43, in look 2 13, 36 and 59.
  return withFailures && (position * 7 + look * 3) % 23 == 5;
}

struct Trial {
  const char* name;
  bool askerDraws;  // and takes in any order, as a viewer; else in order, as a render
  // When set, the first failure ends the window for good; otherwise it is raised for its own
  // position and later takes go on.
  bool failureEndsAll;
  bool withFailures;
};

// GoogleTest finds this by its name and prints the trial's name instead of its raw bytes.
void PrintTo(const Trial& trial, std::ostream* out) { *out << trial.name; }

class DrawAheadRun {
 public:
  DrawAheadRun(const Trial& trial, uint32_t seed) : trial_(trial), random_(seed) {
    // Run goes on drawing from the same generator, so changing the number or order of these draws
    // changes what a given seed replays.
    shape_.workers = std::uniform_int_distribution<int>(1, 6)(random_);
    shape_.depth = std::uniform_int_distribution<int>(1, 6)(random_);
    shape_.askerDraws = trial.askerDraws;
    shape_.failureEndsAll = trial.failureEndsAll;
    shape_.freshPaintersAtEnd = trial.askerDraws;
    seed_ = seed;
  }

  // The most pictures alive at once: the window's, those behind it kept for
  // askers running late, those in flight when it was dropped, and the one
  // the asker holds.
  int MostLive() const { return trial_.askerDraws ? 2 * shape_.depth + 1 + shape_.workers + 1 : shape_.depth + 1; }

  // The generator is the caller's, because std::mt19937 may not be used by several threads at
  // once: each painter brings its own and the asking thread uses random_.
  Picture Paint(const Look& look, int64_t position, std::mt19937& random) {
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 400));
    // Thrown before the picture exists, so a failure leaves the live count alone.
    if (Fails(look.id, position, trial_.withFailures)) throw std::runtime_error("no picture");
    Picture picture{look.id, position, Counted(livePictures_)};
    NoteLive();
    // The furthest position only grows, so the limit also holds after a step back: with 20 asked
    // and depth 3, nothing past 23 may be drawn.
    EXPECT_LE(position, furthestAsked_ + shape_.depth) << "drawn beyond the window";
    return picture;
  }

  void NoteLive() {
    const int live = livePictures_;
    EXPECT_LE(live, MostLive()) << "workers " << shape_.workers << ", depth " << shape_.depth;
  }

  Window::PainterMaker Painters() {
    return [this]() -> Window::Painter {
      // Taken while the maker runs, so it names the thread that made the painter, and each later
      // call is compared with it.
      const std::thread::id made = std::this_thread::get_id();
      auto random = std::make_shared<std::mt19937>(seed_ + ++paintersMade_);
      // The shared pointer lets the closure be copied although Counted cannot be; the painter
      // stops counting when its last copy goes.
      return
          [this, made, random, counted = std::make_shared<Counted>(livePainters_)](const Look& look, int64_t position) {
            EXPECT_EQ(std::this_thread::get_id(), made) << "a painter used away from the thread that made it";
            return Paint(look, position, *random);
          };
    };
  }

  // Takes 'position' in 'look' and checks what comes; false once the window
  // has failed for good.
  bool TakeAndCheck(Window& window, const Look& look, int64_t position) {
    // Raised before Take, since workers may start on the newly allowed positions before Take
    // returns.
    furthestAsked_ = std::max<int64_t>(furthestAsked_, position);
    std::optional<Picture> picture;
    bool threw = false;
    try {
      picture = window.Take(look, position, kLast);
      // An empty result leaves the drawing to the asker, which may throw just as a worker's
      // painter does.
      if (!picture) picture = Paint(look, position, random_);
    } catch (const std::runtime_error&) {
      threw = true;
    }
    if (trial_.failureEndsAll) {
      // Raised at the failing position or before it, never after.
      const bool failedBefore = failedAt_ >= 0;
      // Workers run ahead, so the failure of position 4 may already surface while 2 is being
      // taken; it must not surface after 4.
      if (threw && !failedBefore) failedAt_ = position;
      if (!threw) EXPECT_FALSE(failedBefore) << "a picture handed out after a failure";
      if (threw) EXPECT_LE(position, firstFailure_) << "a failure raised late";
      if (!threw) EXPECT_NE(position, firstFailure_) << "a failing picture handed out";
    } else {
      // Here a failure belongs to one position: the take throws exactly when its own picture
      // fails.
      EXPECT_EQ(threw, Fails(look.id, position, trial_.withFailures)) << "position " << position;
    }
    if (picture) {
      EXPECT_EQ(picture->position, position);
      EXPECT_EQ(picture->look, look.id);
      NoteLive();
    }
    return !(threw && trial_.failureEndsAll);
  }

  void Run() {
    // From 0 to 180 takes: none at all destroys the window straight away, and in order 60 or more
    // reach the last position.
    const int takes = std::uniform_int_distribution<int>(0, 3 * static_cast<int>(kLast))(random_);
    // Taking in order uses look 0 alone, so its first failing position is the one that counts; 61,
    // past the end, means there is none.
    firstFailure_ = kLast + 1;
    for (int64_t p = 0; p <= kLast; ++p)
      if (Fails(0, p, trial_.withFailures)) {
        firstFailure_ = p;
        break;
      }
    {
      Window window(Painters(), shape_, [this] { ++idleCalls_; });
      if (!trial_.askerDraws) {
        window.Begin({}, kLast);
        for (int64_t p = 0; p <= std::min<int64_t>(kLast, takes); ++p)
          if (!TakeAndCheck(window, {}, p)) {
            EXPECT_THROW(window.Take({}, p + 1, kLast), std::runtime_error) << "the failure ends everything";
            break;
          }
      } else {
        Look look;
        int64_t position = 0;
        for (int i = 0; i < takes; ++i) {
          // Of 100 choices, 70 move to the next frame, 8 skip ahead, 7 step back, 8 jump to any
          // position and 7 pick a look, possibly the same one, without moving.
          const int choice = std::uniform_int_distribution<int>(0, 99)(random_);
          if (choice < 70) {
            ++position;
          } else if (choice < 78) {
            position += std::uniform_int_distribution<int>(2, 4)(random_);  // frames dropped
          } else if (choice < 85) {
            position -= std::uniform_int_distribution<int>(1, 3)(random_);  // a step back
          } else if (choice < 93) {
            position = std::uniform_int_distribution<int64_t>(0, kLast)(random_);
          } else {
            look.id = std::uniform_int_distribution<int>(0, 2)(random_);
          }
          // Steps may leave 0 to 60; the clamp then asks for the first or last position again.
          position = std::clamp<int64_t>(position, 0, kLast);
          // The result can be ignored, as both viewer trials leave failureEndsAll off and it is
          // then true.
          TakeAndCheck(window, look, position);
        }
      }
      // Destroyed wherever the takes ended, workers busy or not.
    }
    EXPECT_EQ(livePictures_, 0) << "a picture outlived the window";
    EXPECT_EQ(livePainters_, 0) << "a painter outlived the window";
  }

  uint32_t seed() const { return seed_; }
  const DrawAheadShape& shape() const { return shape_; }

 private:
  static constexpr int64_t kLast = 60;
  const Trial trial_;
  std::mt19937 random_;
  uint32_t seed_ = 0;
  DrawAheadShape shape_;
  std::atomic<int> livePictures_{0};
  std::atomic<int> livePainters_{0};
  std::atomic<int> paintersMade_{0};
  std::atomic<int> idleCalls_{0};
  // Atomic because painters read it on the worker threads while the asking thread raises it.
  std::atomic<int64_t> furthestAsked_{0};
  int64_t firstFailure_ = 0;
  int64_t failedAt_ = -1;
};

uint32_t BaseSeed() {
  // A failing run reports its seed; given here, that seed becomes the first run of the next try.
  if (const char* given = std::getenv("STROBANE_TEST_SEED")) return static_cast<uint32_t>(std::stoul(given));
  return std::random_device()();
}

class DrawAheadTrials : public ::testing::TestWithParam<Trial> {};

TEST_P(DrawAheadTrials, EveryPictureIsTheOneAskedWithinTheWindow) {
  const uint32_t base = BaseSeed();
  const auto started = std::chrono::steady_clock::now();
  // At least five runs, then more until 400 ms have passed, each with the next seed.
  for (uint32_t i = 0; i < 5 || std::chrono::steady_clock::now() - started < std::chrono::milliseconds(400); ++i) {
    DrawAheadRun run(GetParam(), base + i);
    SCOPED_TRACE("STROBANE_TEST_SEED=" + std::to_string(base + i) + " (" + std::to_string(run.shape().workers) +
                 " workers, depth " + std::to_string(run.shape().depth) + ")");
    run.Run();
    // Stops at the first failing run, so the trace shows the seed that failed.
    if (HasFailure()) break;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DrawAheadTrials,
                         ::testing::Values(Trial{"RenderInOrder", false, true, false},
                                           Trial{"RenderWithAFailure", false, true, true},
                                           Trial{"ViewerSeeking", true, false, false},
                                           Trial{"ViewerSeekingWithFailures", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawAhead, AWaitHearsFromItsCallerAndEndsCleanly) {
  // One picture slow to draw: the take checks its caller, which stops it.
  std::atomic<int> live{0};
  std::atomic<bool> released{false};
  int checks = 0;
  {
    DrawAheadShape shape;
    shape.workers = 2;
    shape.depth = 3;
    Window window(
        [&]() -> Window::Painter {
          return [&](const Look& look, int64_t position) {
            while (position == 2 && !released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return Picture{look.id, position, Counted(live)};
          };
        },
        shape);
    window.Begin({}, 10);
    for (int64_t p = 0; p < 2; ++p) EXPECT_EQ(window.Take({}, p, 10)->position, p);
    // Take calls this check while it waits for picture 2, and what the check throws comes out of
    // Take.
    EXPECT_THROW(window.Take({}, 2, 10,
                             [&] {
                               if (++checks == 3) {
                                 // Set before the throw: the painter of picture 2 loops until it
                                 // sees the flag, and the window could not finish its workers
                                 // while one is stuck there.
                                 released = true;
                                 throw std::runtime_error("stop");
                               }
                             }),
                 std::runtime_error);
  }
  EXPECT_EQ(checks, 3);
  EXPECT_EQ(live, 0);
}

TEST(DrawAhead, AtTheEndEachWorkerTakesAFreshPainterAndTheLastSaysSo) {
  std::atomic<int> live{0};
  std::atomic<int> made{0};
  std::atomic<int> idle{0};
  DrawAheadShape shape;
  shape.workers = 3;
  shape.depth = 4;
  shape.askerDraws = true;
  shape.freshPaintersAtEnd = true;
  std::atomic<int> drawnByWorkers{0};
  Window window(
      [&]() -> Window::Painter {
        ++made;
        return [&](const Look& look, int64_t position) {
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
          ++drawnByWorkers;
          return Picture{look.id, position, Counted(live)};
        };
      },
      shape, [&] { ++idle; });
  const int64_t last = 20;
  for (int64_t p = 0; p <= last; ++p) {
    std::optional<Picture> picture = window.Take({}, p, last);
    // With no picture returned the asker is to draw it, which this test skips, so the position
    // counts as right.
    EXPECT_EQ(picture ? picture->position : p, p);
    // On a busy machine the asker could draw every picture itself, and no
    // worker would hold anything to let go of.
    for (int i = 0; i < 2000 && p == 0 && drawnByWorkers == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The workers finish in their own time after the last take, so this waits for the idle call for
  // 2000 sleeps of a millisecond at least, then gives up.
  for (int i = 0; i < 2000 && idle == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(idle, 1);
  EXPECT_GT(made, 3) << "no worker traded its painter";
  // Three workers with a first painter and at most one fresh one each make six.
  EXPECT_LE(made, 6);
}

}  // namespace
}  // namespace strobane_host_common
