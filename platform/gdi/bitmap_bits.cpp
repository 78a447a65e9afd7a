// One-bit bitmaps: creation with initial bits, and reading the bits back.
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "gdi/gdi_objects.h"
#include "gdi/win32.h"

extern "C" {

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1 || bitsPerPixel != 1 || width < 0 || height < 0) return nullptr;
  if (gdi::CreationShouldFail(gdi::Creation::kBitmap)) return nullptr;
  gdi::ObjectTable& table = gdi::ObjectTable::Instance();
  // As in GDI, an empty size yields the 1 x 1 stock bitmap.
  if (width == 0 || height == 0) return reinterpret_cast<HBITMAP>(table.stockBitmap());
  // GetBitmapBits counts in LONG: the whole bitmap has to fit in one.
  const int64_t bytes = static_cast<int64_t>(gdi::OneBitStride(width)) * height;
  if (bytes > std::numeric_limits<LONG>::max()) return nullptr;
  try {
    auto bitmap = std::make_unique<gdi::Bitmap>(width, height);
    if (bits) {
      uint8_t* target = bitmap->WritableBits();
      if (!target) return nullptr;
      std::memcpy(target, bits, bitmap->byteCount());
    }
    return static_cast<HBITMAP>(table.Add(std::move(bitmap)));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

LONG WINAPI GetBitmapBits(HBITMAP handle, LONG byteCount, LPVOID bits) {
  gdi::Bitmap* bitmap = gdi::FindBitmap(handle);
  if (!bitmap) return 0;
  const LONG total = static_cast<LONG>(bitmap->byteCount());
  if (!bits) return total;
  if (byteCount <= 0) return 0;
  const LONG copied = std::min(byteCount, total);
  if (bitmap->bits()) {
    std::memcpy(bits, bitmap->bits(), static_cast<size_t>(copied));
  } else {
    std::memset(bits, 0, static_cast<size_t>(copied));
  }
  return copied;
}

}  // extern "C"
