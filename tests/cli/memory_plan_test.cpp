// Threads, frames in flight and the cache budget from the frame size and
// the memory budget; and the --memory values.
#include <gtest/gtest.h>

#include "cli/cli_error.h"
#include "cli/memory_plan.h"
#include "cli/value_parsers.h"

namespace {

using strobane_cli::CostsOf;
using strobane_cli::DefaultMemoryBudget;
using strobane_cli::kDefaultMemoryBudget;
using strobane_cli::MemoryCosts;
using strobane_cli::MemoryPlan;
using strobane_cli::OutputKind;
using strobane_cli::PlanMemory;
using strobane_cli::SharedEncoders;
using strobane_host_common::FrameSize;

constexpr uint64_t kMiB = uint64_t{1} << 20;

constexpr FrameSize kHd{1920, 1080};
constexpr FrameSize kUhd{3840, 2160};
constexpr FrameSize k8k{8192, 4320};

uint64_t FrameBytes(const FrameSize& size) {
  return 4ull * static_cast<uint64_t>(size.width) * static_cast<uint64_t>(size.height);
}

// What a render's memory goes to, worked out by hand. A 1080p frame is
// 8 294 400 bytes, a 2160p one 33 177 600; every output has 40 MiB and two
// frames of fixed cost and 8 MiB a thread besides its frames.
struct CostCase {
  const char* name;
  FrameSize size;
  OutputKind kind;
  const char* encoder;
  MemoryCosts costs;
};

TEST(MemoryCosts, OfEachOutput) {
  const CostCase cases[] = {
      // A ProRes thread holds its frame and picture; an encoder of its own
      // keeps 17 bytes a pixel of whole macroblocks (1920 x 1088); a packet,
      // an eighth of a frame, waits.
      {"hd_mov", kHd, OutputKind::kMov, "prores", {58531840, 24977408, 35512320, 1036800}},
      // The rate-controlled encoder keeps 10 bytes a pixel.
      {"hd_mov_ks", kHd, OutputKind::kMov, "prores_ks", {58531840, 24977408, 20736000, 1036800}},
      // Drawing alone: the frame and the module's work memory.
      {"hd_null", kHd, OutputKind::kNull, "prores", {58531840, 24977408, 0, 8294400}},
      // And the picture it becomes.
      {"hd_y4m", kHd, OutputKind::kY4mStdout, "prores", {58531840, 33271808, 0, 8294400}},
      // The encoders' own threads hold nine frames for each of ours.
      {"hd_mp4", kHd, OutputKind::kMp4, "prores", {58531840, 83038208, 0, 8294400}},
      {"uhd_mov", kUhd, OutputKind::kMov, "prores", {108298240, 74743808, 141004800, 4147200}},
      {"wav", kHd, OutputKind::kWav, "prores", {58531840, 8388608, 0, 8294400}},
  };
  for (const CostCase& c : cases) {
    const MemoryCosts costs = CostsOf(c.size, c.kind, c.encoder);
    EXPECT_EQ(costs.fixed, c.costs.fixed) << c.name;
    EXPECT_EQ(costs.perThread, c.costs.perThread) << c.name;
    EXPECT_EQ(costs.perEncoder, c.costs.perEncoder) << c.name;
    EXPECT_EQ(costs.waiting, c.costs.waiting) << c.name;
  }
}

struct PlanCase {
  const char* name;
  uint64_t budget;  // 0: the default
  FrameSize size;
  OutputKind kind;
  int requested, cores;
  const char* encoder;
  uint64_t budgetUsed;  // the budget the plan is made for
  MemoryPlan plan;      // threads, encoders, window, cache bytes
};

class MemoryPlans : public ::testing::TestWithParam<PlanCase> {};

// The plans worked out by hand. For hd_mov: the cache takes 420 MiB / 16 =
// 27 525 120 bytes (less than eight frames), leaving 354 344 960 after the
// fixed cost; six threads with five encoders cost 327 426 048, seven with six
// 387 915 776; the rest lets 25 packets wait, held to as many as the threads and two
// more, so the window is 6 + 8.
TEST_P(MemoryPlans, AreTheOnesWorkedOut) {
  const PlanCase& c = GetParam();
  const MemoryPlan plan = PlanMemory(c.budget, c.size, c.kind, c.encoder, c.requested, c.cores);
  EXPECT_EQ(plan.threads, c.plan.threads);
  EXPECT_EQ(plan.encoders, c.plan.encoders);
  EXPECT_EQ(plan.window, c.plan.window);
  EXPECT_EQ(plan.cacheBytes, c.plan.cacheBytes);
  if (c.budget == 0) EXPECT_EQ(DefaultMemoryBudget(c.size, c.kind, c.encoder), c.budgetUsed);
  // Unless one thread alone is over it, or the user chose the threads, what
  // the plan lets run stays inside the budget.
  if (c.requested == 0 && plan.threads > 1) {
    const MemoryCosts costs = CostsOf(c.size, c.kind, c.encoder);
    const uint64_t used = costs.fixed + plan.cacheBytes + static_cast<uint64_t>(plan.threads) * costs.perThread +
                          static_cast<uint64_t>(plan.encoders) * costs.perEncoder +
                          static_cast<uint64_t>(plan.window - plan.threads) * costs.waiting;
    EXPECT_LE(used, c.budgetUsed);
  }
}

constexpr uint64_t k420MiB = 420 * kMiB;

INSTANTIATE_TEST_SUITE_P(
    Cases, MemoryPlans,
    ::testing::Values(
        PlanCase{"hd_mov", 0, kHd, OutputKind::kMov, 0, 15, "prores", k420MiB, {6, 5, 14, 27525120}},
        PlanCase{"hd_mov_ks", 0, kHd, OutputKind::kMov, 0, 15, "prores_ks", k420MiB, {8, 6, 18, 27525120}},
        // Drawing-bound outputs: eight threads at most.
        PlanCase{"hd_null", 0, kHd, OutputKind::kNull, 0, 15, "prores", k420MiB, {8, 8, 18, 27525120}},
        PlanCase{"hd_y4m", 0, kHd, OutputKind::kY4mStdout, 0, 15, "prores", k420MiB, {8, 8, 18, 27525120}},
        // A larger budget gives the cache eight frames, not more threads.
        PlanCase{"hd_null_4g", 4096 * kMiB, kHd, OutputKind::kNull, 0, 15, "prores", 4096 * kMiB, {8, 8, 18, 66355200}},
        // Threads the user asks for are given, with one frame waiting.
        PlanCase{"hd_null_asked", 0, kHd, OutputKind::kNull, 15, 15, "prores", k420MiB, {15, 15, 16, 27525120}},
        PlanCase{"hd_mp4", 0, kHd, OutputKind::kMp4, 0, 15, "prores", 1024 * kMiB, {11, 11, 15, 66355200}},
        PlanCase{"hd_mov_few_cores", 0, kHd, OutputKind::kMov, 0, 2, "prores", k420MiB, {2, 2, 6, 27525120}},
        // 32 frames of 2160p.
        PlanCase{"uhd_mov", 0, kUhd, OutputKind::kMov, 0, 15, "prores", 1061683200, {4, 3, 10, 66355200}},
        PlanCase{
            "uhd_mov_4g", 4096 * kMiB, kUhd, OutputKind::kMov, 0, 15, "prores", 4096 * kMiB, {15, 12, 32, 265420800}},
        PlanCase{"uhd_mov_1g", 1024 * kMiB, kUhd, OutputKind::kMov, 0, 15, "prores", 1024 * kMiB, {4, 3, 10, 67108864}},
        // What two threads need at 8K, more than the 1 GiB cap.
        PlanCase{"8k_mov", 0, k8k, OutputKind::kMov, 0, 15, "prores", 2327559088, {2, 2, 5, 145472443}},
        PlanCase{"8k_mov_1g", 1024 * kMiB, k8k, OutputKind::kMov, 0, 15, "prores", 1024 * kMiB, {1, 1, 2, 67108864}},
        PlanCase{
            "small", 64 * kMiB, {720, 486}, OutputKind::kY4mStdout, 0, 15, "prores", 64 * kMiB, {1, 1, 4, 4194304}},
        PlanCase{"requested", 64 * kMiB, kUhd, OutputKind::kMov, 12, 15, "prores", 64 * kMiB, {12, 10, 13, 4194304}}),
    [](const auto& info) { return std::string(info.param.name); });

// ProRes workers share four encoders for every five of them; outputs that
// do not share encoders give every thread its own.
TEST(MemoryPlan, SharedEncoders) {
  const std::vector<std::pair<int, int>> mov = {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 4}, {10, 8}, {15, 12}};
  for (const auto& [threads, encoders] : mov) EXPECT_EQ(SharedEncoders(OutputKind::kMov, threads), encoders) << threads;
  for (const OutputKind kind : {OutputKind::kMp4, OutputKind::kMkv, OutputKind::kNull, OutputKind::kPngSequence})
    EXPECT_EQ(SharedEncoders(kind, 7), 7);
}

// The default: 420 MiB up to 1080p, 1 GiB for encoders with threads of their
// own, growing with larger frames up to 1 GiB, and never short of two threads.
TEST(MemoryPlan, DefaultBudget) {
  EXPECT_EQ(DefaultMemoryBudget(kHd, OutputKind::kMov, "prores"), kDefaultMemoryBudget);
  EXPECT_EQ(DefaultMemoryBudget({720, 486}, OutputKind::kNull, "prores"), kDefaultMemoryBudget);
  EXPECT_EQ(DefaultMemoryBudget(kHd, OutputKind::kMp4, "prores"), 1024 * kMiB);
  EXPECT_EQ(DefaultMemoryBudget(kHd, OutputKind::kMkv, "prores"), 1024 * kMiB);
  EXPECT_EQ(DefaultMemoryBudget(kUhd, OutputKind::kMov, "prores"), 32 * FrameBytes(kUhd));
  EXPECT_EQ(DefaultMemoryBudget(kUhd, OutputKind::kNull, "prores"), 32 * FrameBytes(kUhd));
  // Two 8K threads and their two encoders, four packets waiting, fixed
  // costs, and a sixteenth for the cache: (325 058 560 + 2 x 291 504 128 +
  // 2 x 601 620 480 + 4 x 17 694 720) / 15 x 16.
  const uint64_t twoThreads8k = 2327559088;
  EXPECT_EQ(DefaultMemoryBudget(k8k, OutputKind::kMov, "prores"), twoThreads8k);
  EXPECT_EQ(PlanMemory(twoThreads8k / 10 * 9, k8k, OutputKind::kMov, "prores", 0, 15).threads, 1)
      << "the default is no larger than two threads need";
}

TEST(MemoryOption, SizesWithUnits) {
  using strobane_cli::ParseMemory;
  EXPECT_EQ(ParseMemory("512M"), 512 * kMiB);
  EXPECT_EQ(ParseMemory("2G"), 2048 * kMiB);
  EXPECT_EQ(ParseMemory("2gib"), 2048 * kMiB);
  EXPECT_EQ(ParseMemory("1048576K"), 1024 * kMiB);
  EXPECT_EQ(ParseMemory("1T"), uint64_t{1} << 40);
  EXPECT_EQ(ParseMemory("67108864"), 64 * kMiB);
  for (const char* bad : {"", "M", "63M", "1.5G", "12X", "-1G", "99999999999T", "1 G"})
    EXPECT_THROW(ParseMemory(bad), strobane_cli::UsageError) << bad;
}

}  // namespace
