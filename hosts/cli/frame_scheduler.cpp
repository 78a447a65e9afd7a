/*
 * Adapts the shared DrawAhead queue to one run over frames 0 to frameCount − 1: workers paint
 * ahead while the calling thread takes and consumes each picture in turn.
 */
#include "cli/frame_scheduler.h"

#include <optional>

#include "common/draw_ahead.h"

namespace strobane_cli {
namespace {

// Every frame is drawn for the same render.
struct OneRender {
  bool operator==(const OneRender&) const = default;
};

}  // namespace

void RunFramesInOrder(const ScheduleShape& shape, const ProducerFactory& makeProducer, const FrameConsumer& consume,
                      const StopCheck& checkStop) {
  using Frames = strobane_host_common::DrawAhead<OneRender, PreparedPicture>;
  strobane_host_common::DrawAheadShape drawing;
  drawing.workers = shape.threads;
  drawing.depth = shape.window;
  drawing.failureEndsAll = true;
  Frames frames(
      [&makeProducer]() -> Frames::Painter {
        return [produce = makeProducer()](const OneRender&, int64_t index) { return produce(index); };
      },
      drawing);
  const int64_t last = shape.frameCount - 1;
  frames.Begin({}, last);
  for (int64_t index = 0; index < shape.frameCount; ++index) {
    // checkStop returns nothing, so it ends the run only by throwing; the exception then leaves
    // this loop and destroys 'frames' on its way out.
    checkStop();
    std::optional<PreparedPicture> picture = frames.Take({}, index, last, checkStop);
    consume(index, std::move(*picture));
  }
}

}  // namespace strobane_cli
