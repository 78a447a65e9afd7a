// Threads, frames in flight and the cache budget from the frame size and
// the memory budget; and the --memory values.
#include <gtest/gtest.h>

#include "host/cli_error.h"
#include "host/memory_plan.h"
#include "host/value_parsers.h"

namespace {

using strobane_cli::CostsOf;
using strobane_cli::kDefaultMemoryBudget;
using strobane_cli::MemoryPlan;
using strobane_cli::OutputKind;
using strobane_cli::PlanMemory;
using strobane_hosting::FrameSize;

// Checks PlanMemory against ranges and upper bounds rather than exact plans, then checks how
// ParseMemory turns option text into bytes. Each PlanCase supplies the budget, frame size, output
// kind and thread limits, and the plan's threads, window and cache size are tested together
// because they share one budget.
constexpr uint64_t kMiB = uint64_t{1} << 20;

struct PlanCase {
  const char* name;
  uint64_t budget;
  FrameSize size;
  OutputKind kind;
  int requested, cores;
  int minThreads, maxThreads;
};

class MemoryPlans : public ::testing::TestWithParam<PlanCase> {};

TEST_P(MemoryPlans, FitTheBudget) {
  const PlanCase& c = GetParam();
  const MemoryPlan plan = PlanMemory(c.budget, c.size, c.kind, "prores", c.requested, c.cores);
  EXPECT_GE(plan.threads, c.minThreads);
  EXPECT_LE(plan.threads, c.maxThreads);
  EXPECT_GT(plan.window, plan.threads) << "at least one finished frame may wait";
  EXPECT_LE(plan.window, 2 * plan.threads + 2);
  // A frame is counted as four bytes a pixel. At 720 x 486 that is 1399680 bytes, so eight frames
  // exceed an eighth of 64 MiB and the budget's share is the tighter cache limit.
  const uint64_t frame = 4ull * static_cast<uint64_t>(c.size.width) * static_cast<uint64_t>(c.size.height);
  EXPECT_LE(plan.cacheBytes, c.budget / 8);
  EXPECT_LE(plan.cacheBytes, 8 * frame) << "no more than a render in order finds again";
  // Unless one thread alone is over it, or the user chose the threads,
  // what the plan lets run stays inside the budget.
  if (c.requested == 0 && plan.threads > 1) {
    // Window slots beyond the thread count are finished frames waiting, charged at one frame each,
    // while running threads are charged their full working cost.
    const uint64_t used = plan.cacheBytes + static_cast<uint64_t>(plan.threads) * CostsOf(c.size, c.kind, "prores").perThread +
                          static_cast<uint64_t>(plan.window - plan.threads) * frame;
    EXPECT_LE(used, c.budget);
  }
}

// Equal minimum and maximum pin the count: "hd_mov_few_cores" stops at its 2 cores, "8k_mov" still
// gets one thread, and "requested" keeps its 12 threads whatever the budget.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemoryPlans,
    ::testing::Values(PlanCase{"hd_mov", kDefaultMemoryBudget, {1920, 1080}, OutputKind::kMov, 0, 15, 6, 10},
                      PlanCase{"hd_null", kDefaultMemoryBudget, {1920, 1080}, OutputKind::kNull, 0, 15, 15, 15},
                      PlanCase{"hd_mov_few_cores", kDefaultMemoryBudget, {1920, 1080}, OutputKind::kMov, 0, 2, 2, 2},
                      PlanCase{"uhd_mov", kDefaultMemoryBudget, {3840, 2160}, OutputKind::kMov, 0, 15, 2, 2},
                      PlanCase{"uhd_mov_4g", 4096 * kMiB, {3840, 2160}, OutputKind::kMov, 0, 15, 8, 13},
                      PlanCase{"8k_mov", kDefaultMemoryBudget, {8192, 4320}, OutputKind::kMov, 0, 15, 1, 1},
                      PlanCase{"small", 64 * kMiB, {720, 486}, OutputKind::kY4mStdout, 0, 15, 1, 15},
                      PlanCase{"requested", 64 * kMiB, {3840, 2160}, OutputKind::kMov, 12, 15, 12, 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MemoryOption, SizesWithUnits) {
  using strobane_cli::ParseMemory;
  EXPECT_EQ(ParseMemory("512M"), 512 * kMiB);
  EXPECT_EQ(ParseMemory("2G"), 2048 * kMiB);
  EXPECT_EQ(ParseMemory("2gib"), 2048 * kMiB);
  EXPECT_EQ(ParseMemory("1048576K"), 1024 * kMiB);
  EXPECT_EQ(ParseMemory("1T"), uint64_t{1} << 40);
  EXPECT_EQ(ParseMemory("67108864"), 64 * kMiB);
  // 64 MiB is accepted above and 63M is refused, so there is a lower limit as well as a syntax.
  // The long T value is well formed but exceeds 64 bits once multiplied by 2^40.
  for (const char* bad : {"", "M", "63M", "1.5G", "12X", "-1G", "99999999999T", "1 G"})
    EXPECT_THROW(ParseMemory(bad), strobane_cli::UsageError) << bad;
}

}  // namespace
