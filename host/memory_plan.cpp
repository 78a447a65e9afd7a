#include "host/memory_plan.h"

#include <algorithm>

namespace strobane_cli {
namespace {

// The module's masks and the frames of one countdown second: more than
// this a render in order never finds again.
constexpr uint64_t kCacheFrames = 8;
// The process itself, the libraries and the encoders' fixed state.
constexpr uint64_t kFixedBytes = uint64_t{96} << 20;
// What a thread costs whatever the frame size (stacks, its allocator's arena).
constexpr uint64_t kThreadBytes = uint64_t{16} << 20;

uint64_t FrameBytes(const FrameSize& size) {
  return 4 * static_cast<uint64_t>(size.width) * static_cast<uint64_t>(size.height);
}

}  // namespace

int FramesPerThread(OutputKind kind) {
  switch (kind) {
    case OutputKind::kNull: return 3;
    case OutputKind::kNullConvert:
    case OutputKind::kRawFile:
    case OutputKind::kRawStdout:
    case OutputKind::kY4mFile:
    case OutputKind::kY4mStdout:
    case OutputKind::kPngSequence: return 5;
    // The encoders run a thread of their own for each of ours.
    case OutputKind::kMov:
    case OutputKind::kMp4:
    case OutputKind::kMkv: return 9;
    case OutputKind::kWav: return 0;
  }
  return 9;
}

MemoryPlan PlanMemory(uint64_t budget, const FrameSize& size, OutputKind kind, int requestedThreads, int cores) {
  const uint64_t frame = std::max<uint64_t>(FrameBytes(size), 1);
  MemoryPlan plan;
  plan.cacheBytes = std::min(budget / 8, kCacheFrames * frame);
  const uint64_t perThread = static_cast<uint64_t>(FramesPerThread(kind)) * frame + kThreadBytes;
  const uint64_t fixed = kFixedBytes + 2 * frame;
  const uint64_t spare = budget > plan.cacheBytes + fixed ? budget - plan.cacheBytes - fixed : 0;
  if (requestedThreads > 0) {
    plan.threads = requestedThreads;
  } else {
    const uint64_t fit = spare / perThread;
    plan.threads = static_cast<int>(std::clamp<uint64_t>(fit, 1, static_cast<uint64_t>(std::max(cores, 1))));
  }
  // Each thread's own picture in flight is counted in its cost; what is left
  // lets finished frames wait for the writer, up to two a thread.
  const uint64_t used = static_cast<uint64_t>(plan.threads) * perThread;
  const uint64_t waiting = spare > used ? (spare - used) / frame : 0;
  plan.window = plan.threads + static_cast<int>(std::clamp<uint64_t>(waiting, 1, static_cast<uint64_t>(plan.threads) + 2));
  return plan;
}

}  // namespace strobane_cli
