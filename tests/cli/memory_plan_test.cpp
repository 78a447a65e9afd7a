// Threads, frames in flight and the cache budget from the frame size and
// the memory budget; and the --memory values.
#include <gtest/gtest.h>

#include "cli/cli_error.h"
#include "cli/machine_memory.h"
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
using strobane_cli::ThreadLimit;
using strobane_host_common::FrameSize;

constexpr uint64_t kMiB = uint64_t{1} << 20;
constexpr uint64_t kGiB = uint64_t{1} << 30;
// A machine whose eighth (384 MiB) is less than the least default: the
// plans are those of the fixed defaults.
constexpr uint64_t kSmallMachine = 3 * kGiB;
// This machine's kind, 24 GiB with 22 available: an eighth is 2816 MiB.
constexpr uint64_t kLargeMachine = 22 * kGiB;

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
      // DNx keeps 8 bytes for each of 1025 quantisers in each of 240 x 135
      // macroblocks (measured: 2.70 GiB resident under a 2.74 GiB budget,
      // 8 threads, 6 encoders), and the stream's own encoder as much.
      {"uhd_mov_dnxhd", kUhd, OutputKind::kMov, "dnxhd", {373978240, 74743808, 265680000, 4147200}},
      {"wav", kHd, OutputKind::kWav, "prores", {58531840, 8388608, 0, 8294400}},
  };
  for (const CostCase& c : cases) {
    const MemoryCosts costs = CostsOf(c.size, c.kind, c.encoder);
    // Interlaced: two frames more a thread, the fields drawn apart.
    const MemoryCosts fields = CostsOf(c.size, c.kind, c.encoder, strobane_cli::FieldOrder::kTopFirst);
    const uint64_t twoFrames = c.kind == OutputKind::kWav ? 0 : 8 * uint64_t(c.size.width) * c.size.height;
    EXPECT_EQ(fields.perThread, c.costs.perThread + twoFrames) << c.name;
    EXPECT_EQ(fields.fixed, c.costs.fixed) << c.name;
    EXPECT_EQ(costs.fixed, c.costs.fixed) << c.name;
    EXPECT_EQ(costs.perThread, c.costs.perThread) << c.name;
    EXPECT_EQ(costs.perEncoder, c.costs.perEncoder) << c.name;
    EXPECT_EQ(costs.waiting, c.costs.waiting) << c.name;
  }
}

struct PlanCase {
  const char* name;
  uint64_t budget;     // 0: the default
  uint64_t available;  // the machine's available memory
  FrameSize size;
  OutputKind kind;
  int requested, cores;
  const char* encoder;
  uint64_t budgetUsed;  // the budget the plan is made for
  MemoryPlan plan;      // threads, encoders, window, cache bytes
  ThreadLimit limit;
  int encoderThreads;
};

class MemoryPlans : public ::testing::TestWithParam<PlanCase> {};

// The plans worked out by hand. For hd_mov: the cache takes 420 MiB / 16 =
// 27 525 120 bytes (less than eight frames), leaving 354 344 960 after the
// fixed cost; six threads with five encoders cost 327 426 048, seven with six
// 387 915 776; the rest lets 25 packets wait, held to as many as the threads and two
// more, so the window is 6 + 8.
TEST_P(MemoryPlans, AreTheOnesWorkedOut) {
  const PlanCase& c = GetParam();
  const MemoryPlan plan = PlanMemory(c.budget, c.size, c.kind, c.encoder, c.requested, c.cores, c.available);
  EXPECT_EQ(plan.threads, c.plan.threads);
  EXPECT_EQ(plan.encoders, c.plan.encoders);
  EXPECT_EQ(plan.window, c.plan.window);
  EXPECT_EQ(plan.cacheBytes, c.plan.cacheBytes);
  EXPECT_EQ(plan.budget, c.budgetUsed);
  EXPECT_EQ(plan.limit, c.limit);
  EXPECT_EQ(plan.encoderThreads, c.encoderThreads);
  if (c.budget == 0) {
    EXPECT_EQ(DefaultMemoryBudget(c.size, c.kind, c.encoder, c.available), c.budgetUsed);
  }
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

constexpr uint64_t kLargeShare = kLargeMachine / 8;
constexpr auto kAsked = ThreadLimit::kAsked;
constexpr auto kCores = ThreadLimit::kCores;
constexpr auto kDrawing = ThreadLimit::kDrawing;
constexpr auto kMemory = ThreadLimit::kMemory;
constexpr uint64_t kSmall = kSmallMachine;
constexpr uint64_t kLarge = kLargeMachine;

INSTANTIATE_TEST_SUITE_P(
    Cases, MemoryPlans,
    ::testing::Values(
        PlanCase{
            "hd_mov", 0, kSmall, kHd, OutputKind::kMov, 0, 15, "prores", k420MiB, {6, 5, 14, 27525120}, kMemory, 1},
        // prores_ks's seven threads with six encoders leave eight cores idle: a
        // slice thread more for each encoder.
        PlanCase{"hd_mov_ks",
                 0,
                 kSmall,
                 kHd,
                 OutputKind::kMov,
                 0,
                 15,
                 "prores_ks",
                 k420MiB,
                 {8, 6, 18, 27525120},
                 kMemory,
                 2},
        // Drawing-bound outputs: eight threads at most.
        PlanCase{
            "hd_null", 0, kSmall, kHd, OutputKind::kNull, 0, 15, "prores", k420MiB, {8, 8, 18, 27525120}, kDrawing, 1},
        PlanCase{"hd_y4m",
                 0,
                 kSmall,
                 kHd,
                 OutputKind::kY4mStdout,
                 0,
                 15,
                 "prores",
                 k420MiB,
                 {8, 8, 18, 27525120},
                 kDrawing,
                 1},
        // A larger budget gives the cache eight frames, not more threads.
        PlanCase{"hd_null_4g",
                 4096 * kMiB,
                 kSmall,
                 kHd,
                 OutputKind::kNull,
                 0,
                 15,
                 "prores",
                 4096 * kMiB,
                 {8, 8, 18, 66355200},
                 kDrawing,
                 1},
        // Threads the user asks for are given, with one frame waiting.
        PlanCase{"hd_null_asked",
                 0,
                 kSmall,
                 kHd,
                 OutputKind::kNull,
                 15,
                 15,
                 "prores",
                 k420MiB,
                 {15, 15, 16, 27525120},
                 kAsked,
                 1},
        PlanCase{"hd_mp4",
                 0,
                 kSmall,
                 kHd,
                 OutputKind::kMp4,
                 0,
                 15,
                 "prores",
                 1024 * kMiB,
                 {11, 11, 15, 66355200},
                 kMemory,
                 1},
        PlanCase{"hd_mov_few_cores",
                 0,
                 kSmall,
                 kHd,
                 OutputKind::kMov,
                 0,
                 2,
                 "prores",
                 k420MiB,
                 {2, 2, 6, 27525120},
                 kCores,
                 1},
        // 32 frames of 2160p.
        PlanCase{"uhd_mov",
                 0,
                 kSmall,
                 kUhd,
                 OutputKind::kMov,
                 0,
                 15,
                 "prores",
                 1061683200,
                 {4, 3, 10, 66355200},
                 kMemory,
                 1},
        PlanCase{"uhd_mov_4g",
                 4096 * kMiB,
                 kSmall,
                 kUhd,
                 OutputKind::kMov,
                 0,
                 15,
                 "prores",
                 4096 * kMiB,
                 {15, 12, 32, 265420800},
                 kCores,
                 1},
        PlanCase{"uhd_mov_1g",
                 1024 * kMiB,
                 kSmall,
                 kUhd,
                 OutputKind::kMov,
                 0,
                 15,
                 "prores",
                 1024 * kMiB,
                 {4, 3, 10, 67108864},
                 kMemory,
                 1},
        // What two threads need at 8K, more than the 1 GiB cap.
        PlanCase{
            "8k_mov", 0, kSmall, k8k, OutputKind::kMov, 0, 15, "prores", 2327559088, {2, 2, 5, 145472443}, kMemory, 1},
        PlanCase{"8k_mov_1g",
                 1024 * kMiB,
                 kSmall,
                 k8k,
                 OutputKind::kMov,
                 0,
                 15,
                 "prores",
                 1024 * kMiB,
                 {1, 1, 2, 67108864},
                 kMemory,
                 1},
        PlanCase{"small",
                 64 * kMiB,
                 kSmall,
                 {720, 486},
                 OutputKind::kY4mStdout,
                 0,
                 15,
                 "prores",
                 64 * kMiB,
                 {1, 1, 4, 4194304},
                 kMemory,
                 1},
        PlanCase{"requested",
                 64 * kMiB,
                 kSmall,
                 kUhd,
                 OutputKind::kMov,
                 12,
                 15,
                 "prores",
                 64 * kMiB,
                 {12, 10, 13, 4194304},
                 kAsked,
                 1},
        // A machine that cannot say what it has free plans as a small one.
        PlanCase{
            "hd_mov_unknown", 0, 0, kHd, OutputKind::kMov, 0, 15, "prores", k420MiB, {6, 5, 14, 27525120}, kMemory, 1},
        // On the large machine the eighth, 2816 MiB, is the budget. At 1080p
        // every core works: 15 threads with 12 encoders cost 800 808 960.
        PlanCase{"large_hd_mov",
                 0,
                 kLarge,
                 kHd,
                 OutputKind::kMov,
                 0,
                 15,
                 "prores",
                 kLargeShare,
                 {15, 12, 32, 66355200},
                 kCores,
                 1},
        PlanCase{"large_hd_mp4",
                 0,
                 kLarge,
                 kHd,
                 OutputKind::kMp4,
                 0,
                 15,
                 "prores",
                 kLargeShare,
                 {15, 15, 32, 66355200},
                 kCores,
                 1},
        // Drawing-bound outputs still stop at eight.
        PlanCase{"large_hd_null",
                 0,
                 kLarge,
                 kHd,
                 OutputKind::kNull,
                 0,
                 15,
                 "prores",
                 kLargeShare,
                 {8, 8, 18, 66355200},
                 kDrawing,
                 1},
        // At 2160p the cache takes 176 MiB (a sixteenth) and the rest holds
        // 14 threads with 11 encoders (2 597 466 112; 15 with 12 cost
        // 2 813 214 720 of 2 659 942 400 left).
        PlanCase{"large_uhd_mov",
                 0,
                 kLarge,
                 kUhd,
                 OutputKind::kMov,
                 0,
                 15,
                 "prores",
                 kLargeShare,
                 {14, 11, 29, 184549376},
                 kMemory,
                 1},
        // The rate-controlled encoder keeps less: every core.
        PlanCase{"large_uhd_mov_ks",
                 0,
                 kLarge,
                 kUhd,
                 OutputKind::kMov,
                 0,
                 15,
                 "prores_ks",
                 kLargeShare,
                 {15, 12, 32, 184549376},
                 kCores,
                 1},
        // At 8K three threads fit with FFmpeg's fast encoder, which has no
        // slice threads; four with prores_ks, whose three encoders take the
        // eleven idle cores as three slice threads more each.
        PlanCase{"large_8k_mov",
                 0,
                 kLarge,
                 k8k,
                 OutputKind::kMov,
                 0,
                 15,
                 "prores",
                 kLargeShare,
                 {3, 2, 8, 184549376},
                 kMemory,
                 1},
        PlanCase{"large_8k_mov_ks",
                 0,
                 kLarge,
                 k8k,
                 OutputKind::kMov,
                 0,
                 15,
                 "prores_ks",
                 kLargeShare,
                 {4, 3, 10, 184549376},
                 kMemory,
                 4},
        // --memory caps the render whatever the machine has free.
        PlanCase{"large_hd_mov_capped",
                 k420MiB,
                 kLarge,
                 kHd,
                 OutputKind::kMov,
                 0,
                 15,
                 "prores",
                 k420MiB,
                 {6, 5, 14, 27525120},
                 kMemory,
                 1},
        // Between the two: 4 GiB free lends 512 MiB, eight threads.
        PlanCase{"4g_hd_mov",
                 0,
                 4 * kGiB,
                 kHd,
                 OutputKind::kMov,
                 0,
                 15,
                 "prores",
                 512 * kMiB,
                 {8, 6, 18, 33554432},
                 kMemory,
                 1},
        PlanCase{"large_uhd_mov_ks_1g",
                 1024 * kMiB,
                 kLarge,
                 kUhd,
                 OutputKind::kMov,
                 0,
                 15,
                 "prores_ks",
                 1024 * kMiB,
                 {6, 5, 14, 67108864},
                 kMemory,
                 2}),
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
  EXPECT_EQ(DefaultMemoryBudget(kHd, OutputKind::kMov, "prores", kSmallMachine), kDefaultMemoryBudget);
  EXPECT_EQ(DefaultMemoryBudget({720, 486}, OutputKind::kNull, "prores", kSmallMachine), kDefaultMemoryBudget);
  EXPECT_EQ(DefaultMemoryBudget(kHd, OutputKind::kMp4, "prores", kSmallMachine), 1024 * kMiB);
  EXPECT_EQ(DefaultMemoryBudget(kHd, OutputKind::kMkv, "prores", kSmallMachine), 1024 * kMiB);
  EXPECT_EQ(DefaultMemoryBudget(kUhd, OutputKind::kMov, "prores", kSmallMachine), 32 * FrameBytes(kUhd));
  EXPECT_EQ(DefaultMemoryBudget(kUhd, OutputKind::kNull, "prores", kSmallMachine), 32 * FrameBytes(kUhd));
  // An eighth of what the machine has free, once that is more.
  EXPECT_EQ(DefaultMemoryBudget(kHd, OutputKind::kMov, "prores", 16 * kGiB), 2 * kGiB);
  EXPECT_EQ(DefaultMemoryBudget(kHd, OutputKind::kMp4, "prores", 16 * kGiB), 2 * kGiB);
  EXPECT_EQ(DefaultMemoryBudget(kHd, OutputKind::kMp4, "prores", 4 * kGiB), 1024 * kMiB);
  // Two 8K threads and their two encoders, four packets waiting, fixed
  // costs, and a sixteenth for the cache: (325 058 560 + 2 x 291 504 128 +
  // 2 x 601 620 480 + 4 x 17 694 720) / 15 x 16.
  const uint64_t twoThreads8k = 2327559088;
  EXPECT_EQ(DefaultMemoryBudget(k8k, OutputKind::kMov, "prores", kSmallMachine), twoThreads8k);
  EXPECT_EQ(PlanMemory(twoThreads8k / 10 * 9, k8k, OutputKind::kMov, "prores", 0, 15, 0).threads, 1)
      << "the default is no larger than two threads need";
}

// /proc/meminfo's MemAvailable line, in kB; anything else answers 0.
TEST(MachineMemory, AvailableFromMeminfo) {
  using strobane_cli::MemAvailableOf;
  const char* meminfo =
      "MemTotal:       24678068 kB\n"
      "MemFree:         1234567 kB\n"
      "MemAvailable:   22647000 kB\n"
      "Buffers:          123456 kB\n";
  EXPECT_EQ(MemAvailableOf(meminfo), uint64_t{22647000} * 1024);
  EXPECT_EQ(MemAvailableOf("MemAvailable: 1 kB"), 1024u);
  for (const char* bad : {"", "MemTotal:       24678068 kB\n", "MemAvailable:\n", "MemAvailable: 12 MB\n",
                          "MemAvailable: x kB\n", "MemAvailable: 99999999999999999999 kB\n"})
    EXPECT_EQ(MemAvailableOf(bad), 0u) << bad;
  // This machine's, read as the render reads it: a linux machine has one.
  EXPECT_GT(strobane_cli::AvailableMemory(), 0u);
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
