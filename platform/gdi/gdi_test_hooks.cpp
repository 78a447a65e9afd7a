// Probes and failures on demand for tests.
#include "gdi/gdi_test_hooks.h"

#include "gdi/gdi_objects.h"

extern "C" {

// An unknown handle also gives 0. Row padding counts: a written 17 x 2 bitmap has 4-byte rows and
// reports 8.
DWORD WINAPI GdiTestBitmapAllocatedBytes(HBITMAP handle) {
  gdi::Bitmap* bitmap = gdi::FindBitmap(handle);
  return bitmap && bitmap->bits() ? static_cast<DWORD>(bitmap->byteCount()) : 0;
}

DWORD WINAPI GdiTestLiveObjectCount(void) { return static_cast<DWORD>(gdi::ObjectTable::Instance().LiveCount()); }

// A new n replaces a countdown still running. Contexts and bitmaps count down separately.
void WINAPI GdiTestFailNthCompatibleDC(DWORD n) { gdi::FailNthCreation(gdi::Creation::kDeviceContext, n); }
void WINAPI GdiTestFailNthCreateBitmap(DWORD n) { gdi::FailNthCreation(gdi::Creation::kBitmap, n); }

}  // extern "C"
