// Probes into the GDI stand-in and failures on demand, for tests only.
#pragma once
#include "gdi/win32.h"

extern "C" {

// Bytes of pixel memory the bitmap holds: 0 until it is first written.
STROBANE_WIN32_API DWORD WINAPI GdiTestBitmapAllocatedBytes(HBITMAP bitmap);

// Device contexts and bitmaps alive, stock objects left out.
STROBANE_WIN32_API DWORD WINAPI GdiTestLiveObjectCount(void);

// Makes the n-th CreateCompatibleDC or CreateBitmap call from now on fail
// (1 = the next one); 0 disarms. Each fails once, then creation works again.
STROBANE_WIN32_API void WINAPI GdiTestFailNthCompatibleDC(DWORD n);
STROBANE_WIN32_API void WINAPI GdiTestFailNthCreateBitmap(DWORD n);

}  // extern "C"
