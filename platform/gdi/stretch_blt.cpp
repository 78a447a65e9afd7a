// StretchBlt between one-bit bitmaps with SRCCOPY in the default stretch mode.
#include <new>
#include <vector>

#include "gdi/gdi_objects.h"
#include "gdi/stretch_one_bit.h"
#include "gdi/win32.h"

extern "C" {

// Checks the request and hands the bit planes of both bitmaps to gdi::StretchOneBit, which does
// the scaling and clipping. The source rectangle must lie wholly inside its bitmap, while the
// destination may hang over any edge. A call that would change nothing still returns TRUE.
BOOL WINAPI StretchBlt(HDC destinationDc, int x, int y, int width, int height, HDC sourceDc, int sourceX, int sourceY,
                       int sourceWidth, int sourceHeight, DWORD rasterOperation) {
  if (rasterOperation != SRCCOPY) return FALSE;
  gdi::Bitmap* destination = gdi::SelectedBitmap(destinationDc);
  gdi::Bitmap* source = gdi::SelectedBitmap(sourceDc);
  if (!destination || !source) return FALSE;
  // Negative extents would mirror, which this stand-in does not do.
  if (width < 0 || height < 0 || sourceWidth <= 0 || sourceHeight <= 0) return FALSE;
  // StretchOneBit does not clip the source, so this test bounds its reads. The sums are 64-bit
  // because sourceX 2147483647 plus a width of 1 would overflow an int.
  if (sourceX < 0 || sourceY < 0 || int64_t{sourceX} + sourceWidth > source->width() ||
      int64_t{sourceY} + sourceHeight > source->height()) {
    return FALSE;
  }
  const bool clippedAway = width == 0 || height == 0 || x >= destination->width() || y >= destination->height() ||
                           int64_t{x} + width <= 0 || int64_t{y} + height <= 0;
  if (clippedAway || destination->stock) return TRUE;
  try {
    uint8_t* bits = destination->WritableBits();
    if (!bits) return FALSE;
    const uint8_t* sourceBits = source->bits();
    std::vector<uint8_t> snapshot;
    // The stretch writes rows while it still reads source rows, so within one bitmap it could pick
    // up pixels it has just written. It reads from a full copy instead.
    if (source == destination && sourceBits) {
      snapshot.assign(sourceBits, sourceBits + source->byteCount());
      sourceBits = snapshot.data();
    }
    gdi::StretchOneBit({sourceBits, source->width(), source->height(), source->stride()},
                       {sourceX, sourceY, sourceWidth, sourceHeight},
                       {bits, destination->width(), destination->height(), destination->stride()},
                       {x, y, width, height});
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return TRUE;
}

}  // extern "C"
