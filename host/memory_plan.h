// How many frames are drawn at once, how many may wait to be written and
// what the frame cache may hold, from the frame size and a memory budget.
#pragma once
#include <cstdint>
#include <string>

#include "host/hosting_names.h"
#include "host/output_target.h"

namespace strobane_cli {

// The default budget for a render's frames, pictures, encoders and cache;
// raised for large frames to what two threads need.
constexpr uint64_t kDefaultMemoryBudget = uint64_t{384} << 20;
// The default for outputs whose encoders run threads of their own and keep
// frames in them (.mp4, .mkv).
constexpr uint64_t kDefaultMemoryBudgetThreadedEncoders = uint64_t{1} << 30;

// What a render's memory goes to, in bytes.
struct MemoryCosts {
  uint64_t fixed = 0;      // the process, its libraries, the module's own scratch
  uint64_t perThread = 0;  // one more thread: its frame, picture, encoder and stack
  uint64_t waiting = 0;    // one finished frame waiting for the writer
};

// 'proresEncoder' matters for .mov only.
MemoryCosts CostsOf(const FrameSize& size, OutputKind kind, const std::string& proresEncoder);

// The budget when none is given.
uint64_t DefaultMemoryBudget(const FrameSize& size, OutputKind kind, const std::string& proresEncoder);

struct MemoryPlan {
  int threads = 1;
  int window = 4;            // frames drawn ahead of the one written next
  uint64_t cacheBytes = 0;   // the frame cache's budget
};

// 'budget' 0: the default. 'requestedThreads' 0: as many as the budget and
// 'cores' allow.
MemoryPlan PlanMemory(uint64_t budget, const FrameSize& size, OutputKind kind, const std::string& proresEncoder,
                      int requestedThreads, int cores);

}  // namespace strobane_cli
