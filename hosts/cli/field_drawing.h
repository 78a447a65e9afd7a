// Interlaced frames from the module: each field drawn at its own time and
// the two woven into one frame, so that what moves (the sweep) is seen
// where it is at each field's time.
#pragma once
#include <functional>
#include <optional>

#include "cli/field_order.h"
#include "common/tpix_frame.h"
#include "frames/tpix_holders.h"

namespace strobane_cli {

// Rows of the earlier field from 'earlier', the others from 'later', into
// 'woven'; all three W × H, rows bottom-up.
void WeaveFields(TPixHandle earlier, TPixHandle later, TPixHandle woven, FieldOrder order);

class FieldDrawing {
 public:
  // Draws field 0 (the earlier) or 1 (the later) of the frame into 'target'.
  using DrawField = std::function<void(int field, TPixHandle target)>;

  // Throws Failure without memory.
  FieldDrawing(const FrameSize& size, const PixelAspect& aspect, FieldOrder order);
  // The frame, good until the next call. A frame whose fields show the same
  // picture ('still') is drawn once.
  TPixHandle Draw(const DrawField& draw, bool still = false);

 private:
  FieldOrder order_;
  // The module's frame cache may keep what is drawn into these: the woven
  // frame is ours alone. Progressive frames need neither of the last two.
  strobane_host_common::DrawingFrame earlier_;
  std::optional<strobane_host_common::DrawingFrame> later_;
  TPixReference woven_;
};

}  // namespace strobane_cli
