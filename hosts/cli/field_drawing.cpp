/*
 * Draws a progressive or still frame once, and an interlaced one twice, at its two field times,
 * then interleaves the rows of both drawings. Draw returns a handle to a buffer the object keeps
 * and draws into again, so each thread needs its own FieldDrawing.
 */
#include "cli/field_drawing.h"

#include <cstring>

namespace strobane_cli {

void WeaveFields(TPixHandle earlier, TPixHandle later, TPixHandle woven, FieldOrder order) {
  const int width = woven->bounds.right - woven->bounds.left;
  const int height = woven->bounds.bottom - woven->bounds.top;
  const size_t bytes = 4 * static_cast<size_t>(width);
  auto* out = static_cast<uint8_t*>(tpixGetPixels(woven));
  const auto* first = static_cast<const uint8_t*>(tpixGetPixels(earlier));
  const auto* second = static_cast<const uint8_t*>(tpixGetPixels(later));
  const ptrdiff_t outStride = tpixGetRowbytes(woven);
  const ptrdiff_t firstStride = tpixGetRowbytes(earlier);
  const ptrdiff_t secondStride = tpixGetRowbytes(later);
  // Memory row m holds the picture's row height − 1 − m.
  for (int m = 0; m < height; ++m) {
    // With four rows and the top field first, m = 3 is picture row 0 and comes from 'earlier', m =
    // 2 from 'later'.
    const bool fromEarlier = InEarlierField(height - 1 - m, order);
    const uint8_t* from = fromEarlier ? first + firstStride * m : second + secondStride * m;
    // Each buffer steps by its own stride, since rows may be padded; only the pixels are copied.
    std::memcpy(out + outStride * m, from, bytes);
  }
}

FieldDrawing::FieldDrawing(const FrameSize& size, const PixelAspect& aspect, FieldOrder order)
    : order_(order), earlier_(size, aspect) {
  if (!IsInterlaced(order)) return;
  later_.emplace(size, aspect);
  woven_ = strobane_host_common::NewTPixFrame(size, aspect);
}

TPixHandle FieldDrawing::Draw(const DrawField& draw, bool still) {
  const TPixHandle earlier = earlier_.Next();
  draw(0, earlier);
  if (still || !IsInterlaced(order_)) return earlier;
  const TPixHandle later = later_->Next();
  draw(1, later);
  WeaveFields(earlier, later, woven_.get(), order_);
  return woven_.get();
}

}  // namespace strobane_cli
