// How many frames are drawn at once, how many may wait to be written and
// what the frame cache may hold, from the frame size and a memory budget.
#pragma once
#include <cstdint>
#include <string>

#include "cli/hosting_names.h"
#include "cli/output_target.h"

namespace strobane_cli {

// The default budget for a render's frames, pictures, encoders and cache;
// for frames larger than 1080p it grows with them (see DefaultMemoryBudget).
constexpr uint64_t kDefaultMemoryBudget = uint64_t{420} << 20;
// The default for outputs whose encoders run threads of their own and keep
// frames in them (.mp4, .mkv), and the most the default grows to for large
// frames, unless two threads need more.
constexpr uint64_t kDefaultMemoryBudgetThreadedEncoders = uint64_t{1} << 30;

// What a render's memory goes to, in bytes.
struct MemoryCosts {
  uint64_t fixed = 0;       // the process, its libraries, the module's own scratch
  uint64_t perThread = 0;   // one more thread: its frame, picture and stack
  uint64_t perEncoder = 0;  // one more encoder the threads share (ProRes)
  uint64_t waiting = 0;     // one finished frame waiting for the writer
};

// 'proresEncoder' matters for .mov only.
MemoryCosts CostsOf(const FrameSize& size, OutputKind kind, const std::string& proresEncoder);

// The budget when none is given: the output's base budget, 32 frames of the
// render's size up to 1 GiB, or what two threads need, whichever is most.
uint64_t DefaultMemoryBudget(const FrameSize& size, OutputKind kind, const std::string& proresEncoder);

// How many encoders 'threads' workers share: four for every five, since a
// worker spends a fifth of a frame's time drawing and converting; for
// outputs without shared encoders, the threads themselves.
int SharedEncoders(OutputKind kind, int threads);

struct MemoryPlan {
  int threads = 1;
  int encoders = 1;         // see SharedEncoders
  int window = 4;           // frames drawn ahead of the one written next
  uint64_t cacheBytes = 0;  // the frame cache's budget
};

// 'budget' 0: the default. 'requestedThreads' 0: as many as the budget and
// 'cores' allow.
MemoryPlan PlanMemory(uint64_t budget, const FrameSize& size, OutputKind kind, const std::string& proresEncoder,
                      int requestedThreads, int cores);

}  // namespace strobane_cli
