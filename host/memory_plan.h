// How many frames are drawn at once, how many may wait to be written and
// what the frame cache may hold, from the frame size and a memory budget.
#pragma once
#include <cstdint>

#include "host/hosting_names.h"
#include "host/output_target.h"

namespace strobane_cli {

// The default budget for a render's frames, pictures and cache.
constexpr uint64_t kDefaultMemoryBudget = uint64_t{1} << 30;

struct MemoryPlan {
  int threads = 1;
  int window = 4;            // frames drawn ahead of the one written next
  uint64_t cacheBytes = 0;   // the frame cache's budget
};

// 'requestedThreads' 0: as many as the budget and 'cores' allow.
MemoryPlan PlanMemory(uint64_t budget, const FrameSize& size, OutputKind kind, int requestedThreads, int cores);

// What one more thread costs, in frames of the render's size: its frame
// buffer, the module's work memory, the pictures it has in flight and, for
// encoders that take a thread each, the encoder's.
int FramesPerThread(OutputKind kind);

}  // namespace strobane_cli
