// How many frames are drawn at once, how many may wait to be written and
// what the frame cache may hold, from the frame size and a memory budget.
#pragma once
#include <cstdint>
#include <string>

#include "cli/field_order.h"
#include "cli/hosting_names.h"
#include "cli/output_target.h"

namespace strobane_cli {

// The least default budget for a render's frames, pictures, encoders and
// cache; it grows with the machine's free memory and with frames larger
// than 1080p (see DefaultMemoryBudget).
constexpr uint64_t kDefaultMemoryBudget = uint64_t{420} << 20;
// The share of the machine's available memory a render takes by default.
constexpr uint64_t kAvailableMemoryShare = 8;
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

// 'proresEncoder' matters for .mov only: prores, prores_ks or dnxhd.
// Interlaced frames are drawn a field at a time.
MemoryCosts CostsOf(const FrameSize& size, OutputKind kind, const std::string& proresEncoder,
                    FieldOrder fields = FieldOrder::kProgressive);

// The budget when none is given: the output's base budget, an eighth of
// 'available' (the machine's available memory; 0: unknown), 32 frames of
// the render's size up to 1 GiB, or what two threads need, whichever is most.
uint64_t DefaultMemoryBudget(const FrameSize& size, OutputKind kind, const std::string& proresEncoder,
                             uint64_t available, FieldOrder fields = FieldOrder::kProgressive);

// How many encoders 'threads' workers share: four for every five, since a
// worker spends a fifth of a frame's time drawing and converting; for
// outputs without shared encoders, the threads themselves.
int SharedEncoders(OutputKind kind, int threads);

// What holds the number of threads where it is.
enum class ThreadLimit {
  kAsked,    // -j
  kCores,    // one a core
  kDrawing,  // drawing-bound outputs gain nothing past a few threads
  kMemory,   // one thread more would not fit in the budget
};

struct MemoryPlan {
  int threads = 1;
  int encoders = 1;         // see SharedEncoders
  int window = 4;           // frames drawn ahead of the one written next
  uint64_t cacheBytes = 0;  // the frame cache's budget
  uint64_t budget = 0;      // the budget planned for
  ThreadLimit limit = ThreadLimit::kCores;
  // Slice threads each shared encoder runs: where memory holds the threads
  // below the cores, the idle cores encode slices (encoders that can).
  int encoderThreads = 1;
};

// Whether the .mov encoder of this name splits a picture over threads.
bool EncodesSlices(const std::string& proresEncoder);

// 'budget' 0: the default for a machine with 'available' bytes free.
// 'requestedThreads' 0: as many as the budget and 'cores' allow.
MemoryPlan PlanMemory(uint64_t budget, const FrameSize& size, OutputKind kind, const std::string& proresEncoder,
                      int requestedThreads, int cores, uint64_t available,
                      FieldOrder fields = FieldOrder::kProgressive);

// What the plan says of its threads' limit, for -v.
std::string LimitText(const MemoryPlan& plan);

}  // namespace strobane_cli
