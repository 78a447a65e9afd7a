// Frames drawn on several threads at once and handed on strictly in order.
// Workers claim frame numbers from a window ahead of the one written next,
// so at most 'window' frames wait in memory; the first error anywhere stops
// every thread and is raised on the calling thread.
#pragma once
#include <cstdint>
#include <functional>

#include "cli/media_writer.h"

namespace strobane_cli {

// Per-thread producer: frame number → prepared picture. Made on its thread.
using FrameProducer = std::function<PreparedPicture(int64_t index)>;
using ProducerFactory = std::function<FrameProducer()>;
// Runs on the calling thread, for frames 0, 1, 2, ... in turn.
using FrameConsumer = std::function<void(int64_t index, PreparedPicture picture)>;
// Polled while waiting; true stops the run (raise from it to say why).
using StopCheck = std::function<void()>;

struct ScheduleShape {
  int64_t frameCount = 0;
  int threads = 1;
  int window = 4;
};

void RunFramesInOrder(const ScheduleShape& shape, const ProducerFactory& makeProducer, const FrameConsumer& consume,
                      const StopCheck& checkStop);

}  // namespace strobane_cli
