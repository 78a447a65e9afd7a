// Probes into the GDI stand-in for tests only.
#pragma once
#include "gdi/win32.h"

extern "C" {

// Bytes of pixel memory the bitmap holds: 0 until it is first written.
STROBANE_WIN32_API DWORD WINAPI GdiTestBitmapAllocatedBytes(HBITMAP bitmap);

}  // extern "C"
