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

struct PlanCase {
  const char* name;
  uint64_t budget;  // 0: the default
  FrameSize size;
  OutputKind kind;
  int requested, cores;
  int minThreads, maxThreads;
  const char* encoder = "prores";
};

uint64_t FrameBytes(const FrameSize& size) {
  return 4ull * static_cast<uint64_t>(size.width) * static_cast<uint64_t>(size.height);
}

class MemoryPlans : public ::testing::TestWithParam<PlanCase> {};

TEST_P(MemoryPlans, FitTheBudget) {
  const PlanCase& c = GetParam();
  const MemoryPlan plan = PlanMemory(c.budget, c.size, c.kind, c.encoder, c.requested, c.cores);
  const uint64_t budget = c.budget > 0 ? c.budget : DefaultMemoryBudget(c.size, c.kind, c.encoder);
  EXPECT_GE(plan.threads, c.minThreads);
  EXPECT_LE(plan.threads, c.maxThreads);
  EXPECT_EQ(plan.encoders, SharedEncoders(c.kind, plan.threads));
  EXPECT_GT(plan.window, plan.threads) << "at least one finished frame may wait";
  EXPECT_LE(plan.window, 2 * plan.threads + 2);
  const uint64_t frame = FrameBytes(c.size);
  EXPECT_LE(plan.cacheBytes, budget / 8);
  EXPECT_LE(plan.cacheBytes, 8 * frame) << "no more than a render in order finds again";
  // Unless one thread alone is over it, or the user chose the threads, what
  // the plan lets run stays inside the budget.
  if (c.requested == 0 && plan.threads > 1) {
    const MemoryCosts costs = CostsOf(c.size, c.kind, c.encoder);
    const uint64_t used = costs.fixed + plan.cacheBytes + static_cast<uint64_t>(plan.threads) * costs.perThread +
                          static_cast<uint64_t>(plan.encoders) * costs.perEncoder +
                          static_cast<uint64_t>(plan.window - plan.threads) * costs.waiting;
    EXPECT_LE(used, budget);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemoryPlans,
    ::testing::Values(PlanCase{"hd_mov", 0, kHd, OutputKind::kMov, 0, 15, 6, 6},
                      PlanCase{"hd_mov_ks", 0, kHd, OutputKind::kMov, 0, 15, 6, 8, "prores_ks"},
                      PlanCase{"hd_null", 0, kHd, OutputKind::kNull, 0, 15, 8, 8},  // drawing-bound: eight at most
                      PlanCase{"hd_y4m", 0, kHd, OutputKind::kY4mStdout, 0, 15, 8, 8},
                      PlanCase{"hd_null_4g", 4096 * kMiB, kHd, OutputKind::kNull, 0, 15, 8, 8},
                      PlanCase{"hd_null_asked", 0, kHd, OutputKind::kNull, 15, 15, 15, 15},
                      PlanCase{"hd_mp4", 0, kHd, OutputKind::kMp4, 0, 15, 9, 12},
                      PlanCase{"hd_mov_few_cores", 0, kHd, OutputKind::kMov, 0, 2, 2, 2},
                      PlanCase{"uhd_mov", 0, kUhd, OutputKind::kMov, 0, 15, 3, 4},
                      PlanCase{"uhd_mov_4g", 4096 * kMiB, kUhd, OutputKind::kMov, 0, 15, 15, 15},
                      PlanCase{"uhd_mov_1g", 1024 * kMiB, kUhd, OutputKind::kMov, 0, 15, 3, 4},
                      PlanCase{"8k_mov", 0, k8k, OutputKind::kMov, 0, 15, 2, 2},
                      PlanCase{"8k_mov_1g", 1024 * kMiB, k8k, OutputKind::kMov, 0, 15, 1, 1},
                      PlanCase{"small", 64 * kMiB, {720, 486}, OutputKind::kY4mStdout, 0, 15, 1, 15},
                      PlanCase{"requested", 64 * kMiB, kUhd, OutputKind::kMov, 12, 15, 12, 12}),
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
  const uint64_t huge = DefaultMemoryBudget(k8k, OutputKind::kMov, "prores");
  EXPECT_GT(huge, 1024 * kMiB) << "two threads at 8K need more than the cap";
  EXPECT_EQ(PlanMemory(0, k8k, OutputKind::kMov, "prores", 0, 15).threads, 2);
  EXPECT_EQ(PlanMemory(huge / 10 * 9, k8k, OutputKind::kMov, "prores", 0, 15).threads, 1)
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
