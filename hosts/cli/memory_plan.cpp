#include "cli/memory_plan.h"

#include <algorithm>

#include "cli/container_writer.h"

namespace strobane_cli {
namespace {

// The module's masks and the frames of one countdown second: more than
// this a render in order never finds again.
constexpr uint64_t kCacheFrames = 8;
// The process itself, the libraries and the encoders' fixed state.
constexpr uint64_t kFixedBytes = uint64_t{40} << 20;
// What a thread costs whatever the frame size (its stack, its allocator's
// share, an encoder's context).
constexpr uint64_t kThreadBytes = uint64_t{8} << 20;

// The default budget for frames larger than 1080p, in frames.
constexpr uint64_t kDefaultBudgetFrames = 32;

uint64_t FrameBytes(const FrameSize& size) {
  return std::max<uint64_t>(4 * static_cast<uint64_t>(size.width) * static_cast<uint64_t>(size.height), 1);
}

uint64_t AlignedTo16(int n) { return (static_cast<uint64_t>(n) + 15) / 16 * 16; }

// The scratch a ProRes encoder of our own keeps for its packets: FFmpeg's
// fast encoder sizes it 16 bytes a pixel of the frame rounded up to whole
// macroblocks (and a sixteenth more), the rate-controlled one less
// (measured: about 10 bytes a pixel in 422 HQ).
// FFmpeg's DNx encoder keeps a rate-control entry of 8 bytes for each of
// its 1025 quantisers in each macroblock.
uint64_t MovEncoderScratch(const FrameSize& size, const std::string& encoder) {
  if (encoder == kDnxhdEncoder) return 8 * 1025 * (AlignedTo16(size.width) / 16) * (AlignedTo16(size.height) / 16);
  if (encoder == kProresKs) return 10 * static_cast<uint64_t>(size.width) * static_cast<uint64_t>(size.height);
  return 17 * AlignedTo16(size.width) * AlignedTo16(size.height);
}

uint64_t ThreadsCost(const MemoryCosts& costs, OutputKind kind, int threads) {
  return static_cast<uint64_t>(threads) * costs.perThread +
         (costs.perEncoder > 0 ? static_cast<uint64_t>(SharedEncoders(kind, threads)) * costs.perEncoder : 0);
}

uint64_t CacheFor(uint64_t budget, uint64_t frame) { return std::min(budget / 16, kCacheFrames * frame); }

// Where the work is the drawing and little else, more threads than this
// gain nothing: the frames' memory traffic is the limit (measured at 1080p:
// 0.100 s from 6 to 10 threads, 0.114 s with 15), and each thread more is
// memory to touch, which costs the most on a machine whose free memory the
// host has taken back.
constexpr int kDrawingBoundThreads = 8;

int MostThreads(OutputKind kind, int cores) {
  const int limit = std::max(cores, 1);
  switch (kind) {
    case OutputKind::kNull:
    case OutputKind::kNullConvert:
    case OutputKind::kRawFile:
    case OutputKind::kRawStdout:
    case OutputKind::kY4mFile:
    case OutputKind::kY4mStdout: return std::min(limit, kDrawingBoundThreads);
    default: return limit;
  }
}

}  // namespace

int SharedEncoders(OutputKind kind, int threads) {
  if (kind != OutputKind::kMov) return threads;
  return std::max(1, (4 * threads + 2) / 5);
}

MemoryCosts CostsOf(const FrameSize& size, OutputKind kind, const std::string& proresEncoder, FieldOrder fields) {
  const uint64_t frame = FrameBytes(size);
  MemoryCosts costs;
  costs.fixed = kFixedBytes + 2 * frame;
  costs.waiting = frame;
  switch (kind) {
    // The frame drawn into and the module's work memory.
    case OutputKind::kNull: costs.perThread = 2 * frame; break;
    // And the picture it becomes.
    case OutputKind::kNullConvert:
    case OutputKind::kRawFile:
    case OutputKind::kRawStdout:
    case OutputKind::kY4mFile:
    case OutputKind::kY4mStdout:
    case OutputKind::kPngSequence: costs.perThread = 3 * frame; break;
    // Each thread encodes its own frames with a shared encoder: the frame
    // and its picture, and the encoder's scratch; what waits is a packet, a
    // small part of a frame.
    case OutputKind::kMov:
      costs.perThread = 2 * frame;
      costs.perEncoder = MovEncoderScratch(size, proresEncoder);
      // DNx's keeps it from the start: the stream's own encoder holds one too.
      if (proresEncoder == kDnxhdEncoder) costs.fixed += costs.perEncoder;
      costs.waiting = frame / 8;
      break;
    // The encoders run a thread of their own for each of ours, holding frames.
    case OutputKind::kMp4:
    case OutputKind::kMkv:
    case OutputKind::kMxf: costs.perThread = 9 * frame; break;
    case OutputKind::kWav: break;
  }
  // The two fields, drawn apart before they are woven into the frame.
  if (IsInterlaced(fields) && kind != OutputKind::kWav) costs.perThread += 2 * frame;
  costs.perThread += kThreadBytes;
  return costs;
}

bool EncodesSlices(const std::string& proresEncoder) { return proresEncoder == kProresKs; }

uint64_t DefaultMemoryBudget(const FrameSize& size, OutputKind kind, const std::string& proresEncoder,
                             uint64_t available, FieldOrder fields) {
  const uint64_t fixedBase = kind == OutputKind::kMp4 || kind == OutputKind::kMkv || kind == OutputKind::kMxf
                                 ? kDefaultMemoryBudgetThreadedEncoders
                                 : kDefaultMemoryBudget;
  // A machine with more memory free lends the render a share of it.
  const uint64_t base = std::max(fixedBase, available / kAvailableMemoryShare);
  // Larger frames get a budget that grows with them, up to a limit...
  const uint64_t scaled = std::min(kDefaultBudgetFrames * FrameBytes(size), kDefaultMemoryBudgetThreadedEncoders);
  // ...and never less than two threads, with frames waiting and the cache's
  // sixteenth on top.
  const MemoryCosts costs = CostsOf(size, kind, proresEncoder, fields);
  const uint64_t twoThreads = (costs.fixed + ThreadsCost(costs, kind, 2) + 4 * costs.waiting) / 15 * 16;
  return std::max({base, scaled, twoThreads});
}

MemoryPlan PlanMemory(uint64_t budget, const FrameSize& size, OutputKind kind, const std::string& proresEncoder,
                      int requestedThreads, int cores, uint64_t available, FieldOrder fields) {
  if (budget == 0) budget = DefaultMemoryBudget(size, kind, proresEncoder, available, fields);
  const uint64_t frame = FrameBytes(size);
  const MemoryCosts costs = CostsOf(size, kind, proresEncoder, fields);
  MemoryPlan plan;
  plan.budget = budget;
  plan.cacheBytes = CacheFor(budget, frame);
  const uint64_t spare = budget > plan.cacheBytes + costs.fixed ? budget - plan.cacheBytes - costs.fixed : 0;
  const int most = MostThreads(kind, cores);
  if (requestedThreads > 0) {
    plan.threads = requestedThreads;
    plan.limit = ThreadLimit::kAsked;
  } else {
    plan.threads = 1;
    while (plan.threads < most && ThreadsCost(costs, kind, plan.threads + 1) <= spare) ++plan.threads;
    plan.limit = plan.threads < most         ? ThreadLimit::kMemory
                 : most < std::max(cores, 1) ? ThreadLimit::kDrawing
                                             : ThreadLimit::kCores;
  }
  plan.encoders = SharedEncoders(kind, plan.threads);
  // A slice thread holds a few rows' scratch, not a frame: the cores the
  // budget leaves idle go to the encoders, shared out evenly.
  if (kind == OutputKind::kMov && plan.limit == ThreadLimit::kMemory && EncodesSlices(proresEncoder))
    plan.encoderThreads = 1 + (std::max(cores, 1) - plan.threads) / plan.encoders;
  // Each thread's own picture in flight is counted in its cost; what is left
  // lets finished frames wait for the writer, up to two a thread.
  const uint64_t used = ThreadsCost(costs, kind, plan.threads);
  const uint64_t waiting = spare > used ? (spare - used) / std::max<uint64_t>(costs.waiting, 1) : 0;
  plan.window =
      plan.threads + static_cast<int>(std::clamp<uint64_t>(waiting, 1, static_cast<uint64_t>(plan.threads) + 2));
  return plan;
}

std::string LimitText(const MemoryPlan& plan) {
  const auto mib = [](uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; };
  switch (plan.limit) {
    case ThreadLimit::kAsked: return "as asked";
    case ThreadLimit::kCores: return "one a core";
    case ThreadLimit::kDrawing: return "the most that drawing gains from";
    case ThreadLimit::kMemory: {
      std::string text = "held by the memory budget of " + mib(plan.budget);
      if (plan.encoderThreads > 1)
        text += ", each encoder on " + std::to_string(plan.encoderThreads) + " slice threads";
      return text;
    }
  }
  return "";
}

}  // namespace strobane_cli
