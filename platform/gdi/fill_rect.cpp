// FillRect with a stock brush on the bitmap selected into a device context.
#include <algorithm>

#include "gdi/bit_rows.h"
#include "gdi/gdi_objects.h"
#include "gdi/win32.h"

extern "C" {

int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brushHandle) {
  gdi::Bitmap* bitmap = gdi::SelectedBitmap(dc);
  gdi::Brush* brush = gdi::FindBrush(brushHandle);
  if (!bitmap || !brush || !rect) return 0;
  const int64_t left = std::max<int64_t>(rect->left, 0);
  const int64_t top = std::max<int64_t>(rect->top, 0);
  const int64_t right = std::min<int64_t>(rect->right, bitmap->width());
  const int64_t bottom = std::min<int64_t>(rect->bottom, bitmap->height());
  if (left >= right || top >= bottom || bitmap->stock) return 1;
  // Black on untouched bits changes nothing: no need to allocate them.
  if (!brush->white && !bitmap->bits()) return 1;
  uint8_t* bits = bitmap->WritableBits();
  if (!bits) return 0;
  for (int64_t y = top; y < bottom; ++y) {
    gdi::FillBitSpan(bits + y * bitmap->stride(), left, right, brush->white);
  }
  return 1;
}

}  // extern "C"
