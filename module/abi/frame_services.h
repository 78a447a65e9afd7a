// The host services a request works with, looked up once by the entry point
// and handed down, so that nothing below it reaches back for them.
#pragma once
#include "frames/host_suites.h"
#include "gdi/win32.h"

struct FrameServices {
  const TPixCacheSuite* cache = nullptr;      // null: frames and masks are not kept
  const TPixCreatorSuite* creator = nullptr;  // null: masks are built in the module's own memory
  HMODULE module = nullptr;                   // this library, whose resources hold the artwork
};
