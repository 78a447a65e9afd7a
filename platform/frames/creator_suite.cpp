// The "Tessaly TPix Creator 2 Suite": new frames, clones and raw buffers.
#include "frames/suites.h"
#include "frames/tpix_buffer.h"

namespace tpix {
namespace {

// The caller's handle is cleared before the other arguments are checked, so a failed call leaves
// null there and not a stale handle.
int32_t CreateFrameEntry(TPixHandle* frame, const TRect* bounds, uint32_t aspect) {
  if (frame == nullptr) return kTPixBadArgument;
  *frame = nullptr;
  if (bounds == nullptr) return kTPixBadArgument;
  *frame = tpixNew(bounds);
  if (*frame == nullptr) return kTPixCreationFailed;
  tpixSetPixelAspectRatio(*frame, aspect);
  return 0;
}

int32_t CloneFrame(TPixHandle source, TPixHandle* frame) {
  if (frame == nullptr) return kTPixBadArgument;
  *frame = nullptr;
  if (source == nullptr) return kTPixBadArgument;
  *frame = Duplicate(source);
  return *frame != nullptr ? 0 : kTPixCreationFailed;
}

// Only the byte count matters; the unnamed parameters are accepted and ignored.
int32_t CreateRawBufferEntry(TPixHandle* buffer, int32_t, uint32_t, int32_t, int32_t, int32_t, int32_t,
                             uint32_t bytes) {
  if (buffer == nullptr) return kTPixBadArgument;
  // The handle given out is the address of the record inside the buffer object, so the null test
  // must be made on raw itself.
  TPixBuffer* raw = CreateRawBuffer(bytes);
  *buffer = raw != nullptr ? &raw->record : nullptr;
  return raw != nullptr ? 0 : kTPixCreationFailed;
}

// Filled by position, in the field order of TPixCreatorSuite.
constexpr TPixCreatorSuite kCreatorSuite = {CreateFrameEntry, CloneFrame, CreateRawBufferEntry};

}  // namespace

const TPixCreatorSuite* CreatorSuite() { return &kCreatorSuite; }

}  // namespace tpix
